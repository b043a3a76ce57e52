# Writes the files listed in PARTS ("|"-separated) one after the other to
# OUTPUT, byte for byte. A missing part (npm could not install the bundle)
# skips the script with a warning instead of leaving a broken one behind.

string(REPLACE "|" ";" parts "${PARTS}")
foreach(part IN LISTS parts)
    if(NOT EXISTS "${part}")
        message(WARNING "${part} is missing: ${OUTPUT} is not built")
        file(REMOVE "${OUTPUT}")
        return()
    endif()
endforeach()

set(partial "${OUTPUT}.part")
file(WRITE "${partial}" "")
foreach(part IN LISTS parts)
    file(READ "${part}" content)
    file(APPEND "${partial}" "${content}")
endforeach()
file(RENAME "${partial}" "${OUTPUT}")
