// Fails with an uncaught error.
throw new Error("hostile indenter gave up on " + unformattedCode.length + " characters");
