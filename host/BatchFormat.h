#pragma once

struct HostCommandLine;
class HostWindow;

// quenfold-host --format: FILE into the main view, the plugin entry
// "&Indent text" triggered as a click would, the main view's bytes back into
// FILE. Returns hostExitSuccess, or hostExitUsage when FILE cannot be read or
// written, the selection lies outside it, or no plugin offers the entry.
int runBatchFormat(HostWindow &host, const HostCommandLine &commandLine);
