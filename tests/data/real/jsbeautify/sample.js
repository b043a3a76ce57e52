/* Quenfold sample: a tiny tokenizer for "key = value" lines,
   written badly on purpose so that the beautifier has work to do. */
var KEY_LINE=/^\s*([^=\/]+?)\s*=\s*(.*)$/ , SECTION = /^\[(.*)\]$/;
var PATH_SEP=/\//g;   // forward slashes only
function splitLines(text){return text.split(/\r?\n/)}
function parse(text,onError){
var result={},section="",lines=splitLines(text)
for(var i=0;i<lines.length;i++){var line=lines[i].trim();if(!line)continue
    var m=SECTION.exec(line)
if(m){section=m[1];continue}
        // a key line: "name=value", the value may hold "=" itself
  m=KEY_LINE.exec(line);if(m){var key=section?section+"/"+m[1]:m[1];result[key]=m[2]}
  else if(onError){onError('line '+(i+1)+': no "=" in \''+line+"'")}}
return result}

const describe=(entries)=>Object.keys(entries).map(k=>`${k} -> ${entries[k]}`).join("\n");

class Counter{constructor(start){this.n=start||0}
increment(step=1){this.n+=step;return this}
get half(){return this.n/2}   /* not a regex: n / 2 */
}

switch(typeof process){case "undefined":var out=[];break;default:out=null}
var ratio = 10/2/5, odd=/a*b\/c/.test("aab/c") ? 'yes':"no";
var msg = "a /* not a comment */ in a string" + ' and // neither';
var obj={alpha:1,beta:[1,2,3],gamma:{delta:function(){return KEY_LINE.source.replace(PATH_SEP,'|')}},
epsilon:"done"};if(out){out.push(describe(parse("[a]\nx=1\ny = 2=3\nbad line",function(e){out.push(e)})))
out.push(new Counter(3).increment().increment(2).half,ratio,odd,msg,obj.gamma.delta())}
out
/**
 * Retries a task a few times.
 * @param {function} task returns a promise
 */
function retry(task,times){return task().catch(function(err){if(times<=0)throw err
return retry(task,times-1)})}
var COMMENT_START=/\/\*|\/\//, matrix=[[1,0],[0,1]];if (matrix.length>1&&COMMENT_START.test("x // y")) {matrix.reverse()} else
{ matrix = [] }
do{matrix.pop()}while(matrix.length)
// the end
