/*
 * Describes shapes by id, name and area, and adds up the areas of a list, skipping null entries.
 * The loops bring i back to 0, so the switch doubles the sum; a standard exception from check goes
 * to report.
 */
namespace shapes {
enum class Kind { Circle=1, Square , Triangle };
struct Point{int x;int y;};
class Shape : public Base
{
public:
  Shape(int id,const char*name):id_(id),name_(name){}
    virtual ~Shape(){}
  virtual double area()const=0;
int id() const {return id_;}
private:
      int id_; const char *name_;
};
template<typename T>T clamp(T v,T lo,T hi){return v<lo?lo:(v>hi?hi:v);}
double total(const std::vector<Shape*>&list)
{
  double sum=0;
  for(auto *s:list){ if(s==nullptr) continue; sum+=s->area(); }
  int i = 0;
  while(i<3){i++;}
  do { --i; } while (i>0);
  switch(i){
  case 0: sum*=2; break;
  default:
  { sum = -sum; break; }
  }
  try { check(sum); } catch(const std::exception&e){ report(e.what()); }
  // done
  return sum;  /* result */
}
}
