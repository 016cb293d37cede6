# Runs the driver on an empty data folder (a first start of the game) and passes when it does.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND ${DRIVER} ${ARGS} --data-dir "${DATA_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the driver exited with ${status}")
endif()
