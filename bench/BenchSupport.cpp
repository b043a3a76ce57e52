/*
 * Carries out the work the figure groups share: choosing figures by a pattern, printing them,
 * timing two sides against each other, running a program directly and generating input texts. The
 * pattern and the build locations are function-local statics that live as long as the process, so
 * a filter has to be set before a group asks which figures are wanted. Timings flow from elapsedMs
 * or spawnAndWait through the callbacks given to alternate, which reduces them to medians. The
 * generators depend on their arguments alone, so repeated calls give the same bytes.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the child
// gets this process's environment.
extern char **environ;

namespace Bench {

namespace {

// Returns a reference to the one expression of the process, built at first use, so that setFilter
// can replace what wanted reads.
QRegularExpression &filter()
{
    static QRegularExpression expression;
    return expression;
}

} // namespace

void printFigure(const QString &name, double value)
{
    // Ratios and milliseconds both read well with three decimals.
    std::printf("%s: %.3f\n", qPrintable(name), value);
    // Standard output is fully buffered when it goes to a file or pipe; flushing makes each figure
    // appear when it is measured and keeps it if a later group crashes.
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::fprintf(stderr, "# %s\n", qPrintable(text));
    std::fflush(stderr);
}

void skip(const QString &figure, const QString &reason)
{
    note(QStringLiteral("skipped %1: %2").arg(figure, reason));
}

void skipAll(const QStringList &figures, const QString &reason)
{
    for (const QString &figure : figures)
        skip(figure, reason);
}

void setFilter(const QString &pattern)
{
    // A pattern that is not a valid expression matches nothing, which leaves every figure unwanted
    // unless the pattern is empty.
    filter() = QRegularExpression(pattern);
}

bool wanted(const QString &figure)
{
    // The match is not anchored: "apply_ms" selects apply_ms_20_1pct as well as
    // apply_ms_20_100pct. An empty pattern selects everything.
    return filter().pattern().isEmpty() || filter().match(figure).hasMatch();
}

// Keeps the order of the given names. Callers take an empty result as the sign to return before
// any costly preparation.
QStringList wantedOf(const QStringList &figures)
{
    QStringList result;
    for (const QString &figure : figures) {
        if (wanted(figure))
            result.append(figure);
    }
    return result;
}

Locations &locations()
{
    // The values follow the order of the fields in Locations, so the two must be changed together.
    // The reference handed out is writable, and a caller's change holds for the rest of the
    // process.
    static Locations values { QStringLiteral(QUENFOLD_SOURCE_DIR),
        QStringLiteral(QUENFOLD_DIST_DIR), QStringLiteral(QUENFOLD_BENCH_DRIVER),
        QStringLiteral(QUENFOLD_NPM_DIR) };
    return values;
}

QString shippedDefinition(const QString &tool)
{
    return locations().sourceDirectory + QStringLiteral("/data/indenters/vesk_") + tool
        + QStringLiteral(".ini");
}

// Takes its own copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 9
// gives 3. An empty list gives 0.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Reading nanoseconds and dividing keeps the fractions of a millisecond that short work needs.
    return double(clock.nsecsElapsed()) / 1e6;
}

Paired alternate(
    int pairs, const std::function<double()> &sideA, const std::function<double()> &sideB)
{
    // The warm-up results are thrown away; they only fill caches and trigger one-time loading
    // before the measured pairs.
    sideA();
    sideB();
    QList<double> a, b, ratios, differences;
    for (int i = 0; i < pairs; ++i) {
        double timeA, timeB;
        // Swapping the order at each pair spreads a slow drift of the machine, or an effect of
        // having run second, over both sides.
        if (i % 2 == 0) {
            timeA = sideA();
            timeB = sideB();
        } else {
            timeB = sideB();
            timeA = sideA();
        }
        a.append(timeA);
        b.append(timeB);
        // A time of 0 on side B gives the ratio 0 instead of a division by zero.
        ratios.append(timeB > 0 ? timeA / timeB : 0);
        differences.append(timeA - timeB);
    }
    // The ratio is the median of the pairs' ratios, not the ratio of the medians. Times of 10, 20,
    // 30 against 10, 5, 20 give ratios 1, 4 and 1.5, so 1.5, while the medians 20 and 10 would
    // give 2.
    return Paired { median(a), median(b), median(ratios), median(differences) };
}

SpawnResult spawnAndWait(const SpawnSpec &spec)
{
    SpawnResult result;
    // Owns the encoded arguments. The pointers in argv lead into these arrays, so the list must
    // stay alive and unchanged until the program is started.
    QList<QByteArray> arguments;
    for (const QString &argument : spec.arguments)
        arguments.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    // posix_spawnp finds the end of the arguments by this null pointer. A size below 2 therefore
    // means that no program was given, and the result stays at not started.
    argv.push_back(nullptr);
    if (argv.size() < 2)
        return result;

    const QByteArray input = spec.standardInputFile.isEmpty()
        ? QByteArrayLiteral("/dev/null")
        : QFile::encodeName(spec.standardInputFile);
    const QByteArray output = spec.standardOutputFile.isEmpty()
        ? QByteArrayLiteral("/dev/null")
        : QFile::encodeName(spec.standardOutputFile);
    const QByteArray directory = QFile::encodeName(spec.workingDirectory);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added. With the directory changed first,
    // relative input and output paths are resolved inside it; an empty directory leaves the child
    // in this process's own.
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    // Truncating keeps the tail of a longer earlier output from staying behind the new one.
    posix_spawn_file_actions_addopen(
        &actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The time runs from before the spawn until the child has been waited for, so it covers
    // process creation, the program's run and its exit.
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    // The error comes back as the return value. On failure there is no child to wait for, and
    // started stays false.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    if (error == 0) {
        int status = 0;
        // A signal may interrupt the wait; repeating it keeps the child from being left unreaped
        // and the time from being cut short.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        result.ms = double(clock.nsecsElapsed()) / 1e6;
        result.started = true;
        // A program ended by a signal has no exit status and is reported as -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, just as a file that cannot be opened does.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return written;
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

namespace {

// One function's worth of unevenly laid out C, so that an indenter has work.
QByteArray cBlock(int n)
{
    // The number goes into the struct and function names, so that blocks put one after another do
    // not define the same name twice.
    const QByteArray k = QByteArray::number(n);
    return QByteArrayLiteral("/* Block ") + k
        + QByteArrayLiteral(": a small state machine over a buffer. */\n"
                            "struct record_")
        + k
        + QByteArrayLiteral(" { int id; char name[32]; double weight; };\n"
                            "static int step_")
        + k + QByteArrayLiteral("(struct record_") + k
        + QByteArrayLiteral(" *r, const char *text, int length)\n"
                            "{\n"
                            "int count=0,i;\n"
                            "for(i=0;i<length;i++)\n"
                            "{\n"
                            "if (text[i]=='a'||text[i]=='e') {count++;}\n"
                            "else if(text[i]==' ')\n"
                            "    {\n"
                            "        r->weight+=0.5*i;\n"
                            "    }\n"
                            "  else { r->id^=i; }\n"
                            "}\n"
                            "switch(count%4){\n"
                            "case 0: r->id+=1; break;\n"
                            "case 1:\n"
                            "r->id-=1;\n"
                            "break;\n"
                            "default: break;\n"
                            "}\n"
                            "while(count>10) count/=2;\n"
                            "return count+")
        + k + QByteArrayLiteral(";\n}\n\n");
}

QByteArray javaScriptBlock(int n)
{
    const QByteArray k = QByteArray::number(n);
    return QByteArrayLiteral("// Block ") + k + QByteArrayLiteral("\nfunction handler_") + k
        + QByteArrayLiteral(
            "(items, options){\n"
            "var total=0;\n"
            "for (var i=0;i<items.length;i++){ if(items[i].kind==='a'){total+=items[i].value*")
        + k
        + QByteArrayLiteral(";} else {total-=1;} }\n"
                            "var result = {name:'block_")
        + k + QByteArrayLiteral("', total: total, tags:['x','y','z'], nested:{deep:{value:") + k
        + QByteArrayLiteral("}}};\n"
                            "if(options&&options.verbose){console.log(\"block ")
        + k
        + QByteArrayLiteral("\", result);}\n"
                            "return result.total>0?result:null;\n"
                            "}\n"
                            "var obj_")
        + k + QByteArrayLiteral(" = { a: 1, b: [1,2,3], c: function(x){return x*2;} };\n\n");
}

// Adds whole blocks while they fit and fills the rest with padding. A C block has 25 lines, so 60
// lines become two blocks and 10 padding lines, and 1000 lines are exactly 40 blocks. Each block
// must contain a line end, or the loop would not finish, and the padding must hold exactly one.
QByteArray exactLines(int lines, QByteArray (*block)(int), const QByteArray &padding)
{
    QByteArray text;
    int written = 0;
    for (int n = 0;; ++n) {
        const QByteArray next = block(n);
        const int nextLines = int(next.count('\n'));
        // A block that would pass the limit is dropped whole, so the text never ends inside a
        // function.
        if (written + nextLines > lines)
            break;
        text += next;
        written += nextLines;
    }
    for (; written < lines; ++written)
        text += padding;
    return text;
}

} // namespace

QByteArray generatedCSource(int lines)
{
    return exactLines(lines, &cBlock, QByteArrayLiteral("/* end */\n"));
}

QByteArray generatedJavaScript(int lines)
{
    return exactLines(lines, &javaScriptBlock, QByteArrayLiteral("// end\n"));
}

QByteArray syntheticDefinition(int parameters, const QString &indenterFileName)
{
    const QByteArray name = indenterFileName.toLatin1();
    QByteArray text = QByteArrayLiteral("[header]\nindenterName=Synthetic ") + name
        + QByteArrayLiteral("\nindenterFileName=") + name + QByteArrayLiteral("\nconfigFilename=")
        + name
        + QByteArrayLiteral(".cfg\n"
                            "useCfgFileParameter=\"-c \"\n"
                            "cfgFileParameterEnding=cr\n"
                            "showHelpParameter=--version\n"
                            "parameterOrder=pio\n"
                            "inputFileParameter=\n"
                            "inputFileName=in\n"
                            "outputFileParameter=stdout\n"
                            "outputFileName=out\n"
                            "categories=Braces|Indentation|Spaces|Newlines|Comments|Alignment|"
                            "Wrapping|Preprocessor|Language|Other\n"
                            "manual=https://example.org/manual\n\n");
    // Twenty parameters repeat the mix of a real definition: mostly booleans,
    // then numerics, choices and free texts.
    for (int i = 0; i < parameters; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray category = QByteArray::number(i % 10);
        // Of each twenty, slots 0 to 7 are booleans, 8 to 12 numbers, 13 to 15 texts and 16 to 19
        // choices. 700 parameters thus give 280, 175, 105 and 140. Parameter 29 has slot 9 and is
        // a number in category 9.
        const int slot = i % 20;
        // Alternates between whole rounds of twenty: 0 to 19 are false, 20 to 39 true. Booleans
        // get no such entry.
        const QByteArray enabled = (i / 20) % 2 ? "true" : "false";
        const QByteArray description = QByteArrayLiteral("Description=What parameter ") + n
            + QByteArrayLiteral(" does, in a sentence of about the length real definitions "
                                "use for their tool tips.\n");
        if (slot < 8) {
            text += QByteArrayLiteral("[bool_") + n + QByteArrayLiteral("]\nCategory=") + category
                + '\n' + description + QByteArrayLiteral("EditorType=boolean\nTrueFalse=--flag-")
                + n + QByteArrayLiteral("=yes|--flag-") + n
                + QByteArrayLiteral("=no\nValueDefault=") + QByteArray::number(i % 2)
                + QByteArrayLiteral("\n\n");
        } else if (slot < 13) {
            // The default is at most 6 and so lies within the limits of 0 and 200 written beside
            // it.
            text += QByteArrayLiteral("[num_") + n + QByteArrayLiteral("]\nCategory=") + category
                + '\n' + description + QByteArrayLiteral("EditorType=numeric\nCallName=--num-") + n
                + QByteArrayLiteral("=\nMinVal=0\nMaxVal=200\nValueDefault=")
                + QByteArray::number(i % 7) + QByteArrayLiteral("\nEnabled=") + enabled
                + QByteArrayLiteral("\n\n");
        } else if (slot < 16) {
            text += QByteArrayLiteral("[str_") + n + QByteArrayLiteral("]\nCategory=") + category
                + '\n' + description + QByteArrayLiteral("EditorType=string\nCallName=--str-") + n
                + QByteArrayLiteral("=\nValueDefault=value") + n + QByteArrayLiteral("\nEnabled=")
                + enabled + QByteArrayLiteral("\n\n");
        } else {
            // The default runs from 0 to 3, one value for each of the four choices.
            text += QByteArrayLiteral("[choice_") + n + QByteArrayLiteral("]\nCategory=") + category
                + '\n' + description + QByteArrayLiteral("EditorType=multiple\nChoices=--mode-") + n
                + QByteArrayLiteral("=first|--mode-") + n + QByteArrayLiteral("=second|--mode-") + n
                + QByteArrayLiteral("=third|--mode-") + n
                + QByteArrayLiteral("=fourth\nChoicesReadable=First|Second|Third|Fourth\n"
                                    "ValueDefault=")
                + QByteArray::number(i % 4) + QByteArrayLiteral("\nEnabled=") + enabled
                + QByteArrayLiteral("\n\n");
        }
    }
    return text;
}

void settle()
{
    // Handling events can post new ones, so a few rounds are made. Deferred deletions are sent
    // explicitly because processEvents does not handle them.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace Bench
