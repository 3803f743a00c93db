#pragma once

// Whether the canvas's SSE2 and AVX2 row kernels are built: on x86 with a
// compiler that can target them per function. Elsewhere only the scalar
// kernels exist; every kernel gives the same pixels.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MARROWVANE_X86_KERNELS 1
#else
#define MARROWVANE_X86_KERNELS 0
#endif
