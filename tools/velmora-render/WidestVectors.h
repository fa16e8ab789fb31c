// VELMORA_WIDEST_VECTORS: marks a function whose loops the compiler should also build for AVX2,
// chosen at load time on processors that have it (GCC's and Clang's function multi-versioning on
// x86-64; elsewhere nothing). Only for loops that work element by element: wider vectors then
// change no result bit, as no sum is reordered and no multiply-add is fused (-ffp-contract=off).
// Under ThreadSanitizer there is one version only: the loader runs the versions' resolver before
// the sanitizer's runtime is up, which crashes the program at its start.
#pragma once

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VELMORA_THREAD_SANITIZER)
#define VELMORA_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_WIDEST_VECTORS
#endif
