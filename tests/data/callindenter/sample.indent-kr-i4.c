/*
 * Prints double argc: one argument gives 4; none returns 1.
 */
#include <stdio.h>
static int twice(int x)
{
    return 2 * x;
}

int main(int argc, char **argv)
{
    if (argc > 1) {
        printf("%d\n", twice(argc));
    } else {
        return 1;
    }
    return 0;
}
