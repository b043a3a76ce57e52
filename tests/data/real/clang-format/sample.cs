using System;
namespace Demo{public class Counter{private int count;public int Count{get{return count;}}
public void Add(int n){if(n<0){throw new ArgumentException("negative");}count+=n;}}}
