/*
 * Keeps ledger entries in the order added, with a running total per account beside them; add
 * updates both, so total needs no pass over the entries. The separate classify function maps one
 * integer to another.
 */
#include <map>
#include <string>
#include <vector>
namespace ledger {
struct Entry {
       std::string account;
       long cents;
};
class Book
{
public:
       Book(const std::string& name):name_(name) {}
       void add(const Entry &e) {
              entries_.push_back(e);
              totals_[e.account]+=e.cents;
       }
       long total(const std::string& account)const
       {
              // find leaves the map unchanged, where operator[] would insert an unknown account
              // and could not be used in a const method.
              auto it=totals_.find(account);
              if(it==totals_.end()) return 0;
              else
                     return it->second;
       }
       int count_negative( ) const {
              int n=0;
              for(std::vector<Entry>::const_iterator i=entries_.begin(); i!=entries_.end(); ++i) {
                     if (i->cents<0&&!i->account.empty()) {
                            ++n;
                     }
              }
              return n;
       }
private:
       std::string name_;
       std::vector<Entry> entries_;
       std::map<std::string,long>totals_;
};
}
int classify(int code)
{
       switch(code) {
       case 0:
              return 1;
       case 1: {
              int twice=code*2;
              return twice;
       }
       default:
              break;
       }
       // The body runs before the test: 5 gives 4, and 13 counts down to 10.
       do {
              code--;
       }
       while(code>10);
       return code;
}
