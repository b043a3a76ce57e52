// Totals of the shop's orders
package shop;

import java.util.List;
import java.util.stream.Collectors;

public class Orders{
    private final List<Double> totals;
    public Orders(List<Double> totals){this.totals=totals;}
    public double sum(){ double s=0; for(double t:totals){s+=t;} return s; }
    public List<String> labels(String prefix) {
        return totals.stream().filter(t -> t > 0).map(t -> prefix + ": " + String.format("%.2f", t)).collect(Collectors.toList());
    }
    @Override public String toString(){return "Orders(" + totals.size() + ")";}
}
