// Runs one of the WebAssembly formatters of this folder for Quenfold. The
// options come as --name=value (numbers and true/false become such values) and
// form the formatter's configuration; the file to format comes last, and the
// result goes to standard output. No configuration file is looked for.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

function valueOf(text) {
    if (text === 'true' || text === 'false')
        return text === 'true';
    return /^-?\d+$/.test(text) ? Number(text) : text;
}

// format(text, config, fileName) calls the package's own format function.
export async function run(packageName, format) {
    const args = process.argv.slice(2);
    const formatter = await import(packageName);
    if (args.length === 1 && args[0] === '--version') {
        const manifest = new URL(import.meta.resolve(packageName + '/package.json'));
        console.log(`${packageName} ${JSON.parse(readFileSync(manifest, 'utf8')).version}`);
        return;
    }
    const file = args.pop();
    const config = {};
    for (const arg of args) {
        const option = /^--([^=]+)=(.*)$/.exec(arg);
        if (!option) {
            console.error(`Not an option of the form --name=value: ${arg}`);
            process.exit(2);
        }
        config[option[1]] = valueOf(option[2]);
    }
    try {
        process.stdout.write(format(formatter, readFileSync(file, 'utf8'), config, basename(file)));
    } catch (error) {
        console.error(String(error && error.message ? error.message : error));
        process.exit(1);
    }
}
