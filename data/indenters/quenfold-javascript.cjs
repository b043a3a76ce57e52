// Runs one of Quenfold's JavaScript indenters under Node.js, as the plugin's
// own engine runs it: node quenfold-javascript.cjs SCRIPT INPUT PARAMETERS.json
// OUTPUT, the text read from INPUT and the result written to OUTPUT (UTF-8).
// The script is read as Latin-1 and its module's default export evaluated as
// the last statement of a plain script, in a fresh context with the globals
// "unformattedCode" and "indenterParameters". The exit code tells what the
// script ended with: 0 a text, 2 an exception (its text in OUTPUT), 3 a
// function, 4 an object, 5 another value (its string form in OUTPUT), 6 a script
// that imports modules, which only the engine can resolve as it does.
'use strict';
const fs = require('fs');
const vm = require('vm');

const [scriptPath, inputPath, parametersPath, outputPath] = process.argv.slice(2);

// Files and synchronous writes only, then an immediate exit: a stream on
// standard input costs more than reading the whole file, and nothing written is
// left in a buffer when the process ends.
function finish(code, text) {
    if (text !== undefined)
        fs.writeFileSync(outputPath, text, 'utf8');
    process.exit(code);
}

let script = fs.readFileSync(scriptPath, 'latin1');
if (/^import\b/m.test(script))
    finish(6);
script = script.replace(/^export default /m, '');
const input = fs.readFileSync(inputPath, 'utf8');
const parameters = JSON.parse(fs.readFileSync(parametersPath, 'utf8'));
let value;
try {
    value = vm.runInNewContext(script,
        { unformattedCode: input, indenterParameters: parameters }, { filename: scriptPath });
} catch (e) {
    finish(2, String(e));
}
if (typeof value === 'string' || typeof value === 'number')
    finish(0, String(value));
else if (typeof value === 'function')
    finish(3);
else if (typeof value === 'object' && value !== null)
    finish(4);
else
    finish(5, String(value));
