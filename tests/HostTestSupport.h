#pragma once

#include "HostWindow.h"

#include <QString>

#include <memory>

namespace HostTestSupport {

// The host with the plugins of the test build loaded, answering its own
// questions: unsaved changes are discarded and warnings go unseen.
inline std::unique_ptr<HostWindow> quietHost(const QString &pluginConfigDirectory)
{
    HostOptions options;
    options.pluginsDirectory = QStringLiteral(QUENFOLD_DIST_DIR "/plugins");
    options.pluginConfigDirectory = pluginConfigDirectory;
    auto host = std::make_unique<HostWindow>(options);
    host->prompts.unsavedChanges
        = [](QWidget *, const QString &) { return HostPrompts::UnsavedChoice::Discard; };
    host->prompts.warning = [](QWidget *, const QString &, const QString &) {};
    host->loadPlugins();
    return host;
}

} // namespace HostTestSupport
