import os, sys
from collections import defaultdict


# Summarise the sizes of files below a directory; messy on purpose.
def walk_sizes(root, skip_hidden=True):
       totals = defaultdict(int)
       for dirpath, dirnames, filenames in os.walk(root):
              if skip_hidden:
                     dirnames[:] = [
                         d for d in dirnames if not d.startswith('.')
                     ]
              for name in filenames:
                     path = os.path.join(dirpath, name)
                     try:
                            totals[os.path.splitext(name)[1]
                                   or '<none>'] += os.path.getsize(path)
                     except OSError as err:
                            print('skipped', path, err, file=sys.stderr)
       return totals


class Report:
       """Formats a table of sizes."""

       def __init__(self, totals, unit=1024, title='Sizes by extension'):
              self.totals = totals
              self.unit = unit
              self.title = title

       def lines(self):
              yield self.title
              for ext, size in sorted(self.totals.items(),
                                      key=lambda kv: (-kv[1], kv[0])):
                     yield '%-10s %10.1f' % (ext, size / self.unit)

       def biggest(self, count=3):
              return [
                  ext for ext, _ in sorted(self.totals.items(),
                                           key=lambda kv: kv[1],
                                           reverse=True)[:count]
              ]


settings = {
    'unit': 1024,
    'title': 'Sizes by extension',
    'show_hidden': False,
    'count': 3,
    'verbose': False,
    'root': '.'
}
if __name__ == '__main__':
       root = sys.argv[1] if len(sys.argv) > 1 else settings['root']
       report = Report(walk_sizes(root,
                                  skip_hidden=not settings['show_hidden']),
                       unit=settings['unit'])
       for line in report.lines():
              print(line)
       print(
           'biggest:',
           ', '.join(report.biggest(settings['count'])),  # three of them
           'total:',
           sum(report.totals.values())**1,
           file=sys.stdout)
       x = [1, 2, 3]
