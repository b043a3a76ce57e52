// Returns an empty text for any input.
"";
