#pragma once

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The first byte from `p` on that is one of `Bytes`, or `end` when there is none. Inline, sixteen
// bytes a step where the processor has SSE2: the texts searched are mostly short, and a library call
// for each costs more than the search.
template <char... Bytes> const char* FindFirstOf(const char* p, const char* end) {
#ifdef __SSE2__
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        if (const unsigned found = unsigned(_mm_movemask_epi8(hit)))
            return p + std::countr_zero(found);
        p += 16;
    }
#endif
    while (p < end && ((*p != Bytes) && ...))
        ++p;
    return p;
}
