
// A module, as the JavaScript indenter. Scripts and styles inside the page
// are formatted with the JavaScript and CSS beautifiers' same settings.
export default quenfoldFormat(exports.html_beautify, {
    brace_style: 'collapse',
    space_before_conditional: true,
    indent_inner_html: false,
    indent_scripts: 'normal',
    wrap_attributes: 'auto',
    // The page's final line end is not the end of each script and style.
    js: { end_with_newline: false },
    css: { end_with_newline: false }
});
