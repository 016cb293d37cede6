# Runs the driver twice on the same empty data folder and fails unless both runs leave the
# same bytes: the save file, the settings file and the log. The game keeps its time in one
# clock advanced by the frames it is given, so nothing may differ between two runs.
#   DRIVER, ARGS, DATA_DIR   as RunDriver.cmake
#   SCRIPT                   the script both runs play
include("${CMAKE_CURRENT_LIST_DIR}/RunDriver.cmake")
set(outputs SaveData.json settings.json log.txt)
foreach(run first second)
  file(REMOVE_RECURSE "${DATA_DIR}")
  file(MAKE_DIRECTORY "${DATA_DIR}")
  run_driver(--script "${SCRIPT}" --log "${DATA_DIR}/log.txt")
  foreach(name ${outputs})
    if(NOT EXISTS "${DATA_DIR}/${name}")
      message(FATAL_ERROR "the ${run} run left no ${name} in ${DATA_DIR}")
    endif()
    file(READ "${DATA_DIR}/${name}" ${run}_${name} HEX)
  endforeach()
endforeach()
foreach(name ${outputs})
  if(NOT first_${name} STREQUAL second_${name})
    message(FATAL_ERROR "two runs of ${SCRIPT} left different ${name} files")
  endif()
endforeach()
