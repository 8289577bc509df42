# Build-time steps without a shell: a manual page from its scdoc source, and gzip -9n of a file
# (no name, no time: the same input gives the same bytes).
# cmake [-DSCDOC=scdoc -DPAGE=in.scd] -DGZIP=gzip -DIN=file -DOUT=file.gz -P Gzip.cmake
if(SCDOC)
    execute_process(COMMAND ${SCDOC} INPUT_FILE ${PAGE} OUTPUT_FILE ${IN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "scdoc ${PAGE}: ${status}")
    endif()
endif()
execute_process(COMMAND ${GZIP} -9n INPUT_FILE ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${IN}: ${status}")
endif()
