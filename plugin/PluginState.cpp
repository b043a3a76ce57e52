/*
 * Gives callers one shared state object, created on first call.
 */
#include "PluginState.h"

PluginState &pluginState()
{
    static PluginState state;
    return state;
}
