/* Stands in for node.exe in the Notepad++ tests, which have no Node.js: called
 * as the plugin calls Node.js (LAUNCHER SCRIPT INPUT PARAMETERS OUTPUT), it
 * writes into OUTPUT one line that tells that it ran, how many bytes INPUT
 * held and whether NODE_EXTRA_CA_CERTS reached it, and exits as the launcher
 * does after a text. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 6)
        return 1;
    FILE *input = fopen(argv[3], "rb");
    FILE *output = fopen(argv[5], "wb");
    if (!input || !output)
        return 1;
    long bytes = 0;
    while (fgetc(input) != EOF)
        ++bytes;
    fprintf(output, "node.exe ran on %ld bytes, NODE_EXTRA_CA_CERTS %s\n", bytes,
        getenv("NODE_EXTRA_CA_CERTS") ? "set" : "unset");
    fclose(output);
    fclose(input);
    return 0;
}
