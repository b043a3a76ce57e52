/*
 * Provides an integer pixel canvas, names for tones and a count of strings by length and prefix.
 * The canvas keeps its pixels in one vector, sized by the constructor.
 */
#include <vector>
#include <string>
#include "shapes.h"
#include <algorithm>
#define AREA_OF(s)   ((s).width*(s).height)
namespace geo { namespace detail {
template<typename T> struct Box { T width; T height; };
}
class Canvas : public Surface, private NonCopyable {
public:
  Canvas(int w,int h) : width_(w),height_(h),pixels_(w*h,0) {}
  int   width() const {return width_;}
  int height() const { return height_; }
  void fill(int colour) { std::fill(pixels_.begin(),pixels_.end(),colour); }
  template <typename Fn> void each(Fn&& fn) {
    // Pixels lie row by row: with width 4, x = 1 and y = 2 reach index 9.
    for (int y=0;y<height_;++y) for(int x=0;x<width_;++x) fn(x,y,pixels_[y*width_+x]);
  }
private:
  int width_; int height_;
  std::vector<int> pixels_;
};
enum class Tone { Light, Dark, Muted };
static const char* toneName(Tone t){switch(t){case Tone::Light:return "light";case Tone::Dark: return "dark";default:break;}return "muted";}
int countBright(const std::vector<std::string>& names,int threshold,bool includeEmptyOnes,const char* prefix) {
  int count=0;
  // rfind with position 0 tests the prefix at the start of the name and searches no further.
  for(const auto&n:names){ if(n.size()>static_cast<size_t>(threshold)&&(includeEmptyOnes||!n.empty())&&n.rfind(prefix,0)==0) ++count; }
  auto longest=std::max_element(names.begin(),names.end(),[](const std::string&a,const std::string&b){return a.size()<b.size();});
  // max_element answers end for an empty list, which is all that longest is used for.
  return longest==names.end()?0:count;   // trailing remark
}
}
