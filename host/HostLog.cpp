/*
 * Defines the host's logging category, which stays silent below warnings by default.
 */
#include "HostLog.h"

Q_LOGGING_CATEGORY(lcHost, "quenfold.host", QtWarningMsg)
