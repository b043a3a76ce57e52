// Starts the pinned prettier of this folder with one of its plugins; the
// launchers quenfold-prettier-<language> beside the definitions call it.
'use strict';
const path = require('path');

module.exports = (plugin) => {
    // Only the window's options count: configuration and ignore files that
    // happen to lie around the temporary folder must not change the result.
    process.argv.splice(2, 0, '--no-config', '--no-editorconfig', '--ignore-path',
        path.join(__dirname, 'no-ignore-file'), '--plugin',
        require.resolve(plugin, { paths: [__dirname] }));
    require(path.join(__dirname, 'node_modules', 'prettier', 'bin', 'prettier.cjs'));
};
