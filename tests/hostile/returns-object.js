// Returns an object instead of the formatted text.
({ formatted: unformattedCode.toUpperCase() });
