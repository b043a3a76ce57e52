
// Fixed options: parameters do not reach a JavaScript indenter. Line ends
// follow the text's own; a final line end is kept when the text had one, so
// formatting a whole document does not eat its last newline.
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
        wrap_line_length: 0
    };
    // A beautifier failure leaves the text as it was rather than putting an
    // error message into the user's document.
    try {
        return exports.js_beautify(text, options);
    } catch (e) {
        return text;
    }
})(typeof unformattedCode === 'string' ? unformattedCode : '');

// A module: the engine keeps its look-up caches for module code only.
export default quenfoldFormatted;
