# Replaces the folder TARGET by a copy of the node_modules folder SOURCE.
# Without SOURCE (npm could not install it) TARGET is removed with a warning,
# so that no older copy is taken for the pinned one; the launcher then fails
# and says so.

file(REMOVE_RECURSE "${TARGET}")
if(NOT IS_DIRECTORY "${SOURCE}")
    message(WARNING "${SOURCE} is missing: nothing is put into ${TARGET}")
    return()
endif()
file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
