# Runs the driver on an empty data folder and passes only when it fails (exit 1) and names
# the failing line.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND ${DRIVER} ${ARGS} --data-dir "${DATA_DIR}" RESULT_VARIABLE status ERROR_VARIABLE err
                OUTPUT_VARIABLE out)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected the error to match '${EXPECT}', got:\n${err}")
endif()
