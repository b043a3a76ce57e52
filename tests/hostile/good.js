// A well-behaved JavaScript indenter: upper-cases the text.
unformattedCode.toUpperCase();
