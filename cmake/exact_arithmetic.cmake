# SPDX-License-Identifier: MIT
# The game's arithmetic is plain IEEE single and double precision on every target: each
# operation rounded once to its own type, no fused multiply-add, no value-changing
# optimisation, no flush of subnormals to zero. These options apply to every target.

# No multiply and add contracted into one operation; no fast maths when compiling, nor when
# linking, where it adds crtfastmath.o, which turns on flush-to-zero for the whole process
# (a wall set to 1e-40 would read back as 0). Given after the build's own flags, these win
# over a -ffast-math or -funsafe-math-optimizations in CXXFLAGS or LDFLAGS; a compiler
# wrapper that adds fast maths after them meets the #error in game/exact_floats.h.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_link_options(-fno-fast-math -fno-unsafe-math-optimizations)
# -Ofast has no negative form, and at the link it still brings crtfastmath.o.
foreach(flags CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE} CMAKE_EXE_LINKER_FLAGS)
    string(TOUPPER "${flags}" flags)
    if(" ${${flags}} " MATCHES " -Ofast ")
        message(FATAL_ERROR "${flags} has -Ofast, whose fast maths changes the game's results: "
                            "use -O3 instead")
    endif()
endforeach()

# 32-bit x86 without SSE2 maths computes on the x87 unit, at 80 bits until a value is
# stored, so a result is rounded late, or twice: the tie 30.5 of a deflection comes out as
# 30.500000000000007, and a paddle's bottom is compared before it is rounded to a single.
# This is Debian's i386 (its baseline, the i686, has no SSE2) and MinGW's default.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#if !(__FLT_EVAL_METHOD__ == 0)
#error "intermediate results are held beyond their type"
#endif
int main() { return 0; }
]=] ZOVI_ROUNDS_TO_TYPE)
if(NOT ZOVI_ROUNDS_TO_TYPE)
    if(WIN32)
        # Windows 8 and every later version run only on processors with SSE2, so the SSE
        # unit, which rounds every operation to its type, costs no supported machine.
        add_compile_options(-msse2 -mfpmath=sse)
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Within the baseline: -ffloat-store rounds each variable, argument and result to
        # its type as it is stored; -mpc64 makes the x87 round to double's 53 bits (set at
        # start-up by the executable's crtprec64.o), so a double result is rounded once,
        # not to 64 bits first and then to 53. Singles so computed are rounded twice, to
        # 53 bits and then to 24, which gives the single-rounded sum, as 53 >= 2*24 + 2.
        add_compile_options(-ffloat-store -mpc64)
        add_link_options(-mpc64)
    else()
        message(FATAL_ERROR
                "${CMAKE_CXX_COMPILER_ID} computes on the x87 unit here and cannot round each "
                "result to its type, which the game's arithmetic needs. Build with GCC "
                "(-ffloat-store), or add -msse2 -mfpmath=sse to CXXFLAGS where every machine "
                "the build is for has SSE2.")
    endif()
endif()
