# Runs TOOL [ARGS] with INPUT as standard input and OUTPUT as standard output:
#   cmake -DTOOL=scdoc -DINPUT=page.1.scd -DOUTPUT=page.1 -P Filter.cmake
foreach(var TOOL INPUT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Filter.cmake: ${var} is not set")
  endif()
endforeach()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(
  COMMAND ${TOOL} ${args}
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${OUTPUT}.tmp
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${TOOL} failed on ${INPUT}: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
