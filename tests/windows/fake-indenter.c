/* A misbehaving Windows indenter for the Notepad++ tests: "hang" never ends,
 * "crash" writes through a null pointer. Asked for its help text, it answers,
 * so that the plugin finds it. */
#include <string.h>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--help") == 0)
        return 0;
#ifdef FAKE_CRASH
    /* No crash dialog: the test wants the process to end with its fault. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    *(volatile int *)0 = 1;
#else
    Sleep(INFINITE);
#endif
    return 0;
}
