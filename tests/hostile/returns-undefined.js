// Formats, but forgets to end with the result.
var formatted = unformattedCode.toUpperCase();
