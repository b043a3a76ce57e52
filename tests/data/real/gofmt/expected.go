// Package sizes sums file sizes by extension; laid out badly on purpose.
package sizes

import (
	"os"
	"path/filepath"
	"sort"
)

type Total struct {
	Ext  string
	Size int64
}

func Walk(root string, skipHidden bool) (map[string]int64, error) {
	totals := map[string]int64{}
	err := filepath.Walk(root, func(path string, info os.FileInfo, err error) error {
		if err != nil {
			return err
		}
		if skipHidden && len(info.Name()) > 1 && info.Name()[0] == '.' {
			if info.IsDir() {
				return filepath.SkipDir
			}
			return nil
		}
		if !info.IsDir() {
			totals[filepath.Ext(path)] += info.Size()
		}
		return nil
	})
	return totals, err
}
func Sorted(totals map[string]int64) []Total {
	list := []Total{}
	for ext, size := range totals {
		list = append(list, Total{Ext: ext, Size: size})
	}
	sort.Slice(list, func(i, j int) bool { return list[i].Size > list[j].Size })
	points := []Total{Total{Ext: ".a", Size: 1}, Total{Ext: ".b", Size: 2}}
	return append(list, points[0:len(points)]...)
}
