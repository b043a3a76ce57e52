// Prices in € and names like "Café Zoë" or "Łódź": a UTF-8 document.
#include <string>
struct Item{std::string name;int cents;};
int total(const Item*items,int n){int sum=0; // Σ of all cents
for(int i=0;i<n;i++){sum+=items[i].cents;} // naïve loop
return sum;}
const char *greeting="Grüße, ½ and ✓";
