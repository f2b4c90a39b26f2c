# Fails when the program given as PROGRAM needs a Qt library.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${PROGRAM}")
endif()
if(libraries MATCHES "libQt")
  message(FATAL_ERROR "${PROGRAM} links Qt:\n${libraries}")
endif()
