# Runs the driver on an empty data folder (a first start of the game) and passes when it does.
include("${CMAKE_CURRENT_LIST_DIR}/RunDriver.cmake")
file(REMOVE_RECURSE "${DATA_DIR}")
run_driver()
