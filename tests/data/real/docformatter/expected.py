"""Tools for reading measurements.

This module reads plain text files of numbers.
"""


def read_values(path, limit=10):
    """read up to limit numbers from the file at path, skipping the empty
    lines, and give them back as a list of floats in the order of the file.

    Lines that are not numbers raise ValueError.
    """
    with open(path) as f:
        return [float(line) for line in f if line.strip()][:limit]


class Summary:
    """the total and mean of a list of values."""

    def mean(self):
        """Return the mean, or 0 for no values."""
        return self.total / len(self.values) if self.values else 0
