/* A Windows indenter for the Notepad++ tests that says which one it is: it
 * answers "formatted by TAG: NAME" for the file NAME named last on its command
 * line, and appends the same line to the file %FAKE_TAG_LOG% when that is set,
 * for a document that is not saved. Asked for its help text, it answers. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 2 || strcmp(argv[1], "--help") == 0)
        return 0;
    printf("formatted by %s: %s\n", TAG, argv[argc - 1]);
    const char *logPath = getenv("FAKE_TAG_LOG");
    FILE *log = logPath ? fopen(logPath, "a") : NULL;
    if (log) {
        fprintf(log, "formatted by %s: %s\n", TAG, argv[argc - 1]);
        fclose(log);
    }
    return 0;
}
