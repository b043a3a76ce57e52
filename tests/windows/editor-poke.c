/* Does to the one Notepad++ of the test bed, at once and in order, what the
 * Driver does only as it starts: "save" saves the document in front, "undo"
 * sends SCI_UNDO to the main editor view (one Ctrl+Z), "quit" closes
 * Notepad++. Prints "poked" when Notepad++ was found. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define IDM_FILE_SAVE 41006
#define SCI_UNDO 2176

int main(int argc, char **argv)
{
    HWND npp = FindWindowW(L"Notepad++", NULL);
    HWND editor = npp ? FindWindowExW(npp, NULL, L"Scintilla", NULL) : NULL;
    if (!editor) {
        puts("no Notepad++");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "save") == 0)
            SendMessageW(npp, WM_COMMAND, IDM_FILE_SAVE, 0);
        else if (strcmp(argv[i], "undo") == 0)
            SendMessageW(editor, SCI_UNDO, 0, 0);
        else if (strcmp(argv[i], "quit") == 0)
            PostMessageW(npp, WM_CLOSE, 0, 0);
    }
    puts("poked");
    return 0;
}
