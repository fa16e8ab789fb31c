// VELMORA_WIDEST_VECTORS: marks a function whose loops the compiler should also build for AVX2,
// chosen at load time on processors that have it (GCC's and Clang's function multi-versioning on
// x86-64; elsewhere nothing). Only for loops that work element by element: wider vectors then
// change no result bit, as no sum is reordered and no multiply-add is fused (-ffp-contract=off).
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_WIDEST_VECTORS
#endif
