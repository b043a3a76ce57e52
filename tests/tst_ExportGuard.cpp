/*
 * Checks that ExportGuard::guarded hands back a callable's result and lets no exception out,
 * whether or not a value is returned. The reportFailure defined here turns a report into one
 * string of a list, which the test compares at the end.
 */
#include "../plugin/ExportGuard.h"

#include <QtTest>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> failures;

} // namespace

// The plugin's report, recorded.
void ExportGuard::reportFailure(const char *where, const char *what) noexcept
{
    failures.push_back(std::string(where) + ": " + (what ? what : "-"));
}

// What is thrown inside the plugin stops at its entry points, reported.
class tst_ExportGuard : public QObject {
    Q_OBJECT

private slots:
    void nothingCrossesIntoTheHost()
    {
        failures.clear();
        QCOMPARE(ExportGuard::guarded("fine", 1, [] { return 2; }), 2);
        QCOMPARE(ExportGuard::guarded("alloc", 1, []() -> int { throw std::bad_alloc(); }), 1);
        ExportGuard::guarded("runtime", [] { throw std::runtime_error("broken"); });
        ExportGuard::guarded("other", [] { throw 42; });
        // Four calls, three entries: the one returning 2 adds none, and a thrown int carries no
        // message, hence the dash.
        QCOMPARE(failures,
            (std::vector<std::string> { "alloc: std::bad_alloc", "runtime: broken", "other: -" }));
    }
};

QTEST_GUILESS_MAIN(tst_ExportGuard)
#include "tst_ExportGuard.moc"
