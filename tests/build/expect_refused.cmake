# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=DIR -DPROBES=TARGET;... -P expect_refused.cmake: each probe target of
# the build in DIR must fail to build, and fail with the game's own message on fast maths,
# not for some other reason.
foreach(probe IN LISTS PROBES)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(status EQUAL 0)
        message(FATAL_ERROR "${probe} built: fast maths was not refused")
    endif()
    if(NOT output MATCHES "zovi: fast maths")
        message(FATAL_ERROR "${probe} failed, but not on fast maths:\n${output}")
    endif()
    message(STATUS "${probe}: refused")
endforeach()
