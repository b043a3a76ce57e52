// A library for the loader tests. Its DllMain notes every call in the
// environment variable QUENFOLD_LOADER_EVENTS, which outlives the library, and
// refuses the attach while QUENFOLD_LOADER_REFUSE is "1".

#include "Win32Subset.h"

#include <cstdlib>
#include <string>

namespace {

void note(const char *event)
{
    const char *previous = std::getenv("QUENFOLD_LOADER_EVENTS");
    std::string events = previous ? previous : "";
    events += event;
    events += ';';
    ::setenv("QUENFOLD_LOADER_EVENTS", events.c_str(), 1);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) BOOL DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH: {
        note("attach");
        const char *refuse = std::getenv("QUENFOLD_LOADER_REFUSE");
        return refuse && std::string(refuse) == "1" ? FALSE : TRUE;
    }
    case DLL_PROCESS_DETACH:
        note("detach");
        return TRUE;
    default:
        note("thread");
        return TRUE;
    }
}

__attribute__((visibility("default"))) int loaderProbeAnswer()
{
    return 42;
}
}
