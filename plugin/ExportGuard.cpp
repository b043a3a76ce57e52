#include "ExportGuard.h"

#include "ParameterWindow.h"

void ExportGuard::reportFailure(const char *where, const char *what) noexcept
{
    // A report that fails in turn (no memory left for its text) is given up.
    try {
        ParameterWindow::reportFailure(where, what);
    } catch (...) {
    }
}
