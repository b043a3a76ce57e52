
// A module: the engine keeps its look-up caches for module code only.
export default quenfoldFormat(exports.js_beautify, {
    brace_style: 'collapse',
    space_before_conditional: true
});
