#include "IndentHandler.h"

#include "OrderedIniReader.h"
#include "VeskErrorMessage.h"

#include <utility>

IndentHandler::~IndentHandler()
{
    // The stored configuration is the only lasting form of the user's values.
    const QString parameterString = composeParameterString();
    if (!indenterFileName.isEmpty())
        writeIndenterConfigFile(storedConfigFilePath(), parameterString);
    delete errorDialog;
    errorDialog = nullptr;
    delete definitionReader;
    definitionReader = nullptr;
}

void IndentHandler::setParametersChangedHook(Hook hook)
{
    parametersChangedHook = hook;
}

void IndentHandler::setWindowClosedHook(Hook hook)
{
    windowClosedHook = hook;
}

void IndentHandler::handleChangedIndenterSettings()
{
    if (redrawHolds > 0) {
        changeHeldBack = true;
        return;
    }
    emit indenterSettingsChanged();
    if (parametersChangedHook)
        parametersChangedHook();
}

void IndentHandler::updateDrawing()
{
    if (!isVisible())
        return;
    if (redrawHolds > 0) {
        redrawHeldBack = true;
        return;
    }
    // A one-pixel resize forces every page to lay itself out and repaint now.
    const QRect savedGeometry = geometry();
    setGeometry(savedGeometry.adjusted(0, 0, 0, 1));
    repaint();
    setGeometry(savedGeometry);
}

IndentHandler::RedrawHold::RedrawHold(IndentHandler &window) : window(window)
{
    ++window.redrawHolds;
}

IndentHandler::RedrawHold::~RedrawHold()
{
    if (--window.redrawHolds > 0)
        return;
    if (std::exchange(window.redrawHeldBack, false))
        window.updateDrawing();
    if (std::exchange(window.changeHeldBack, false))
        window.handleChangedIndenterSettings();
}
