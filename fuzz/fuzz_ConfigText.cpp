/*
 * Applies fuzzed bytes as a configuration file to a real IndentHandler built from the fixed
 * definition below. Start-up creates the application, a temporary directory tree and the handler
 * once. Each input then overwrites one file, has the handler apply it and compose its parameter
 * string, and checks that the number editors stayed inside their ranges. Last, the same bytes are
 * searched directly through ParameterString, with keys taken from the handler's own parameters.
 */
#include "FuzzSupport.h"
#include "IndentHandler.h"
#include "ParameterString.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdlib>

// One definition with every kind of parameter and the awkward cases of each: call names
// that begin other call names, a boolean text inside its opposite, an empty call name, a
// range upside down, empty choices and a default beyond them.
static const char definition[] = R"([header]
indenterName=Fuzzed configuration
indenterFileName=fuzzindent
configFilename=fuzz.cfg
useCfgFileParameter=--options=
cfgFileParameterEnding=cr
inputFileName=in
outputFileName=out
categories=Layout|Names||Choices

[indent]
Category=0
EditorType=numeric
CallName=--indent=
MinVal=0
MaxVal=40
ValueDefault=4
Enabled=1

[indent any]
Category=0
EditorType=numeric
CallName=--indent
MinVal=-2147483648
MaxVal=2147483647
ValueDefault=-7

[upside down]
Category=2
EditorType=numeric
CallName=-u
MinVal=100
MaxVal=-100
ValueDefault=5

[brackets]
Category=0
EditorType=boolean
TrueFalse=--brackets|--no-brackets
ValueDefault=1

[only true]
Category=99
EditorType=boolean
TrueFalse=-t
ValueDefault=0

[name]
Category=1
EditorType=string
CallName=--name=
ValueDefault=a|b
Enabled=1

[bare]
Category=1
EditorType=string
CallName=
ValueDefault=x

[style]
Category=3
EditorType=multiple
Choices=--style=gnu|--style=kr||--style=
ChoicesReadable=GNU|K&R
ValueDefault=7
Enabled=1
)";

namespace {

// Alive until the process ends: the fuzzer never returns from its loop to tear them down.
QApplication *application = nullptr;
QTemporaryDir *tree = nullptr;
IndentHandler *handler = nullptr;
// Rewritten for each input; it lies outside the indenters directory, away from the definition.
QString configPath;

// Sorts the parameters by kind into separate lists, keeping their order within a kind. The values
// stay at off, zero, empty or -1, because a search needs just the texts: [indent] becomes {
// "--indent=", false, 0 }.
ParameterString::Values searchKeys(IndentHandlerTestAccess access)
{
    ParameterString::Values keys;
    for (const ParameterEditor &p : access.parameters()) {
        const ParameterDefinition &d = p.definition;
        switch (d.kind) {
        case ParameterDefinition::Kind::Boolean:
            keys.booleans.append({ d.trueText, d.falseText, false });
            break;
        case ParameterDefinition::Kind::Numeric:
            keys.numerics.append({ d.callName, false, 0 });
            break;
        case ParameterDefinition::Kind::String:
            keys.strings.append({ d.callName, false, QString() });
            break;
        case ParameterDefinition::Kind::Multiple:
            keys.multiples.append({ d.choices, false, -1 });
            break;
        }
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to the argument count, so it gets the driver's own variable
    // rather than a local copy that would die with this function.
    application = new QApplication(*argc, *argv);
    tree = new QTemporaryDir();
    const QString base = tree->path() + QStringLiteral("/plugins/vesk");
    AppPathValues paths;
    paths.portable = true;
    paths.globalFilesDirectory = base;
    paths.settingsDirectory = base + QStringLiteral("/config");
    paths.indentersDirectory = base + QStringLiteral("/indenters");
    paths.tempDirectory = base + QStringLiteral("/temp");
    for (const QString &dir :
        { paths.settingsDirectory, paths.indentersDirectory, paths.tempDirectory })
        QDir().mkpath(dir);
    // The check below expects the handler to have its parameters as soon as it is constructed, so
    // the paths and the definition file must be in place before that.
    AppPaths::setValues(paths);
    QFile file(paths.indentersDirectory + QStringLiteral("/vesk_fuzz.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(definition) < 0)
        std::abort();
    file.close();
    configPath = tree->path() + QStringLiteral("/fuzzed.cfg");
    handler = new IndentHandler(0);
    // The numeric sections are [indent], [indent any] and [upside down]. Another count means the
    // definition was not read as written, and the fuzzing would run against the wrong editors.
    if (IndentHandlerTestAccess(*handler).numericParameters().size() != 3)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(fuzzBytes(data, size));
    file.close();

    handler->applyConfigFile(configPath);
    const QString parameterString = handler->composeParameterString();

    // Whatever a file says, an editor shows only what it can hold.
    IndentHandlerTestAccess access(*handler);
    for (const ParameterEditor &p : access.numericParameters()) {
        // With --indent=5000 in the file, the editor of [indent], limited to 0 to 40, must not end
        // up showing 5000.
        if (p.spinBox->value() < p.spinBox->minimum() || p.spinBox->value() > p.spinBox->maximum())
            std::abort();
    }

    // The same search over other endings, the empty one included.
    const ParameterString::Values keys = searchKeys(access);
    // Latin-1 turns each byte into one character, so decoding rejects no input.
    const QString text = QString::fromLatin1(fuzzBytes(data, size));
    for (const QString &ending : { QStringLiteral(" "), QString(), QStringLiteral("\n") })
        ParameterString::readConfigText(text, ending, keys);
    ParameterString::readConfigText(parameterString, QStringLiteral("\n"), keys);
    // No event loop runs here, so posted events would pile up from one input to the next.
    QCoreApplication::sendPostedEvents();
    return 0;
}
