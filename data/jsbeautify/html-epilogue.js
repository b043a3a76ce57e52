
// Fixed options, as for the JavaScript indenter: parameters do not reach a
// JavaScript indenter. Line ends follow the text's own; a final line end is
// kept when the text had one. Scripts and styles inside the page are
// formatted with the JavaScript and CSS beautifiers' same settings.
var quenfoldFormatted = (function (text) {
    var options = {
        indent_size: 4,
        indent_char: ' ',
        eol: 'auto',
        end_with_newline: /(\r\n|\n|\r)$/.test(text),
        preserve_newlines: true,
        max_preserve_newlines: 2,
        brace_style: 'collapse',
        space_before_conditional: true,
        indent_inner_html: false,
        indent_scripts: 'normal',
        wrap_attributes: 'auto',
        wrap_line_length: 0,
        // The page's final line end is not the end of each script and style.
        js: { end_with_newline: false },
        css: { end_with_newline: false }
    };
    // A beautifier failure leaves the text as it was.
    try {
        return exports.html_beautify(text, options);
    } catch (e) {
        return text;
    }
})(typeof unformattedCode === 'string' ? unformattedCode : '');

quenfoldFormatted;
