# Runs the driver on a data folder that holds only the save file SAVE, as a game left at that
# point and started again.
#   DRIVER, ARGS, DATA_DIR   as RunFresh.cmake
#   SAVE                     the save file to start from
include("${CMAKE_CURRENT_LIST_DIR}/RunDriver.cmake")
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
file(COPY_FILE "${SAVE}" "${DATA_DIR}/SaveData.json")
run_driver()
