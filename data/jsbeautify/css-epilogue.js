
// A module, as the JavaScript indenter.
export default quenfoldFormat(exports.css_beautify, {
    newline_between_rules: true,
    selector_separator_newline: true
});
