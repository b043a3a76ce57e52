// An order and its lines
interface Line {sku:string; quantity:number; price:number}
export class Order{
  constructor(private readonly lines:Line[]=[]){}
  total():number{return this.lines.reduce((s,l)=>s+l.quantity*l.price,0)}
  add(line:Line){this.lines.push(line);return this}
}
