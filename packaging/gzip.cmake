# cmake -DINPUT=... -DOUTPUT=... -P gzip.cmake
# Compresses one file the way Debian wants documentation: best compression, and no name or
# time stamp in the header, so the same text always gives the same bytes.
execute_process(COMMAND gzip -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${INPUT} failed (${status})")
endif()
