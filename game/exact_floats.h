// SPDX-License-Identifier: MIT
// The game's results are those of IEEE single and double precision as the code writes
// them. A translation unit that computes them refuses to build where the compiler has been
// told it may change a result: fast maths folds the overflow tests away and flushes
// subnormals to zero. (The build adds -fno-fast-math; this catches a flag added after it.)
#pragma once

#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "zovi: fast maths (-ffast-math, -ffinite-math-only) changes the game's results"
#endif

// Only GCC rounds the x87 unit's results to their type (-ffloat-store, which the build adds).
#if defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#error "zovi: clang cannot round x87 results to their type: use GCC, or -msse2 -mfpmath=sse"
#endif
