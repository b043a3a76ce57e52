/* A slow Windows indenter for the Notepad++ tests: after three seconds it
 * writes the file named last on its command line to standard output, with one
 * line added, so that two runs at once overlap and each result shows whose
 * input it came from. Asked for its help text, it answers. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* The case that ends runs early builds it with a longer sleep. */
#ifndef SLOW_MS
#define SLOW_MS 3000
#endif

int main(int argc, char **argv)
{
    if (argc < 2 || strcmp(argv[1], "--help") == 0)
        return 0;
    FILE *input = fopen(argv[argc - 1], "rb");
    if (!input)
        return 2;
    Sleep(SLOW_MS);
    _setmode(_fileno(stdout), _O_BINARY);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, input)) > 0)
        fwrite(buffer, 1, got, stdout);
    fclose(input);
    fputs("// slow\n", stdout);
    return 0;
}
