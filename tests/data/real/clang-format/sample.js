const add=(a,b)=>a+b;
function greet(name){if(name){return `Hello, ${name}`;}return 'Hello';}
export default {add,greet,list:[1,2,3].map(x=>x*2)};
