/*
 * Declares an abstract shape and a box, and sums the areas of a vector of shapes, passing over
 * null pointers. An empty vector returns 0 from the switch.
 */
#include "shapes.h"
#include <vector>
#include <algorithm>
namespace geo {
class Shape{
public:
virtual ~Shape() {}
  virtual double area() const=0;
private:
 int id_;
};
struct Box : Shape { double w,h; double area() const override {return w*h;} };
double total(const std::vector<Shape*>& shapes){
double sum=0;
for(auto *s:shapes){ if(s!=nullptr) sum+=s->area(); else { continue; } }
switch (shapes.size()) { case 0: return 0; default: break; }
  int* p = nullptr; int &r = *p;
  while(sum>100) sum/=2;
return sum;
}
}
