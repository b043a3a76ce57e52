/*
 * Sums three points, taking x if positive and otherwise minus y: 1 - 4 + 5 prints 2.
 */
#include <iostream>
#include <vector>
namespace demo{
struct Point{int x;int y;};
int sum(const std::vector<Point>&points){int total=0;
for(const Point&p:points){if(p.x>0){total+=p.x;}else{total-=p.y;}}
return total;}
}
int main(){std::vector<demo::Point> pts{{1,2},{-3,4},{5,-6}};
std::cout<<"sum: "<<demo::sum(pts)<<std::endl;return 0;}
