/* For the Notepad++ tests: prints the title of the window that owns the
 * top-level window titled argv[1], "none" when it has no owner, or "missing". */
#include <stdio.h>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    HWND window = FindWindowA(NULL, argv[1]);
    if (!window) {
        puts("missing");
        return 1;
    }
    HWND owner = GetWindow(window, GW_OWNER);
    char title[512] = "";
    if (owner)
        GetWindowTextA(owner, title, sizeof title);
    puts(owner ? title : "none");
    return 0;
}
