
// The HTML bundle asks for the JavaScript and CSS beautifiers with require
// once it sees "exports"; both bundles before it have put theirs there.
var require = function () {
    return exports;
};
