# Every shape gen_form writes reads back, from the binary form and from the
# text form, as exactly the text form it wrote. Run by ctest with GEN, CONVERT
# and DIR set.
set(shapes
  "mixed --lines 20000"
  "corpus --bytes 400000"
  "dense --items 400"
  "flat-collection --items 300"
  "deep-collection --items 20 --depth 60"
  "tab-orders --items 300"
  "binary-value --bytes 10007")
set(n 0)
foreach(shape IN LISTS shapes)
  set(shape_text "${shape}")
  separate_arguments(args UNIX_COMMAND "${shape}")
  math(EXPR n "${n} + 1")
  set(base "${DIR}/gen_form_check_${n}")
  execute_process(COMMAND "${GEN}" --seed 7 ${args} "${base}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gen_form ${shape_text} failed")
  endif()
  foreach(form "${base}.dfm" "${base}.txt")
    execute_process(COMMAND "${CONVERT}" --text "${form}" OUTPUT_FILE "${base}.out"
                    RESULT_VARIABLE rc)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${base}.out" "${base}.txt"
                    RESULT_VARIABLE same)
    if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
      message(FATAL_ERROR "${shape_text}: the text form of ${form} is not what gen_form wrote")
    endif()
  endforeach()
  file(REMOVE "${base}.dfm" "${base}.txt" "${base}.out")
endforeach()
