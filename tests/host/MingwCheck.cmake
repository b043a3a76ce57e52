# Builds the plugin's Windows-facing sources (exports, plugin INI, menus,
# editor messages) with the MinGW cross compiler against the real Windows
# headers, links them into Quenfold_NPP.dll with the module definition, and
# checks the DLL's export table. Run with cmake -DSOURCE_DIR=... -DWORK_DIR=... -P.

find_program(MINGW_CXX x86_64-w64-mingw32-g++)
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
find_program(MINGW_NM x86_64-w64-mingw32-nm)
if(NOT MINGW_CXX OR NOT MINGW_OBJDUMP OR NOT MINGW_NM)
    message("MinGW check skipped: x86_64-w64-mingw32-g++ not found "
        "(Debian package g++-mingw-w64-x86-64)")
    return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(flags -std=c++17 -Wall -Wextra -Werror
    "-I${SOURCE_DIR}/platform" "-I${SOURCE_DIR}/plugin" "-I${SOURCE_DIR}/indenter")

function(run what)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${output}")
    endif()
    set(run_output "${output}" PARENT_SCOPE)
endfunction()

run("The Win32 names against the Windows headers"
    "${MINGW_CXX}" ${flags} -fsyntax-only "${SOURCE_DIR}/tests/host/Win32HeadersCheck.cpp")

set(objects)
foreach(source
        plugin/PluginMain.cpp plugin/EditorCommands.cpp plugin/PluginState.cpp
        plugin/PluginPaths.cpp plugin/ExportGuard.cpp indenter/LineDiff.cpp indenter/ModifiedLines.cpp
        indenter/PreviewSeries.cpp
        tests/host/ParameterWindowStub.cpp)
    get_filename_component(name "${source}" NAME_WE)
    run("Compiling ${source}" "${MINGW_CXX}" ${flags} -c "${SOURCE_DIR}/${source}" -o "${name}.o")
    list(APPEND objects "${name}.o")
endforeach()

run("Looking for DllMain" "${MINGW_NM}" PluginMain.o)
if(NOT run_output MATCHES " T DllMain\n")
    message(FATAL_ERROR "PluginMain.o defines no DllMain:\n${run_output}")
endif()

run("Linking Quenfold_NPP.dll" "${MINGW_CXX}" -shared -o Quenfold_NPP.dll ${objects}
    "${SOURCE_DIR}/plugin/Quenfold_NPP.def" -lshlwapi -static-libgcc -static-libstdc++)

run("Reading the export table" "${MINGW_OBJDUMP}" -p Quenfold_NPP.dll)
if(NOT run_output MATCHES "\nName[ \t]+[0-9a-fA-F]+ Quenfold_NPP\\.dll\n")
    message(FATAL_ERROR "The export table does not name Quenfold_NPP.dll:\n${run_output}")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [A-Za-z_]+\n)+" names "${run_output}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_]+" exported "${names}")
list(TRANSFORM exported REPLACE "^\t\\[ *[0-9]+\\] " "")
list(SORT exported)
set(expected beNotified getFuncsArray getName isUnicode messageProc setInfo)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "Exports are \"${exported}\", expected \"${expected}\"")
endif()
message("Quenfold_NPP.dll exports exactly: ${exported}")
