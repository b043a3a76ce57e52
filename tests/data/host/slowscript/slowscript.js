// A slow JavaScript indenter: busy for a second and a half, then puts
// "// script" above the text. A text holding "forever" keeps it busy until
// the run is stopped.
var end = unformattedCode.indexOf("forever") >= 0 ? Infinity : Date.now() + 1500;
while (Date.now() < end) {}
"// script\n" + unformattedCode;
