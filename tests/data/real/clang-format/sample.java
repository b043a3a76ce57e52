package demo;
import java.util.*;
public class Hello{private final List<String> names=new ArrayList<>();
public void add(String n){if(n!=null&&!n.isEmpty()){names.add(n);}else{throw new IllegalArgumentException("empty");}}
@Override public String toString(){return String.join(", ",names);}}
