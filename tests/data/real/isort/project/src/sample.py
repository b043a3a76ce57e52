"""Reading and summing measurements."""
import sys, os
from collections import OrderedDict,defaultdict
import json
from typing import List


def read_values(path,limit = 10):
    '''   Read up to limit numbers from path.   '''
    values=[]
    with open(path) as f :
        for line in f :
            if line.strip()=='' : continue
            values.append( float(line) )
            if len(values)>=limit: break
    return values

class Summary :
    def __init__(self, values:List[float]) :
        self.values=values ; self.total = sum(values)
    def mean(self):
        if self.values == []: return 0
        return self.total/len(self.values)
    def as_dict(self): return {'total':self.total,'mean':self.mean(), 'count' : len(self.values), 'path': os.getcwd()}

if __name__=='__main__':
    summary=Summary(read_values(sys.argv[1]))
    print(json.dumps(summary.as_dict(),indent=2), OrderedDict(), defaultdict(int))
