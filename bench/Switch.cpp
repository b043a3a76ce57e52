// switch_ms_<n>, switch_floor_ratio_<n>: setIndenter to a large definition,
// against building the same widgets in a bare loop (the floor);
// switch_ms_black, switch_ms_black_again: setIndenter to the shipped Black
// definition, its program not yet probed in this process, and once it was.

#include "BenchSupport.h"

#include "IndentHandler.h"
#include "OrderedIniReader.h"
#include "ParameterDefinitions.h"
#include "ParameterEditors.h"
#include "ProbeCache.h"
#include "TestSupport.h"

#include <QIcon>
#include <QToolBox>
#include <QVBoxLayout>

#include <limits>

using namespace Bench;

namespace {

// What the widgets of one definition are made from, read before any timing.
struct FloorDefinition {
    QStringList categories;
    QList<ParameterDefinition> parameters;
};

// Turns a definition file into plain data, so that reading and parsing it stay out of the floor's
// time.
FloorDefinition floorDefinitionOf(const QString &path)
{
    const OrderedIniReader reader(path);
    FloorDefinition definition;
    const QString categories = reader.value(QStringLiteral("header/categories")).toString();
    // There is at least one category in either case, which addEditor relies on. Empty parts are
    // kept so that positions hold: "A||B" gives three pages and B stays at index 2.
    definition.categories = categories.isEmpty()
        ? QStringList { QStringLiteral("General") }
        : categories.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    definition.parameters
        = ParameterDefinitions::read(reader, std::numeric_limits<qsizetype>::max()).parameters;
    return definition;
}

// The floor: a window with a tool box that gets the same pages and editors,
// made by the parameter window's own builder, and nothing else.
class FloorWindow {
public:
    // The window owns the layout and the tool box as their Qt parent, so there is no destructor to
    // write.
    FloorWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        toolBox = new QToolBox(&window);
        layout->addWidget(toolBox);
    }

    QWidget &widget() { return window; }

    // Replaces all pages with those of the definition. It can be called again and again on the
    // same window, as a switch of indenters would do.
    void build(const FloorDefinition &definition)
    {
        // Removing an item from a QToolBox does not delete its page, so the pages are deleted
        // separately below.
        while (toolBox->count() > 0)
            toolBox->removeItem(0);
        qDeleteAll(pages);
        pages.clear();
        // Each layout was deleted together with its page; only the stale pointers are left to
        // drop.
        layouts.clear();

        // Pages and layouts are appended in step, so one category index finds both.
        for (const QString &category : definition.categories) {
            auto *page = new QWidget();
            page->setObjectName(category);
            page->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
            auto *layout = new QVBoxLayout(page);
            layout->setSpacing(6);
            layout->setContentsMargins(9, 9, 9, 9);
            pages.append(page);
            layouts.append(layout);
            toolBox->addItem(page, QIcon(), category);
        }
        for (const ParameterDefinition &p : definition.parameters)
            addEditor(p);
        // The stretch has to follow the editors: it takes the spare height below them and keeps
        // the rows at the top of the page.
        for (QVBoxLayout *layout : std::as_const(layouts))
            layout->addStretch();
    }

private:
    // The window's own rows, without their connections to the window.
    void addEditor(const ParameterDefinition &p)
    {
        // An index out of range goes to the nearest page: with three pages, 5 becomes 2 and -1
        // becomes 0.
        const int category = qBound(0, p.category, int(pages.size()) - 1);
        (void)makeParameterEditor(p, { pages.at(category), layouts.at(category) });
    }

    QWidget window;
    QToolBox *toolBox = nullptr;
    QList<QWidget *> pages;
    QList<QVBoxLayout *> layouts;
};

// A definition to switch to. The key ends both of its figure names, and the file name finds it in
// the handler's list.
struct Target {
    QString figureKey;
    QString fileName;
    int pairs;
};

} // namespace

// Times the handler and the floor window on the same definitions, each starting from the same
// small one, then times Black with and without an emptied probe cache.
void runSwitch()
{
    const QList<Target> targets { { QStringLiteral("100"), QStringLiteral("vesk_p100.ini"), 11 },
        { QStringLiteral("300"), QStringLiteral("vesk_p300.ini"), 9 },
        { QStringLiteral("700"), QStringLiteral("vesk_p700.ini"), 9 },
        { QStringLiteral("uncrustify"), QStringLiteral("vesk_uncrustify.ini"), 9 } };
    QStringList figures;
    for (const Target &target : targets)
        figures << QStringLiteral("switch_ms_") + target.figureKey
                << QStringLiteral("switch_floor_ratio_") + target.figureKey;
    const QString blackFirst = QStringLiteral("switch_ms_black");
    const QString blackAgain = QStringLiteral("switch_ms_black_again");
    figures << blackFirst << blackAgain;
    if (wantedOf(figures).isEmpty())
        return;

    TestTree tree;
    // The switch away from the small one is the same for every target.
    tree.addIndenterFile(
        QStringLiteral("vesk_a_small.ini"), syntheticDefinition(4, QStringLiteral("synthetic_4")));
    tree.addIndenterFile(
        QStringLiteral("synthetic_4"), QByteArrayLiteral("#!/bin/sh\nexec cat \"$@\"\n"), true);
    // For 300 this writes vesk_p300.ini and its program synthetic_300; the file names must match
    // those in the targets above.
    for (int n : { 100, 300, 700 }) {
        const QString program = QStringLiteral("synthetic_%1").arg(n);
        tree.addIndenterFile(
            QStringLiteral("vesk_p%1.ini").arg(n), syntheticDefinition(n, program));
        tree.addIndenterFile(program, QByteArrayLiteral("#!/bin/sh\nexec cat \"$@\"\n"), true);
    }
    tree.addIndenterFile(QStringLiteral("vesk_uncrustify.ini"),
        readFile(shippedDefinition(QStringLiteral("uncrustify"))));
    tree.addIndenterFile(
        QStringLiteral("vesk_black.ini"), readFile(shippedDefinition(QStringLiteral("black"))));

    // Constructed only now that the definitions are in the tree, since their names are asked of it
    // below.
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    // Switching is something the user does in the shown window.
    handler.resize(420, 700);
    handler.show();
    // Shown at the same size as the handler, so that layout work for a visible window falls on
    // both sides.
    FloorWindow floor;
    floor.widget().resize(420, 700);
    floor.widget().show();
    // Lets the work of showing both windows finish before anything is timed.
    settle();

    const QStringList files = access.definitionFileNames();
    // setIndenter takes a position in the handler's own list, so each definition is looked up by
    // name rather than by the order it was added.
    const int smallIndex = int(files.indexOf(QStringLiteral("vesk_a_small.ini")));
    const FloorDefinition smallFloor
        = floorDefinitionOf(tree.indentersDir() + QStringLiteral("/vesk_a_small.ini"));

    for (const Target &target : targets) {
        const QString msName = QStringLiteral("switch_ms_") + target.figureKey;
        const QString ratioName = QStringLiteral("switch_floor_ratio_") + target.figureKey;
        // Both figures come from the same runs, so wanting either one is enough to make them.
        if (!wanted(msName) && !wanted(ratioName))
            continue;
        const int index = int(files.indexOf(target.fileName));
        const FloorDefinition targetFloor
            = floorDefinitionOf(tree.indentersDir() + QLatin1Char('/') + target.fileName);

        // Leaving a large definition is a cost of its own: a note.
        QList<double> leaving;
        // Times two switches but returns only the one to the target; the way back to the small
        // definition is collected in the list above.
        const auto viaHandler = [&] {
            leaving.append(elapsedMs([&] {
                access.setIndenter(smallIndex);
                settle();
            }));
            // Settling inside the timed part counts the work that setIndenter leaves to the event
            // loop.
            return elapsedMs([&] {
                access.setIndenter(index);
                settle();
            });
        };
        // Goes back to the small definition untimed, so that the timed build clears away the same
        // few widgets as the handler's switch does.
        const auto viaFloor = [&] {
            floor.build(smallFloor);
            settle();
            return elapsedMs([&] {
                floor.build(targetFloor);
                settle();
            });
        };
        const Paired paired = alternate(target.pairs, viaHandler, viaFloor);
        // The handler still shows the target, as its timed run ends there. A different number of
        // editors would mean that the ratio compares unequal work.
        const qsizetype editors = access.booleanParameters().size()
            + access.numericParameters().size() + access.stringParameters().size()
            + access.multipleParameters().size();
        if (editors != targetFloor.parameters.size())
            note(QStringLiteral("%1: the window built %2 editors, the floor %3")
                     .arg(msName)
                     .arg(editors)
                     .arg(targetFloor.parameters.size()));
        if (wanted(msName))
            printFigure(msName, paired.medianA);
        if (wanted(ratioName))
            printFigure(ratioName, paired.ratio);
        // The first switch away started from the small one itself.
        leaving.removeFirst();
        note(QStringLiteral("switch to %1 (%2 editors): floor %3 ms; switch from it to the small "
                            "one: %4 ms (medians)")
                 .arg(target.figureKey)
                 .arg(editors)
                 .arg(paired.medianB, 0, 'f', 3)
                 .arg(median(leaving), 0, 'f', 3));
    }

    if (wantedOf({ blackFirst, blackAgain }).isEmpty())
        return;
    if (findProgram(QStringLiteral("black")).isEmpty()) {
        skipAll(wantedOf({ blackFirst, blackAgain }), QStringLiteral("black is not installed"));
        return;
    }
    const int blackIndex = int(files.indexOf(QStringLiteral("vesk_black.ini")));
    // Returns the time of a switch from the small definition to Black. The cache is cleared after
    // the switch away and before the clock starts, so the clearing itself is not timed; otherwise
    // an earlier probe can be reused.
    const auto toBlack = [&](bool probedBefore) {
        access.setIndenter(smallIndex);
        settle();
        if (!probedBefore)
            ProbeCache::forProcess().clear();
        return elapsedMs([&] {
            access.setIndenter(blackIndex);
            settle();
        });
    };
    // Here the two sides are the same switch without and with an earlier probe, and each median is
    // a figure of its own.
    const Paired black = alternate(
        9, [&] { return toBlack(false); }, [&] { return toBlack(true); });
    if (wanted(blackFirst))
        printFigure(blackFirst, black.medianA);
    if (wanted(blackAgain))
        printFigure(blackAgain, black.medianB);
}
