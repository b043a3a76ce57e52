// Throws a plain string, which looks like any result.
throw "hostile text thrown instead of returned";
