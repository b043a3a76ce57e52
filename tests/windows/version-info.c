/* Prints a DLL's version resource the way Windows hands it to Plugins Admin:
 * "fixed=A.B.C.D" from VS_FIXEDFILEINFO, then "Name=value" for each string. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

/* Takes the path of the DLL as its only argument. Returns 2 for a wrong number of arguments and 1,
   with an "error=" line on standard output, when the resource is missing or can't be read. */
int wmain(int argc, wchar_t **argv)
{
    static const wchar_t *names[] = { L"FileVersion", L"ProductVersion", L"ProductName",
        L"FileDescription", L"LegalCopyright", L"CompanyName", L"OriginalFilename" };
    DWORD handle = 0;
    DWORD size;
    void *data;
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    size_t i;

    if (argc != 2)
        return 2;
    size = GetFileVersionInfoSizeW(argv[1], &handle);
    if (size == 0) {
        printf("error=no version resource\n");
        return 1;
    }
    data = malloc(size);
    if (!data || !GetFileVersionInfoW(argv[1], 0, size, data)) {
        printf("error=unreadable version resource\n");
        return 1;
    }
    /* Each 32-bit half holds two numbers, the first in its high word: 0x00080007 gives 8.7. The
       pointer leads into data, which must therefore stay allocated until the last print. */
    if (VerQueryValueW(data, L"\\", (void **)&fixed, &length) && fixed)
        printf("fixed=%lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS),
            LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
            LOWORD(fixed->dwFileVersionLS));
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        wchar_t key[128];
        wchar_t *value = NULL;
        /* Only strings filed under this one table are looked up; a name that is not there prints
           no line and is no error. */
        swprintf(key, 128, L"\\StringFileInfo\\040904B0\\%ls", names[i]);
        if (VerQueryValueW(data, key, (void **)&value, &length) && value)
            printf("%ls=%ls\n", names[i], value);
    }
    free(data);
    return 0;
}
