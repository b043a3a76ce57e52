#include "ParameterWindow.h"

#include "IndentHandler.h"
#include "VeskErrorMessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPointer>

namespace {

// The application object keeps pointers to its argument count and vector for
// its whole life.
int applicationArgumentCount = 1;
char applicationName[] = "setup";
char *applicationArguments[] = { applicationName, nullptr };

// Made at attach only when the process had no application object. It is
// destroyed explicitly at the end of detach rather than by the library's static
// destructors, which some loaders run only at process exit, after Qt's own.
QApplication *ownApplication = nullptr;

IndentHandler *parameterWindow = nullptr;
// The plugin's own reports; a child of the window, so it goes with it.
QPointer<VeskErrorMessage> pluginReports;

} // namespace

void ParameterWindow::attach(Hook windowClosedHook)
{
    if (!QCoreApplication::instance())
        ownApplication = new QApplication(applicationArgumentCount, applicationArguments);
    // A host that is a Qt program brings its own application object; the window
    // is made all the same, since the commands need it. Widgets need a GUI one.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || parameterWindow)
        return;

    parameterWindow = new IndentHandler(0, nullptr, nullptr);
    parameterWindow->setWindowModality(Qt::ApplicationModal);
    parameterWindow->setWindowTitle(QStringLiteral("Quenfold"));
    parameterWindow->setWindowIcon(QIcon(QStringLiteral(":/mainWindow/icon2.png")));
    parameterWindow->setParametersChangedHook(nullptr);
    parameterWindow->setWindowClosedHook(windowClosedHook);
}

void ParameterWindow::destroyWindow()
{
    delete parameterWindow;
    parameterWindow = nullptr;
}

void ParameterWindow::releaseApplication()
{
    delete ownApplication;
    ownApplication = nullptr;
}

bool ParameterWindow::exists()
{
    return parameterWindow != nullptr;
}

bool ParameterWindow::isVisible()
{
    return parameterWindow && parameterWindow->isVisible();
}

void ParameterWindow::show()
{
    if (parameterWindow)
        parameterWindow->show();
}

void ParameterWindow::hide()
{
    if (parameterWindow)
        parameterWindow->hide();
}

void ParameterWindow::setParametersChangedHook(Hook hook)
{
    if (parameterWindow)
        parameterWindow->setParametersChangedHook(hook);
}

std::string ParameterWindow::format(std::string_view bytes)
{
    if (!parameterWindow)
        return std::string(bytes);
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QByteArray result = parameterWindow->runIndenter(text, QStringLiteral("cpp")).toLatin1();
    return std::string(result.constData(), static_cast<std::size_t>(result.size()));
}

void ParameterWindow::reportNulByte(std::size_t position)
{
    if (!parameterWindow)
        return;
    if (!pluginReports)
        pluginReports = new VeskErrorMessage(parameterWindow);
    pluginReports->showMessage(
        QCoreApplication::translate("ParameterWindow", "Text left unchanged"),
        QCoreApplication::translate("ParameterWindow",
            "The text holds a NUL byte (at byte %1), which no indenter "
            "can be given. Nothing was indented.")
            .arg(position));
}
