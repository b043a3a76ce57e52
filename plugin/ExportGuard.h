#pragma once

#include <exception>
#include <utility>

// Nothing thrown inside the plugin may reach the host: it has no handler of
// ours, and an exception through its window procedure ends it, the user's
// unsaved documents with it (an allocation that fails on a huge document
// throws). Every entry point the host calls runs inside guarded().
namespace ExportGuard {

// Tells the user once per failure, and logs it; never throws. WHAT is null
// when what was thrown is no standard exception.
void reportFailure(const char *where, const char *what) noexcept;

template <typename Result, typename Function>
Result guarded(const char *where, Result fallback, Function &&function) noexcept
{
    try {
        return std::forward<Function>(function)();
    } catch (const std::exception &exception) {
        reportFailure(where, exception.what());
    } catch (...) {
        reportFailure(where, nullptr);
    }
    return fallback;
}

template <typename Function> void guarded(const char *where, Function &&function) noexcept
{
    guarded(where, 0, [&] {
        std::forward<Function>(function)();
        return 0;
    });
}

// A command of the host's menu, or a hook the window calls, as a plain
// function that lets nothing through.
template <void (*Command)()> void guardedCommand() noexcept
{
    guarded("command", [] { Command(); });
}

} // namespace ExportGuard
