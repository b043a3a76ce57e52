#pragma once

#include <QLoggingCategory>

// The host's own messages: plugin loading problems (warnings) and, in batch
// mode, the selection after formatting (info, off unless enabled).
Q_DECLARE_LOGGING_CATEGORY(lcHost)
