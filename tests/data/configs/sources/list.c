/* a singly linked list */
#include <stdlib.h>
struct node { int value; struct node *next; };
/* Puts the value in front and returns the new head; if malloc fails, the old list comes back
   unchanged. */
static struct node *push(struct node *head,int value)
{
   struct node *n=malloc(sizeof *n);
   if(!n) return head;
   n->value=value;n->next=head;
   return n;
}
int sum(const struct node *n){int s=0;do{ s+=n->value; n=n->next; }while(n);return s;}
