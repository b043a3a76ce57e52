// Quenfold's JavaScript indenters: one of js-beautify's lib bundles between
// this prologue and an epilogue. The embedded engine runs the whole file as an
// ECMAScript module with the text in the global "unformattedCode"; its default
// export is taken as the formatted text.

// The bundle publishes itself through define, exports, window or global, and
// the engine offers none of them.
var exports = {};

// The engine's RegExp.prototype.source puts an extra backslash before every
// "/", even one that is already escaped, so new RegExp(/\/\*/.source) no
// longer matches "/*". The beautifier builds its tokenizer patterns that way;
// taking the extra backslash out again restores an equivalent pattern.
(function () {
    var source = Object.getOwnPropertyDescriptor(RegExp.prototype, 'source');
    if (!source || !source.get || !source.configurable || new RegExp(/\//.source).test('/'))
        return;
    Object.defineProperty(RegExp.prototype, 'source', {
        configurable: true,
        get: function () {
            return source.get.call(this).replace(/\\\//g, '/');
        }
    });
})();

// With the sticky flag the engine parses patterns as strictly as in unicode
// mode and rejects identity escapes such as "\-", which the beautifier uses.
// Such a pattern is built again with those escapes written as hexadecimal
// ones, which stand for the same character. The sticky flag is worth it:
// without it the beautifier's scanner searches the whole rest of the text at
// every failed match, so its time grows with the square of the text's length.
(function () {
    var NativeRegExp = RegExp;
    try {
        new NativeRegExp('\\-', 'y');
        return;
    } catch (e) {
    }
    var kept = /[A-Za-z0-9^$\\.*+?()[\]{}|\/]/;
    function hexEscaped(source) {
        var result = '';
        for (var i = 0; i < source.length; ++i) {
            var c = source.charAt(i);
            if (c !== '\\' || i + 1 === source.length) {
                result += c;
                continue;
            }
            var next = source.charAt(++i);
            var code = next.charCodeAt(0);
            if (kept.test(next))
                result += c + next;
            else if (code < 256)
                result += '\\x' + ('0' + code.toString(16)).slice(-2);
            else
                result += '\\u' + ('000' + code.toString(16)).slice(-4);
        }
        return result;
    }
    var StickyRegExp = function RegExp(pattern, flags) {
        try {
            return new NativeRegExp(pattern, flags);
        } catch (e) {
            if (typeof flags !== 'string' || flags.indexOf('y') < 0)
                throw e;
            var source = pattern instanceof NativeRegExp ? pattern.source : String(pattern);
            try {
                return new NativeRegExp(hexEscaped(source), flags);
            } catch (stillRejected) {
                // Without the sticky flag the scanner checks the match position itself.
                return new NativeRegExp(pattern, flags.replace(/y/g, ''));
            }
        }
    };
    StickyRegExp.prototype = NativeRegExp.prototype;
    Object.setPrototypeOf(StickyRegExp, NativeRegExp);
    RegExp = StickyRegExp;
})();

// The formatted text of the global "unformattedCode", by BEAUTIFY with the
// options every beautifier shares, its own OPTIONS and over both the window's
// values in the global "indenterParameters" (js-beautify's option names).
// Line ends follow the text's own; a final line end is kept when the text had
// one, so formatting a whole document does not eat its last newline. A
// beautifier failure leaves the text as it was rather than putting an error
// message into the user's document.
function quenfoldFormat(beautify, options) {
    var text = typeof unformattedCode === 'string' ? unformattedCode : '';
    var shared = {
        indent_size: 4,
        indent_char: ' ',
        preserve_newlines: true,
        max_preserve_newlines: 2,
        wrap_line_length: 0
    };
    var name;
    for (name in shared) {
        if (!(name in options))
            options[name] = shared[name];
    }
    var parameters = typeof indenterParameters === 'object' && indenterParameters
        ? indenterParameters : {};
    for (name in parameters)
        options[name] = parameters[name];
    options.eol = 'auto';
    options.end_with_newline = /(\r\n|\n|\r)$/.test(text);
    try {
        return beautify(text, options);
    } catch (e) {
        return text;
    }
}
