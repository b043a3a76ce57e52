// Runs one of Quenfold's JavaScript indenters under Node.js, as the plugin's
// own engine runs it: node quenfold-javascript.cjs SCRIPT PARAMETERS.json,
// the text on standard input, the formatted text on standard output (UTF-8).
// The script is read as Latin-1 and its module's default export evaluated as
// the last statement of a plain script, in a fresh context with the globals
// "unformattedCode" and "indenterParameters". The exit code tells what the
// script ended with: 0 a text, 2 an exception (its text on standard error),
// 3 a function, 4 an object, 5 another value (its string form on standard error),
// 6 a script that imports modules, which only the engine can resolve as it does.
'use strict';
const fs = require('fs');
const vm = require('vm');

const [scriptPath, parametersPath] = process.argv.slice(2);
const chunks = [];
process.stdin.on('data', (chunk) => chunks.push(chunk));
process.stdin.on('end', () => {
    const input = Buffer.concat(chunks).toString('utf8');
    const parameters = parametersPath ? JSON.parse(fs.readFileSync(parametersPath, 'utf8')) : {};
    let script = fs.readFileSync(scriptPath, 'latin1');
    if (/^import\b/m.test(script)) {
        process.exitCode = 6;
        return;
    }
    script = script.replace(/^export default /m, '');
    let value;
    try {
        value = vm.runInNewContext(script,
            { unformattedCode: input, indenterParameters: parameters }, { filename: scriptPath });
    } catch (e) {
        process.stderr.write(String(e));
        process.exitCode = 2;
        return;
    }
    if (typeof value === 'string' || typeof value === 'number') {
        process.stdout.write(String(value), 'utf8');
    } else if (typeof value === 'function') {
        process.exitCode = 3;
    } else if (typeof value === 'object' && value !== null) {
        process.exitCode = 4;
    } else {
        process.stderr.write(String(value));
        process.exitCode = 5;
    }
});
