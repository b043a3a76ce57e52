// For the MinGW check only: the Qt side of the plugin, reduced to nothing, so
// that the Windows-facing sources link into a DLL without a Windows Qt.

#include "ParameterWindow.h"

// A member that the Windows-facing sources call needs a body here as well, or the DLL does not
// link.
void ParameterWindow::attach(Hook) { }
void ParameterWindow::setHostWindow(void *) { }
void ParameterWindow::destroyWindow() { }
void ParameterWindow::releaseApplication() { }
bool ParameterWindow::exists()
{
    // No window is created, so this, isVisible and isInFront agree on false whatever show was
    // told.
    return false;
}
bool ParameterWindow::isVisible()
{
    return false;
}
bool ParameterWindow::isInFront()
{
    return false;
}
void ParameterWindow::show() { }
void ParameterWindow::hide() { }
void ParameterWindow::setParametersChangedHook(Hook) { }
void ParameterWindow::setDarkMode(const NppDarkModeColors *) { }
std::optional<std::string> ParameterWindow::format(std::string bytes, int, const std::wstring &)
{
    // The caller gets its own bytes back as a present result, not nullopt.
    return bytes;
}
ParameterWindow::Attempt ParameterWindow::tryFormat(std::string, int, const std::wstring &)
{
    // A value-initialised Attempt, whose meaning rests on the defaults in the header.
    return {};
}
bool ParameterWindow::isRunning()
{
    // Nothing is started, so there is no run for cancelRun to stop.
    return false;
}
void ParameterWindow::cancelRun() { }
void ParameterWindow::noteRunRefused() { }
void ParameterWindow::noteResultDropped() { }
void ParameterWindow::setFormatOnSave(bool) { }
bool ParameterWindow::formatOnSave()
{
    // setFormatOnSave drops its argument, so this stays false even after a call with true.
    return false;
}
std::optional<std::string> ParameterWindow::formatBeforeSave(std::string, int, const std::wstring &)
{
    // Unlike format, this answers with no text at all.
    return std::nullopt;
}
void ParameterWindow::reportNulByte(std::size_t) { }
void ParameterWindow::reportSelectionNotSingle() { }
void ParameterWindow::reportReadOnly() { }
void ParameterWindow::reportFailure(const char *, const char *) { }
void ParameterWindow::showStartReports() { }
std::string ParameterWindow::fittedToSelection(std::string result, std::string_view, int)
{
    return result;
}
void ParameterWindow::setStoredGeometry(const WindowGeometry &) { }
void ParameterWindow::setJavaScriptNodeAllowed(bool) { }
ParameterWindow::WindowGeometry ParameterWindow::lastGeometry()
{
    // setStoredGeometry keeps nothing, so the defaults come back.
    return {};
}
void ParameterWindow::setDefaultTimeLimit(int, const WCHAR *) { }
