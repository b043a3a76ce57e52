
// Fixed options, as for the JavaScript indenter: parameters do not reach a
// JavaScript indenter. Line ends follow the text's own; a final line end is
// kept when the text had one.
var quenfoldFormatted = (function (text) {
    var options = {
        indent_size: 4,
        indent_char: ' ',
        eol: 'auto',
        end_with_newline: /(\r\n|\n|\r)$/.test(text),
        preserve_newlines: true,
        max_preserve_newlines: 2,
        newline_between_rules: true,
        selector_separator_newline: true,
        wrap_line_length: 0
    };
    // A beautifier failure leaves the text as it was.
    try {
        return exports.css_beautify(text, options);
    } catch (e) {
        return text;
    }
})(typeof unformattedCode === 'string' ? unformattedCode : '');

quenfoldFormatted;
