/* For the Notepad++ tests: prints "hidden" when the top-level window titled
 * argv[1] is not shown, "covered" when a shown window of its process lies
 * above it and overlaps it, else "front"; "missing" when there is none. */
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
    if (!IsWindowVisible(window)) {
        puts("hidden");
        return 0;
    }
    DWORD own = 0;
    GetWindowThreadProcessId(window, &own);
    RECT ownRect;
    GetWindowRect(window, &ownRect);
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        DWORD process = 0;
        RECT rect, overlap;
        GetWindowThreadProcessId(above, &process);
        if (process == own && IsWindowVisible(above) && GetWindowRect(above, &rect)
            && IntersectRect(&overlap, &rect, &ownRect)) {
            puts("covered");
            return 0;
        }
    }
    puts("front");
    return 0;
}
