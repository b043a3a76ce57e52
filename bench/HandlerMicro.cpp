// construct_ms_<files>, config_apply_ms_700, compose_ms_700: in-process work
// without a floor of its own, measured with Google Benchmark;
// config_apply_ms_700_shown: the same load in the shown window, redraw included.

#include "BenchSupport.h"

#ifdef QUENFOLD_HAVE_GOOGLE_BENCHMARK

#include "IndentHandler.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Bench;

namespace {

// Google Benchmark's medians over its repetitions, as figure lines.
class FigureReporter : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the benchmarks run; printing nothing keeps the library's machine
    // description out of the figures.
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                skip(QString::fromStdString(run.run_name.function_name),
                    QString::fromStdString(run.error_message));
                continue;
            }
            // Repetitions also yield other aggregates, such as the mean, which are passed over.
            // The function name is the bare registered name, without the suffixes the library adds
            // for iterations and repetitions, and so it equals the figure name.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                printFigure(
                    QString::fromStdString(run.run_name.function_name), run.GetAdjustedRealTime());
        }
    }
};

// Fixes the iterations instead of letting the library search for a count, and repeats the run five
// times so that there is a median to report. Times are wall-clock milliseconds per iteration.
benchmark::internal::Benchmark *configured(benchmark::internal::Benchmark *b, int iterations)
{
    return b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterations)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Every value of the window differs between the two files, so each load
// really changes every editor, as a user's load of another file does.
void setEveryEditor(IndentHandlerTestAccess &access, int variant)
{
    // Counts on through all four kinds, in the same order for both variants, so an editor meets
    // the same number each time and only the variant makes the difference.
    int i = 0;
    // Variant 0 checks the even boxes and variant 1 the odd ones, so each box flips.
    for (const ParameterEditor &p : access.booleanParameters())
        p.checkBox->setChecked((i++ + variant) % 2 == 0);
    for (const ParameterEditor &p : access.numericParameters()) {
        p.enableBox->setChecked(true);
        // Variant 0 gives 10 to 49 and variant 1 gives 60 to 99. The ranges do not meet, and both
        // fit the limits of 0 to 200 in the synthetic definition.
        p.spinBox->setValue(10 + 50 * variant + i++ % 40);
    }
    for (const ParameterEditor &p : access.stringParameters()) {
        p.enableBox->setChecked(true);
        p.lineEdit->setText(QStringLiteral("v%1_%2").arg(variant).arg(i++));
    }
    for (const ParameterEditor &p : access.multipleParameters()) {
        p.enableBox->setChecked(true);
        // Selects entry 1 or 2, so each box needs at least three entries; the synthetic definition
        // has four.
        p.comboBox->setCurrentIndex(1 + variant);
    }
}

} // namespace

void runHandlerMicro()
{
    const QList<int> fileCounts { 10, 100, 1000 };
    QStringList figures;
    for (int count : fileCounts)
        figures << QStringLiteral("construct_ms_%1").arg(count);
    figures << QStringLiteral("config_apply_ms_700") << QStringLiteral("config_apply_ms_700_shown")
            << QStringLiteral("compose_ms_700");
    if (wantedOf(figures).isEmpty())
        return;

    // The library gets a made-up command line with only a program name, so it never sees the
    // options of the real one. The array is writable because Initialize takes non-const strings.
    char programName[] = "quenfold-bench";
    char *fakeArguments[] = { programName, nullptr };
    int fakeCount = 1;
    benchmark::Initialize(&fakeCount, fakeArguments);

    // construct_ms_<files>: copies of a shipped definition; the first is read
    // in full, every other one only as far as its name.
    const QByteArray definition = readFile(shippedDefinition(QStringLiteral("astyle")));
    // The registered lambdas hold plain pointers to these trees and run only at
    // RunSpecifiedBenchmarks, so the trees must be kept until then.
    std::vector<std::unique_ptr<TestTree>> trees;
    for (int count : fileCounts) {
        const QString name = QStringLiteral("construct_ms_%1").arg(count);
        if (!wanted(name))
            continue;
        auto tree = std::make_unique<TestTree>();
        for (int i = 0; i < count; ++i)
            tree->addIndenterFile(
                QStringLiteral("vesk_%1.ini").arg(i, 4, 10, QLatin1Char('0')), definition);
        // Taken before the move; moving the unique_ptr leaves the tree itself at the same address.
        TestTree *treePointer = tree.get();
        trees.push_back(std::move(tree));
        configured(benchmark::RegisterBenchmark(name.toStdString().c_str(),
                       [treePointer](benchmark::State &state) {
                           for (auto _ : state) {
                               // Several trees may exist by the time the benchmarks run, so each
                               // iteration selects its own before constructing. This call is part
                               // of the measured time.
                               treePointer->activate();
                               auto *handler = new IndentHandler(0);
                               // Destroying the handler is left out of the figure, which is about
                               // construction alone.
                               state.PauseTiming();
                               delete handler;
                               state.ResumeTiming();
                           }
                       }),
            count >= 1000 ? 5 : 10);
    }

    // config_apply_ms_700, compose_ms_700: the synthetic 700-parameter
    // definition with full configuration files, in the hidden window as at
    // construction; the shown window's load is a figure of its own.
    std::unique_ptr<TestTree> tree;
    // Declared after the tree and so destroyed before it, while the tree's files still exist.
    std::unique_ptr<IndentHandler> handler;
    QString configFiles[2];
    const bool shownWanted = wanted(QStringLiteral("config_apply_ms_700_shown"));
    if (wanted(QStringLiteral("config_apply_ms_700")) || wanted(QStringLiteral("compose_ms_700"))
        || shownWanted) {
        tree = std::make_unique<TestTree>();
        tree->addIndenterFile(QStringLiteral("vesk_p700.ini"),
            syntheticDefinition(700, QStringLiteral("synthetic_700")));
        tree->addIndenterFile(QStringLiteral("synthetic_700"),
            QByteArrayLiteral("#!/bin/sh\nexec cat \"$@\"\n"), true);
        handler = std::make_unique<IndentHandler>(0);
        handler->resize(420, 700);
        IndentHandlerTestAccess access(*handler);
        // The editors are set first and then composed into a file, one per variant. Afterwards the
        // window holds variant 1, so a first load of file 0 changes every editor.
        for (int variant : { 0, 1 }) {
            setEveryEditor(access, variant);
            configFiles[variant] = tree->root() + QStringLiteral("/full%1.cfg").arg(variant);
            IndentHandler::writeIndenterConfigFile(
                configFiles[variant], handler->composeParameterString());
        }
        settle();
        IndentHandler *window = handler.get();
        if (wanted(QStringLiteral("config_apply_ms_700"))) {
            configured(benchmark::RegisterBenchmark("config_apply_ms_700",
                           [window, &configFiles](benchmark::State &state) {
                               // Each repetition starts at file 0 again. Its ten loads end with
                               // file 1, so the next repetition's first load still changes the
                               // values; an odd number of iterations would make it load the same
                               // file twice running.
                               int next = 0;
                               for (auto _ : state) {
                                   window->applyConfigFile(configFiles[next]);
                                   // Inside the timed loop, so work that the load only queues is
                                   // counted with it.
                                   settle();
                                   next = 1 - next;
                               }
                           }),
                10);
        }
        if (wanted(QStringLiteral("compose_ms_700"))) {
            configured(benchmark::RegisterBenchmark("compose_ms_700",
                           [window](benchmark::State &state) {
                               for (auto _ : state)
                                   benchmark::DoNotOptimize(window->composeParameterString());
                           }),
                200);
        }
    }

    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Drops the registered lambdas, which point to objects of this function, so that no later run
    // can call them.
    benchmark::ClearRegisteredBenchmarks();

    if (handler && shownWanted) {
        // Shown, the load redraws the whole window once, after every editor is set.
        handler->show();
        settle();
        QList<double> times;
        // The window still holds variant 1 here, whether or not the hidden benchmark ran, so the
        // load of file 0 is a real change. Eleven loads give a median that is one of the measured
        // times.
        for (int i = 0; i < 11; ++i) {
            times.append(elapsedMs([&] {
                handler->applyConfigFile(configFiles[i % 2]);
                settle();
            }));
        }
        printFigure(QStringLiteral("config_apply_ms_700_shown"), median(times));
    }
}

#else

// Stands in when Google Benchmark is absent. It also skips the shown figure, which is timed
// without that library but needs the window prepared in the other branch.
void runHandlerMicro()
{
    Bench::skipAll(
        Bench::wantedOf({ QStringLiteral("construct_ms_10"), QStringLiteral("construct_ms_100"),
            QStringLiteral("construct_ms_1000"), QStringLiteral("config_apply_ms_700"),
            QStringLiteral("config_apply_ms_700_shown"), QStringLiteral("compose_ms_700") }),
        QStringLiteral("quenfold-bench was built without Google Benchmark (libbenchmark-dev)"));
}

#endif
