#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cross check (make cross): zovi-trace built for other machines by the project's own
# CMake with Debian's cross compilers (cmake/cross/), each run here by the trace tests of
# this machine's build: the golden scripts and every script case, which must give the same
# bytes as this machine's in-process run (tests/trace/trace_test_support.h).
#
# cross_check.sh SOURCE_DIR TRACE_TESTS WORK_DIR TARGET...
#   TRACE_TESTS  this machine's zovi_trace_tests
#   TARGET       i686-linux-gnu (run natively, with the cross package's loader and
#                libraries), aarch64-linux-gnu, s390x-linux-gnu (qemu-user),
#                i686-w64-mingw32 (wine, in a private prefix under WORK_DIR),
#                wasm32-emscripten (node, the web preset's build-web/tools/zovi-trace.js)
set -euo pipefail

source_dir=$(realpath "$1")
tests=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")
shift 3

wine_started=
stop_wine() {
    if [[ -n $wine_started ]]; then WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; fi
}
trap stop_wine EXIT

# The command that runs TARGET's executable here, its programs with their full paths.
emulator_for() {
    case $1 in
        i686-linux-gnu)
            echo "/usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib" ;;
        aarch64-linux-gnu) echo "$(command -v qemu-aarch64) -L /usr/aarch64-linux-gnu" ;;
        s390x-linux-gnu) echo "$(command -v qemu-s390x) -L /usr/s390x-linux-gnu" ;;
        i686-w64-mingw32) command -v wine ;;
        wasm32-emscripten) command -v node ;;
        *) return 1 ;;
    esac
}

passed=0
failed=0
for target in "$@"; do
    emulator=$(emulator_for "$target") || { echo "cross: unknown target $target" >&2; exit 2; }
    build=$work/$target
    echo "== $target"
    if [[ $target == wasm32-emscripten ]]; then
        # The web preset's own build, whose zovi-trace.js the README names.
        (cd "$source_dir" && cmake --preset web) > "$build.configure.log" ||
            { cat "$build.configure.log"; exit 1; }
        cmake --build "$source_dir/build-web" --target zovi-trace -j "$(nproc)" \
            > "$build.build.log" || { cat "$build.build.log"; exit 1; }
        executable=$source_dir/build-web/tools/zovi-trace.js
    else
        cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/cross/$target.cmake" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOVI_BUILD_QT=OFF -DBUILD_TESTING=OFF -DZOVI_WERROR=ON \
            > "$build.configure.log" || { cat "$build.configure.log"; exit 1; }
        cmake --build "$build" --target zovi-trace -j "$(nproc)" > "$build.build.log" ||
            { cat "$build.build.log"; exit 1; }
        executable=$build/tools/zovi-trace
    fi
    if [[ $target == *mingw32 ]]; then
        executable+=.exe
        # A private prefix, set up once and kept by its server for the whole run; no
        # display, no debug output, no offer to install .NET or a browser engine.
        export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        unset DISPLAY WAYLAND_DISPLAY
        wine_started=yes
        wineboot --init > "$work/wineboot.log" 2>&1
    fi
    if ZOVI_TRACE_EXECUTABLE=$executable ZOVI_TRACE_EMULATOR=$emulator "$tests" \
        > "$build.tests.log" 2>&1; then
        passed=$((passed + 1))
        echo "$target: $(grep -E '^\[  PASSED  \]' "$build.tests.log")"
    else
        failed=$((failed + 1))
        grep -E '^\[  FAILED  \]|Failure|Expected|Which is|actual' "$build.tests.log" | head -60
        echo "$target: FAILED, whole log in $build.tests.log"
    fi
done
echo "cross: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
