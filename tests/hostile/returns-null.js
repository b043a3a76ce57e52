// Returns null instead of the formatted text.
null;
