/* Pokes the one Notepad++ of the test bed while its plugin runs a slow
 * indenter, as a user would: once the run holds the document (read-only) and
 * DELAY milliseconds more have passed, it posts each ACTION to Notepad++'s
 * window or to its main editor view.
 *   type      three characters typed into the editor (WM_CHAR)
 *   escape    the Esc key in the editor
 *   closedoc  File > Close
 *   quit      the window's close button (WM_CLOSE)
 * Prints "poked" when Notepad++ was found, else "no Notepad++". */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define IDM_FILE_CLOSE 41003
#define SCI_GETREADONLY 2140

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    HWND npp = NULL;
    HWND editor = NULL;
    for (int waited = 0; waited < 30000; waited += 50) {
        npp = FindWindowW(L"Notepad++", NULL);
        editor = npp ? FindWindowExW(npp, NULL, L"Scintilla", NULL) : NULL;
        if (editor && SendMessageW(editor, SCI_GETREADONLY, 0, 0))
            break;
        editor = NULL;
        Sleep(50);
    }
    if (!editor) {
        puts("no run in Notepad++");
        return 1;
    }
    Sleep((DWORD)atoi(argv[1]));
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "type") == 0) {
            for (const char *c = "xyz"; *c; ++c)
                PostMessageW(editor, WM_CHAR, (WPARAM)*c, 1);
        } else if (strcmp(argv[i], "escape") == 0) {
            PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 1);
            PostMessageW(editor, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        } else if (strcmp(argv[i], "closedoc") == 0) {
            PostMessageW(npp, WM_COMMAND, IDM_FILE_CLOSE, 0);
        } else if (strcmp(argv[i], "quit") == 0) {
            PostMessageW(npp, WM_CLOSE, 0, 0);
        }
    }
    puts("poked");
    return 0;
}
