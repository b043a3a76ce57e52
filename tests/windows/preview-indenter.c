/* A Windows indenter for auto update in Notepad++: --indent=N puts "[N]"
 * before every line of the file named last on its command line, --mark puts
 * "> " there; without either the text stays as it is. Each run takes a second,
 * and one that ends appends "ran" and its options as a line to the file
 * %PREVIEW_LOG%, so a run cancelled meanwhile leaves no line. Asked for its
 * help text, it answers. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc < 2 || strcmp(argv[1], "--help") == 0)
        return 0;
    char prefix[256] = "";
    char options[512] = "";
    for (int i = 1; i < argc - 1; ++i) {
        if (strncmp(argv[i], "--indent=", 9) == 0) {
            snprintf(prefix + strlen(prefix), sizeof prefix - strlen(prefix), "[%s]", argv[i] + 9);
        } else if (strcmp(argv[i], "--mark") == 0) {
            strncat(prefix, "> ", sizeof prefix - strlen(prefix) - 1);
        } else {
            continue;
        }
        strncat(options, " ", sizeof options - strlen(options) - 1);
        strncat(options, argv[i], sizeof options - strlen(options) - 1);
    }
    FILE *input = fopen(argv[argc - 1], "rb");
    if (!input)
        return 2;
    Sleep(1000);
    _setmode(_fileno(stdout), _O_BINARY);
    int c;
    int lineStart = 1;
    while ((c = fgetc(input)) != EOF) {
        if (lineStart)
            fputs(prefix, stdout);
        fputc(c, stdout);
        lineStart = c == '\n';
    }
    fclose(input);
    const char *logPath = getenv("PREVIEW_LOG");
    FILE *log = logPath ? fopen(logPath, "ab") : NULL;
    if (log) {
        fprintf(log, "ran%s\n", options);
        fclose(log);
    }
    return 0;
}
