# Included by the driver tests' scripts: runs the driver (DRIVER, with ARGS) on DATA_DIR with
# the further arguments given, and fails the test when it exits with anything but 0.
function(run_driver)
  execute_process(COMMAND ${DRIVER} ${ARGS} --data-dir "${DATA_DIR}" ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the driver exited with ${status} (${ARGN})")
  endif()
endfunction()
