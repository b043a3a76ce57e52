#pragma once

// The Win32 names the plugin and the host use: the real headers on Windows,
// our own layer elsewhere.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <shlwapi.h>
#include <windows.h>
#else
#include "Win32Subset.h"
#endif
