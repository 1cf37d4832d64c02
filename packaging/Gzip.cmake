# cmake -DIN=file -DOUT=file.gz -P Gzip.cmake: gzip -9n, which records no name and no time, so the
# same input packs to the same bytes.
execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "gzip ${IN}: ${failed}")
endif()
