/*
 * Issues vzeroupper only when the running processor reports AVX on x86-64 GCC or Clang builds;
 * elsewhere does nothing.
 */
#include "ui/wide_vector_state.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace tavo::ui {

namespace {
// The target attribute lets the AVX intrinsic compile in a non-AVX build; it runs only after the
// processor check.
__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}
} // namespace

void clearWideVectorState() {
    if (__builtin_cpu_supports("avx")) zeroUpperHalves();
}

} // namespace tavo::ui

#else

namespace tavo::ui {
void clearWideVectorState() {}
} // namespace tavo::ui

#endif
