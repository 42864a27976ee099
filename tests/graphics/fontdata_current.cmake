# Runs the stroke-font generator into the build tree and compares its output
# with the committed tables.
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/strokefont.py ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/strokefont.py failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SOURCE}/graphics/kernel/fontdata.cpp
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "graphics/kernel/fontdata.cpp differs from what tools/strokefont.py makes: run it again")
endif()
