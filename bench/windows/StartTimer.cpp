// StartTimer COUNT COMMAND...: starts COMMAND COUNT times from this Windows
// process, one after the other, as the plugin starts a console indenter
// (pipes for its three channels, no console window, waiting for its end and
// its output), and prints each run's wall time as "start_ms=<ms>". Under wine
// this is the reference for one "Indent text": the same kind of caller, timed
// inside, so wine's own start of this program is not counted.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring commandLineAfter(int skipped)
{
    // The rest of this program's own command line, exactly as it was given.
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring line;
    for (int i = skipped; i < count; ++i) {
        if (!line.empty())
            line += L' ';
        const std::wstring argument = arguments[i];
        line += argument.find_first_of(L" \t\"") == std::wstring::npos ? argument
                                                                       : L"\"" + argument + L"\"";
    }
    LocalFree(arguments);
    return line;
}

void drain(HANDLE pipe)
{
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) { }
}

// One start, wait and drain; false when the program did not start.
bool runOnce(std::wstring commandLine, double &elapsedMs)
{
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);

    SECURITY_ATTRIBUTES inherited { sizeof inherited, nullptr, TRUE };
    HANDLE inputRead, inputWrite, outputRead, outputWrite, errorRead, errorWrite;
    CreatePipe(&inputRead, &inputWrite, &inherited, 0);
    CreatePipe(&outputRead, &outputWrite, &inherited, 0);
    CreatePipe(&errorRead, &errorWrite, &inherited, 0);
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errorRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errorWrite;
    PROCESS_INFORMATION process {};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process);
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    CloseHandle(errorWrite);
    CloseHandle(inputWrite);
    if (started) {
        drain(outputRead);
        drain(errorRead);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(outputRead);
    CloseHandle(errorRead);

    QueryPerformanceCounter(&end);
    elapsedMs = double(end.QuadPart - begin.QuadPart) * 1000.0 / double(frequency.QuadPart);
    return started != FALSE;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: StartTimer COUNT COMMAND...\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const std::wstring commandLine = commandLineAfter(2);
    for (int i = 0; i < count; ++i) {
        double elapsedMs = 0;
        if (!runOnce(commandLine, elapsedMs)) {
            std::fprintf(
                stderr, "StartTimer: could not start the program (error %lu)\n", GetLastError());
            return 1;
        }
        std::printf("start_ms=%.1f\n", elapsedMs);
        std::fflush(stdout);
    }
    return 0;
}
