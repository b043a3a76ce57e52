// Quenfold's JavaScript indenter: js-beautify's lib bundle between this
// prologue and epilogue.js. The embedded engine evaluates the whole file with
// the text in the global "unformattedCode"; the value of the last expression
// statement is taken as the formatted text.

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
// Without a "sticky" property on the prototype the beautifier falls back to
// global patterns and checks the match position itself.
(function () {
    try {
        new RegExp('\\-', 'y');
    } catch (e) {
        delete RegExp.prototype.sticky;
    }
})();
