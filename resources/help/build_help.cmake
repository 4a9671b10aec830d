# Checks the help folder (check_help.cmake), then compiles lanshi.qhp into lanshi.qch and lanshi.qhcp into
# lanshi.qhc in WORK_DIR and copies both into OUTPUT_DIR. The collection keeps the path of the pages
# relative to itself, so the two files travel together. Whatever the generator says besides the runtime
# folder notice and the collection step's two progress lines fails the build: an error, or a warning such
# as a file missing from the files section or a link to a page that is not there.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DOUTPUT_DIR=... -DQHELPGENERATOR=... -P build_help.cmake

cmake_minimum_required(VERSION 3.21)

foreach(var SOURCE_DIR WORK_DIR OUTPUT_DIR QHELPGENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "build_help.cmake needs -D${var}=...")
    endif()
endforeach()

include(${SOURCE_DIR}/check_help.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR} ${OUTPUT_DIR})
file(COPY_FILE ${SOURCE_DIR}/lanshi.qhcp ${WORK_DIR}/lanshi.qhcp)

function(help_generate input output)
    execute_process(
        COMMAND ${QHELPGENERATOR} ${input} -c -s -o ${output}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    set(said "${out}\n${err}")
    # Qt's notice about an unset XDG_RUNTIME_DIR is no concern of the help, and the collection step reports
    # its two stages even when told to be silent
    string(REGEX REPLACE "QStandardPaths:[^\n]*" "" said "${said}")
    string(REGEX REPLACE "(Reading collection config file|Creating collection file)\\.\\.\\." "" said "${said}")
    string(STRIP "${said}" said)
    if(NOT result EQUAL 0 OR NOT said STREQUAL "" OR NOT EXISTS ${output})
        message(FATAL_ERROR "qhelpgenerator ${input} failed (exit ${result}):\n${said}")
    endif()
endfunction()

help_generate(${SOURCE_DIR}/lanshi.qhp ${WORK_DIR}/lanshi.qch)
help_generate(${WORK_DIR}/lanshi.qhcp ${WORK_DIR}/lanshi.qhc)

file(COPY_FILE ${WORK_DIR}/lanshi.qch ${OUTPUT_DIR}/lanshi.qch)
file(COPY_FILE ${WORK_DIR}/lanshi.qhc ${OUTPUT_DIR}/lanshi.qhc)
