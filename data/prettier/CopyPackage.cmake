# Replaces the folder TARGET by a copy of SOURCE. Without SOURCE (npm could
# not install it) TARGET is removed with a warning, so that no older copy is
# taken for the pinned one; the launcher then fails and says so.

file(REMOVE_RECURSE "${TARGET}")
if(NOT EXISTS "${SOURCE}/package.json")
    message(WARNING "${SOURCE} is missing: prettier is not put into ${TARGET}")
    return()
endif()
file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
