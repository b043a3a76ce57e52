# One CTest entry per shipped definition, so the slow real-tool runs go in parallel.
file(GLOB shipped_definitions CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/indenters/vesk_*.ini")
foreach(definition IN LISTS shipped_definitions)
    get_filename_component(name "${definition}" NAME_WE)
    string(SUBSTRING "${name}" 5 -1 tool)
    add_test(NAME real_${tool}
        COMMAND tst_RealIndenters "golden:${tool}" "everyParameterAccepted:${tool}"
            "choicesNameTheirOption:${tool}" "windowPicture:${tool}"
            "projectConfigDecides:${tool}"
            "javaScriptMatchesNode:${tool}")
    # Black keeps a cache of formatted files, by default in the user's home;
    # Biome makes its cache folder there.
    set_tests_properties(real_${tool} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BLACK_CACHE_DIR=${CMAKE_CURRENT_BINARY_DIR}/black-cache;XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/xdg-cache"
        TIMEOUT 1200)
endforeach()
