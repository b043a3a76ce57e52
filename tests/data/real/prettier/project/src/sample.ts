interface Point{x:number;y:number}
type Shape = {kind:'circle',r:number}|{kind:'square',side:number}
export function area(s:Shape):number{
switch(s.kind){case 'circle':return Math.PI*s.r**2
case "square": return s.side*s.side}
}
const points:Point[]=[{x:1,y:2},{x:3,y:4}].map(p=>({...p, x:p.x*2}))
class Store<T>{private items:T[]=[];add(item:T){this.items.push(item);return this}}
