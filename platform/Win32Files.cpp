/*
 * Carries out Win32 file calls with POSIX ones, on paths converted by localPath. CreateFileW files
 * each descriptor in openFiles under a handle number of its own, and CloseHandle looks it up
 * there; handlesMutex guards the map and the counter.
 */
#include "Win32Internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

std::mutex handlesMutex;
std::map<HANDLE, int> openFiles;
UINT_PTR nextHandleNumber = 1;

int openFlags(DWORD access, DWORD disposition)
{
    // Programs started through exec do not inherit the descriptor.
    int flags = O_CLOEXEC;
    const bool reading = access & GENERIC_READ;
    const bool writing = access & GENERIC_WRITE;
    // Access with neither bit set opens for reading.
    flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        // O_EXCL makes the open fail when the file already exists.
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return flags;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    default:
        // CreateFileW checks for this value before it opens anything.
        return -1;
    }
}

} // namespace

extern "C" {

BOOL WINAPI PathFileExistsW(LPCWSTR pszPath)
{
    if (!pszPath || !*pszPath)
        return FALSE;
    struct stat info;
    // stat follows links, so a folder counts as existing and a link to nothing does not.
    return ::stat(QuenfoldWin32::localPath(pszPath).c_str(), &info) == 0 ? TRUE : FALSE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    if (!lpPathName || !*lpPathName)
        return FALSE;
    // Only the last level, as on Windows: a missing parent makes it fail.
    return ::mkdir(QuenfoldWin32::localPath(lpPathName).c_str(), 0777) == 0 ? TRUE : FALSE;
}

// Sharing modes, attributes and templates have no meaning here and are accepted
// as given.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
    DWORD dwCreationDisposition, DWORD, HANDLE)
{
    const int flags = openFlags(dwDesiredAccess, dwCreationDisposition);
    if (!lpFileName || !*lpFileName || flags == -1)
        return INVALID_HANDLE_VALUE;
    const int fd = ::open(QuenfoldWin32::localPath(lpFileName).c_str(), flags, 0666);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    std::lock_guard lock(handlesMutex);
    // Numbers are counted up, not taken from the descriptor, which the system reuses: the first
    // handle is 0x30004, the next 0x30008.
    const auto handle = reinterpret_cast<HANDLE>(0x30000 + 4 * nextHandleNumber++);
    openFiles[handle] = fd;
    return handle;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    int fd = -1;
    {
        std::lock_guard lock(handlesMutex);
        const auto found = openFiles.find(hObject);
        if (found == openFiles.end())
            return FALSE;
        fd = found->second;
        // The entry goes before the descriptor is closed, so a second CloseHandle finds nothing
        // and cannot close a descriptor that has since been reused.
        openFiles.erase(found);
    }
    return ::close(fd) == 0 ? TRUE : FALSE;
}

} // extern "C"
