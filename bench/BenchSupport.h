#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What every figure group of quenfold-bench shares: printing, timing with
// alternating sides, starting programs directly, generated inputs.
namespace Bench {

// Figures go to standard output, one "name: value" line each; notes and
// skip messages go to standard error, so the figures stay easy to compare.
void printFigure(const QString &name, double value);
void note(const QString &text);
void skip(const QString &figure, const QString &reason);
void skipAll(const QStringList &figures, const QString &reason);

// The --filter option: a regular expression over figure names.
void setFilter(const QString &pattern);
bool wanted(const QString &figure);
QStringList wantedOf(const QStringList &figures);

// Where the build put what the figures need (--dist overrides the tree).
struct Locations {
    QString sourceDirectory;
    QString distDirectory;
    QString driverLibrary;
    QString npmDirectory; // the js-beautify package as npm installed it at build time
};
Locations &locations();
QString shippedDefinition(const QString &tool); // path of data/indenters/vesk_<tool>.ini

double median(QList<double> values);
double elapsedMs(const std::function<void()> &work);

// Both sides measured in the same run, alternating (ab, ba, ab, ...) after one
// warm-up pair, because these machines are noisy. Ratio and difference are
// medians over the pairs; each side returns its own time in milliseconds.
struct Paired {
    double medianA = 0;
    double medianB = 0;
    double ratio = 0;
    double differenceMs = 0;
};
Paired alternate(
    int pairs, const std::function<double()> &sideA, const std::function<double()> &sideB);

// A program started directly with posix_spawn, as the floor of a process call.
struct SpawnSpec {
    QStringList arguments; // program first; found on the search path
    QString workingDirectory;
    QString standardInputFile; // empty: /dev/null
    QString standardOutputFile; // empty: /dev/null
};
struct SpawnResult {
    bool started = false;
    int exitCode = -1;
    double ms = 0;
};
SpawnResult spawnAndWait(const SpawnSpec &spec);

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false);
QByteArray readFile(const QString &path);
QString findProgram(const QString &name);

// Deterministic inputs, the same on every machine.
QByteArray generatedCSource(int lines);
QByteArray generatedJavaScript(int lines);
// A definition of the given number of parameters of all four kinds over ten
// categories, for an indenter named indenterFileName.
QByteArray syntheticDefinition(int parameters, const QString &indenterFileName);

// Lets queued Qt work (layouts, paints, deletions) run to its end.
void settle();

} // namespace Bench

// The figure groups, in the order of the figure table.
void runFormatOverhead();
void runEditorRoundtrip();
void runApply(); // the changed lines put back into the editor
void runSwitch();
void runHandlerMicro(); // construct, config apply, compose
void runJavaScript();
void runHostMemory();
void runHostLoad();
void runStartCosts(); // QtQml and plugin loads, executable probe
void runProjectConfigSearch();
