// Returns a function instead of the formatted text.
(function () { return unformattedCode; });
