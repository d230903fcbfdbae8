// Stable merge sorts and k-least selection over arrays of 64-bit-word
// elements, driven by qsort-style comparators.
#pragma once

#include <cstdint>

using QacMsortCompare = int (*)(const void*, const void*);

// An element address and the comparator to apply to it: sorting these pairs
// orders large elements without moving them.
struct QacMSortDerefPair {
  const void* element;
  QacMsortCompare cmp;
};
int QacMSortCompareDeref(const void* a, const void* b);

// Stable sort of n elements of `bytes` bytes each.
void QacMsort(void* base, uint64_t n, uint64_t bytes, QacMsortCompare cmp);
// Stable sort of n elements of `words` 64-bit words each.
void QacMsortWords(void* base, uint64_t n, uint64_t words, QacMsortCompare cmp);
// Stable sort through address pairs, then one in-place permutation.
void QacMsortWordsDeref(void* base, uint64_t n, uint64_t words, QacMsortCompare cmp);

template <unsigned N> void QacMsortWordsT(uint64_t* base, uint64_t n, QacMsortCompare cmp);
template <unsigned N> void QacStableISortT(uint64_t* base, uint64_t n, QacMsortCompare cmp);

// Puts k least elements first (neither group ordered); `bytes` is a multiple of 8.
void QacSeparate(void* base, uint64_t n, uint64_t bytes, QacMsortCompare cmp, uint64_t k);
// The selection on N-word elements from first to last inclusive.
template <unsigned N> void QacSeparate2T(uint64_t* first, uint64_t* last, QacMsortCompare cmp, uint64_t k);
