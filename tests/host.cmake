# Tests of the Win32 layer, the plugin and the editor host (included by
# tests/CMakeLists.txt, after the tst_* executables exist).

set(quenfold_plugin_file "$<TARGET_FILE:Quenfold_NPP>")

# A library for the loader tests: its DllMain notes what the loader told it.
add_library(quenfold_loader_probe MODULE host/LoaderProbeLibrary.cpp)
target_include_directories(quenfold_loader_probe PRIVATE "${PROJECT_SOURCE_DIR}/platform")
target_link_libraries(quenfold_loader_probe PRIVATE quenfold_build_flags)

target_link_libraries(tst_PluginWin32Layer PRIVATE quenfold_win32)
target_compile_definitions(tst_PluginWin32Layer PRIVATE
    QUENFOLD_LOADER_PROBE="$<TARGET_FILE:quenfold_loader_probe>")
add_dependencies(tst_PluginWin32Layer quenfold_loader_probe)

# Tests that load the plugin into their own process: the plugin resolves its
# directories from the executable's, so each of them runs from a folder of its own.
function(quenfold_plugin_process_test name)
    target_sources(${name} PRIVATE PluginTestSupport.h PluginTestSupport.cpp)
    target_link_libraries(${name} PRIVATE quenfold_win32)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/platform")
    target_compile_definitions(${name} PRIVATE QUENFOLD_PLUGIN_FILE="${quenfold_plugin_file}")
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "$<1:${CMAKE_CURRENT_BINARY_DIR}/apps/${name}>")
    add_dependencies(${name} Quenfold_NPP)
endfunction()
quenfold_plugin_process_test(tst_PluginCommands)

# A program without Qt that loads the plugin, so that the plugin has to make
# its own application object.
add_executable(quenfold_attach_probe host/PluginAttachProbe.cpp)
target_link_libraries(quenfold_attach_probe PRIVATE quenfold_win32 ${CMAKE_DL_LIBS} quenfold_build_flags)
target_sources(tst_PluginAttach PRIVATE PluginTestSupport.h PluginTestSupport.cpp)
target_compile_definitions(tst_PluginAttach PRIVATE
    QUENFOLD_PLUGIN_FILE="${quenfold_plugin_file}"
    QUENFOLD_ATTACH_PROBE="$<TARGET_FILE:quenfold_attach_probe>")
add_dependencies(tst_PluginAttach quenfold_attach_probe Quenfold_NPP)

# The host's pure parts build without QScintilla.
target_sources(tst_HostCommandLine PRIVATE
    "${PROJECT_SOURCE_DIR}/host/HostCommandLine.cpp" "${PROJECT_SOURCE_DIR}/host/ShortcutKeys.cpp")
target_include_directories(tst_HostCommandLine PRIVATE
    "${PROJECT_SOURCE_DIR}/host" "${PROJECT_SOURCE_DIR}/platform")

# Without the host (QUENFOLD_BUILD_HOST=OFF) these two skip.
target_sources(tst_HostFormat PRIVATE PluginTestSupport.h PluginTestSupport.cpp)
if(TARGET quenfold-host)
    target_link_libraries(tst_HostWindow PRIVATE quenfold_host_lib)
    target_compile_definitions(tst_HostWindow PRIVATE QUENFOLD_HAVE_HOST=1)
    target_link_libraries(tst_HostDocuments PRIVATE quenfold_host_lib)
    target_compile_definitions(tst_HostDocuments PRIVATE QUENFOLD_HAVE_HOST=1)
    target_compile_definitions(tst_HostFormat PRIVATE QUENFOLD_HAVE_HOST=1)
    add_dependencies(tst_HostFormat quenfold-host)
    target_link_libraries(tst_HostRun PRIVATE quenfold_host_lib)
    target_compile_definitions(tst_HostRun PRIVATE QUENFOLD_HAVE_HOST=1)
    target_link_libraries(tst_HostPreview PRIVATE quenfold_host_lib)
    target_compile_definitions(tst_HostPreview PRIVATE QUENFOLD_HAVE_HOST=1)
endif()
quenfold_plugin_process_test(tst_HostWindow)
quenfold_plugin_process_test(tst_HostDocuments)
quenfold_plugin_process_test(tst_HostRun)
quenfold_plugin_process_test(tst_HostPreview)

# The plugin's Windows-facing sources against the real Windows headers, built
# into a DLL whose exports are checked. Skipped without the MinGW cross compiler.
add_test(NAME plugin_mingw_check
    COMMAND "${CMAKE_COMMAND}"
        "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/mingw_check"
        -P "${CMAKE_CURRENT_SOURCE_DIR}/host/MingwCheck.cmake")
set_tests_properties(plugin_mingw_check PROPERTIES
    SKIP_REGULAR_EXPRESSION "MinGW check skipped"
    TIMEOUT 300)
