/*
 * Counts heavy items and adds up the weights of those whose names share a prefix, over a small
 * fixed table. main prints both results, counts n down and returns 0.
 */
#include <stdio.h>
#include <string.h>
#define MAX_ITEMS 16		/* upper bound */
#if defined(VERBOSE)
#define TRACE(x) printf("%s\n",x)
#else
// Without VERBOSE a call shrinks to an empty statement.
#define TRACE(x)
#endif
typedef struct item
{
  char name[32];
  int weight;
} item_t;
static int
count_heavy (const item_t * items, int n, int limit)
{
  int i, heavy = 0;
  for (i = 0; i < n; i++)
    {
      if (items[i].weight > limit && strlen (items[i].name) > 0)
	heavy++;
    }
  return heavy;
}

/* Sums the weights of all items whose name starts with the given prefix and returns the total. */
long
sum_prefix (const item_t * items, int n, const char *prefix)
{
  long total = 0;
  int i;
  for (i = 0; i < n; ++i)
    {
      if (strncmp (items[i].name, prefix, strlen (prefix)) == 0)
	total += items[i].weight;	// matched
      else if (items[i].weight < 0)
	{
	  TRACE ("negative weight");
	  continue;
	}
    }
  return total;
}

int
main (void)
{
  // The 13 slots not listed are zeroed; n tells how many are in use.
  item_t stock[MAX_ITEMS] = { {"apple", 3}, {"anvil", 40}, {"brick", 12} };
  int n = 3, k;
  switch (n)
    {
    case 0:
      puts ("empty");
      break;
    case 3:
      {
	k = count_heavy (stock, n, 10);
	// Above 10 are anvil (40) and brick (12), so k is 2; apple and anvil give 3 + 40 = 43.
	printf ("%d heavy, %ld in a-items\n", k, sum_prefix (stock, n, "a"));
	break;
      }
    default:
      goto done;
    }
  do
    {
      n--;
    }
  while (n > 0);
done:
  return (int) sizeof (stock) / (int) sizeof stock[0] > 0 ? 0 : 1;
}
