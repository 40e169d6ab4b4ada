// SPDX-License-Identifier: MIT
// A copy into a fixed-size buffer whose length is known only at run time: built with the
// project's flags, the compiler must turn it into a checked libc call (__strcpy_chk). The
// hardening test looks for that call; the game itself may have no such copy to protect.
#include <cstring>

int main(int argc, char** argv) {
    char name[16];
    // The unbounded copy is the point: the test checks that fortification bounds it.
    // NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.strcpy)
    std::strcpy(name, argc > 1 ? argv[1] : "zovi");
    return std::strlen(name) == 0 ? 1 : 0;
}
