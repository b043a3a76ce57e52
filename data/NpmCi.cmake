# Runs npm ci for the pinned packages of SOURCE_DIR in NPM_DIR and touches STAMP on
# success. A failed install (no registry, no cached package) only warns, so
# that an offline build of the plugin still succeeds; with no stamp written
# the install is tried again on the next build.

file(MAKE_DIRECTORY "${NPM_DIR}")
file(COPY "${SOURCE_DIR}/package.json" "${SOURCE_DIR}/package-lock.json" DESTINATION "${NPM_DIR}")
file(REMOVE "${STAMP}")

# No lifecycle scripts, no audit or funding requests; the cache is used
# before the registry.
execute_process(
    COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
    WORKING_DIRECTORY "${NPM_DIR}"
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    # An older bundle left behind must not be wrapped as if it were current.
    file(REMOVE_RECURSE "${NPM_DIR}/node_modules")
    message(WARNING "npm ci failed (${result}) for ${SOURCE_DIR}: what its packages make is not built")
    return()
endif()
file(TOUCH "${STAMP}")
