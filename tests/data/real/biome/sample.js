// Totals of the shop's orders
const orders = [{id:1,total:12.5},{id:2,total:7}];
function sum(list){let s=0;for(const o of list){s+=o.total}return s}
export default function report (list = orders) {
  if (!list.length) return 'no orders'
  return `total: ${sum(list)}`;
}
