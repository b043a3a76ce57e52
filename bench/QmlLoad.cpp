// quenfold-bench-qmlload LIBRARY: what loading LIBRARY costs a process that has
// Qt Widgets and an application object, as the host has when it loads the
// plugin. Prints "milliseconds kilobytes": the time of the load, as the plugin
// loader does it, and the growth of resident memory.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

#include <dlfcn.h>

namespace {

double residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenfold-bench-qmlload LIBRARY\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double before = residentKilobytes();
    QElapsedTimer clock;
    clock.start();
    void *library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!library) {
        std::fprintf(stderr, "quenfold-bench-qmlload: %s\n", ::dlerror());
        return 1;
    }
    std::printf("%.4f %.0f\n", ms, residentKilobytes() - before);
    return 0;
}
