# SPDX-License-Identifier: MIT
# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE): stops it with a
# clear word, before any package is written, where the package could not be whole; and sets
# the times the package's files carry.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# Debian requires a maintainer, by name and mail address, in the package and in its
# changelog: whoever makes the package, which its Maintainer field names.
if(CPACK_PACKAGE_CONTACT STREQUAL "")
    message(FATAL_ERROR "The Debian package needs its maintainer's name and mail address: "
                        "configure with -DZOVI_MAINTAINER_NAME=<your name> "
                        "-DZOVI_MAINTAINER_EMAIL=<your address> and build again.")
endif()

# The package's Depends come from dpkg-shlibdeps, which reads the binaries that file finds;
# without either, cpack would write a package that depends on nothing and cannot start.
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(missing_tools "")
    set(missing_packages "")
    foreach(row "dpkg-shlibdeps;dpkg-dev" "file;file")
        list(GET row 0 tool)
        list(GET row 1 package)
        find_program(found ${tool} NO_CACHE)
        if(NOT found)
            list(APPEND missing_tools ${tool})
            list(APPEND missing_packages ${package})
        endif()
        unset(found)
    endforeach()
    if(missing_tools)
        list(JOIN missing_tools " and " tools)
        list(JOIN missing_packages " " packages)
        message(FATAL_ERROR "The Debian package's dependencies cannot be found without ${tools}: "
                            "sudo apt-get install ${packages}, then run cpack again.")
    endif()
endif()

# Every file in the package carries one time: SOURCE_DATE_EPOCH where the caller gives it
# (dpkg-buildpackage does), else the last commit's, which make dist gives the release's files,
# so that an unpacked release, which has no git, reads it from them.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(stamp "")
    find_program(git git NO_CACHE)
    if(git)
        execute_process(COMMAND ${git} -C ${CPACK_ZOVI_SOURCE_DIR} rev-parse --show-toplevel
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        file(REAL_PATH "${CPACK_ZOVI_SOURCE_DIR}" source)
        if(top STREQUAL source)
            execute_process(COMMAND ${git} -C ${source} log -1 --format=%ct
                            OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(stamp STREQUAL "")
        file(TIMESTAMP ${CPACK_ZOVI_SOURCE_DIR}/CMakeLists.txt stamp "%s" UTC)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${stamp})
endif()
