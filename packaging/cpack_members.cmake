# SPDX-License-Identifier: MIT
# Run by cpack after it made a package (CPACK_POST_BUILD_SCRIPTS). CPack gives each member of
# a .deb's ar archive the mode its file was written with, so the umask's; Debian's own tools
# write 0644, and so the package's bytes do not depend on the umask. Each member has a header
# of 60 characters, its mode at 40 (8 characters) and its size at 48 (10), then its data,
# padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    set(header 8)
    while(header LESS size)
        math(EXPR mode "${header} + 40")
        math(EXPR size_field "${header} + 48")
        file(READ ${package} member_size OFFSET ${size_field} LIMIT 10)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package} is not an ar archive as cpack writes it")
        endif()
        execute_process(COMMAND sh -c "printf '%-8s' 100644 |
                                       dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none"
                                sh ${package} ${mode}
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "could not set the mode of a member of ${package}")
        endif()
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
