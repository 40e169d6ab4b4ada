# SPDX-License-Identifier: MIT
# The flags the project adds to the caller's: the hardening Debian builds its packages with,
# and the build's folders mapped out of the binaries. The caller's own flags (CXXFLAGS,
# CPPFLAGS and LDFLAGS at the first configure, or CMAKE_CXX_FLAGS and the linker flags in the
# cache) come first and win: each kind of hardening is added only where they chose nothing of
# that kind, so a distribution's choice, a stronger one included, is never undone.
#
#   zovi_take_cppflags()   before project(): CPPFLAGS join CXXFLAGS, as debhelper hands them
#                          over, since CMake itself ignores CPPFLAGS.
#   zovi_add_build_flags() after project(): hardening and folder maps for every target.

function(zovi_take_cppflags)
    # CMake reads CXXFLAGS once, when CMAKE_CXX_FLAGS is first cached; CPPFLAGS go in with it,
    # unless the caller already put them there.
    if(DEFINED CACHE{CMAKE_CXX_FLAGS} OR "$ENV{CPPFLAGS}" STREQUAL "")
        return()
    endif()
    string(FIND " $ENV{CXXFLAGS} " " $ENV{CPPFLAGS} " found)
    if(found EQUAL -1)
        set(ENV{CXXFLAGS} "$ENV{CXXFLAGS} $ENV{CPPFLAGS}")
    endif()
endfunction()

# zovi_predefines(VAR FLAGS): the macros the compiler predefines with FLAGS, one a line.
function(zovi_predefines var flags)
    separate_arguments(args UNIX_COMMAND "${flags}")
    if(CMAKE_CXX_COMPILER_TARGET)
        list(PREPEND args "${CMAKE_CXX_COMPILE_OPTIONS_TARGET}${CMAKE_CXX_COMPILER_TARGET}")
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${args} -dM -E -x c++ -
                    INPUT_FILE /dev/null OUTPUT_VARIABLE macros ERROR_VARIABLE error
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} rejects the flags '${flags}': ${error}")
    endif()
    set(${var} "${macros}" PARENT_SCOPE)
endfunction()

function(zovi_add_build_flags)
    # The caller's compile flags in each configuration this build can be.
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(multi_config)
        set(configs ${CMAKE_CONFIGURATION_TYPES})
    else()
        set(configs "${CMAKE_BUILD_TYPE}")
    endif()
    set(link_flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS}")

    # Position-independent code everywhere: executables are PIE, and the static libraries
    # can go into the beep module.
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)

    # The compiler's part: the stack protector and fortified libc calls. Fortify needs the
    # optimiser (glibc warns without it), so it goes only where the flags optimise; nor is
    # it added where the compiler already defines it of its own accord.
    set(fortified_configs "")
    set(protected_configs "")
    foreach(config IN LISTS configs)
        string(TOUPPER "${config}" upper)
        set(flags "${CMAKE_CXX_FLAGS}")
        if(config)
            string(APPEND flags " ${CMAKE_CXX_FLAGS_${upper}}")
        endif()
        if(NOT flags MATCHES "-f(no-)?stack-protector")
            list(APPEND protected_configs "${config}")
        endif()
        if(NOT flags MATCHES "_FORTIFY_SOURCE")
            zovi_predefines(macros "${flags}")
            if(macros MATCHES "#define __OPTIMIZE__ " AND NOT macros MATCHES "#define _FORTIFY_SOURCE ")
                list(APPEND fortified_configs "${config}")
            endif()
        endif()
    endforeach()
    # WebAssembly has neither: emscripten's C library has no stack guard to link against
    # (__stack_chk_guard) and no fortified calls, and wasm checks its memory accesses anyway.
    if(EMSCRIPTEN)
        set(protected_configs "")
        set(fortified_configs "")
    endif()
    foreach(row "protected;-fstack-protector-strong" "fortified;-D_FORTIFY_SOURCE=2")
        list(GET row 0 kind)
        list(GET row 1 option)
        if(NOT ${kind}_configs)
            continue()
        elseif(multi_config)
            list(JOIN ${kind}_configs "," chosen)
            add_compile_options("$<$<CONFIG:${chosen}>:${option}>")
        else()
            add_compile_options(${option})
        endif()
    endforeach()

    # On Windows the C library has no stack protector: GCC's libssp is linked in, and
    # everything statically, so that an executable needs no DLL of the compiler's beside it.
    if(WIN32)
        if(protected_configs)
            add_link_options(-fstack-protector-strong)
        endif()
        add_link_options(-static)
    endif()

    # The linker's part, where the linker takes -z (ELF): read-only relocations, bound at start.
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        if(NOT link_flags MATCHES "relro")
            add_link_options(-Wl,-z,relro)
        endif()
        if(NOT link_flags MATCHES "z,?(now|lazy)")
            add_link_options(-Wl,-z,now)
        endif()
    endif()

    # The binaries name no folder of the machine that built them (debug information, file
    # names in macros), so the same sources give the same bytes from any folder. Build-folder
    # names win where the build folder lies inside the source tree.
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endfunction()
