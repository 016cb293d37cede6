# Runs two scripts one after the other on the same data folder, which starts empty: what the
# first leaves behind must be there for the second, as after closing and starting the game.
#   DRIVER, ARGS, DATA_DIR   as RunFresh.cmake
#   FIRST, SECOND            the two scripts
include("${CMAKE_CURRENT_LIST_DIR}/RunDriver.cmake")
file(REMOVE_RECURSE "${DATA_DIR}")
run_driver(--script "${FIRST}")
run_driver(--script "${SECOND}")
