#pragma once
// The vector instructions the halftone copy's kernels use: SSE2 wherever the compiler targets
// it, AVX2 kernels (QV_HAVE_AVX2_KERNELS) built beside the portable ones on x86-64 and chosen
// at run time when the processor has them.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_HAVE_AVX2_KERNELS 1
#endif
