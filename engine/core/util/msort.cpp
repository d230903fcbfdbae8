#include "engine/core/util/msort.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/base/exception.h"

namespace {

// Element width: fixed at compile time for the specialised variants, given at
// run time for the general selection path.
template <unsigned N> struct FixedWidth {
  static constexpr uint64_t words() { return N; }
};
struct RuntimeWidth {
  uint64_t w;
  uint64_t words() const { return w; }
};

template <class W> inline void copyElement(const W& width, uint64_t* to, const uint64_t* from) {
  std::memcpy(to, from, width.words() * sizeof(uint64_t));
}

void* allocOrThrow(uint64_t count, uint64_t size) {
  if (count != 0 && size > UINT64_MAX / count) QacThrowExceptionNoMoreMemory();
  void* p = std::malloc(count * size == 0 ? 1 : count * size);
  if (!p) QacThrowExceptionNoMoreMemory();
  return p;
}

// Owns a malloc'd block for the length of a sort, so a throwing comparator
// cannot leak it.
struct ScratchBlock {
  void* p;
  ScratchBlock(uint64_t count, uint64_t size) : p(allocOrThrow(count, size)) {}
  ~ScratchBlock() { std::free(p); }
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;
};

// Insertion sort: the element scans backwards to the first earlier element it
// is not less than, so equal elements keep their order.
template <class W>
void insertionSort(const W& width, uint64_t* base, uint64_t n, QacMsortCompare cmp) {
  const uint64_t w = width.words();
  uint64_t tmp[W::words()];
  for (uint64_t i = 1; i < n; ++i) {
    uint64_t* x = base + i * w;
    uint64_t j = i;
    while (j > 0 && cmp(x, base + (j - 1) * w) < 0) --j;
    if (j == i) continue;
    copyElement(width, tmp, x);
    std::memmove(base + (j + 1) * w, base + j * w, (i - j) * w * sizeof(uint64_t));
    copyElement(width, base + j * w, tmp);
  }
}

template <class W>
void mergeRuns(const W& width, const uint64_t* src, uint64_t* dst, uint64_t lo, uint64_t mid, uint64_t hi,
               QacMsortCompare cmp) {
  const uint64_t w = width.words();
  uint64_t a = lo, b = mid, out = lo;
  while (a < mid && b < hi) {
    if (cmp(src + b * w, src + a * w) < 0) {
      copyElement(width, dst + out * w, src + b * w);
      ++b;
    } else {
      copyElement(width, dst + out * w, src + a * w);
      ++a;
    }
    ++out;
  }
  if (a < mid) std::memcpy(dst + out * w, src + a * w, (mid - a) * w * sizeof(uint64_t));
  else if (b < hi) std::memcpy(dst + out * w, src + b * w, (hi - b) * w * sizeof(uint64_t));
}

template <class W> void mergeSort(const W& width, uint64_t* base, uint64_t n, QacMsortCompare cmp) {
  if (n <= 1) return;
  if (n <= 8) {
    insertionSort(width, base, n, cmp);
    return;
  }
  const uint64_t w = width.words();
  uint64_t needed = (n + 7) / 8;
  uint64_t blocks = 2;
  unsigned passes = 1;
  while (blocks < needed) {
    blocks *= 2;
    ++passes;
  }
  ScratchBlock table(blocks + 1, sizeof(uint64_t));
  uint64_t* pos = static_cast<uint64_t*>(table.p);
  const double c = double(n) / double(blocks);
  for (uint64_t k = 0; k < blocks; ++k) pos[k] = uint64_t(std::fma(c, double(k), 0.5));
  pos[blocks] = n;
  for (uint64_t k = 0; k < blocks; ++k) insertionSort(width, base + pos[k] * w, pos[k + 1] - pos[k], cmp);

  ScratchBlock scratch(n, w * sizeof(uint64_t));
  uint64_t* src = base;
  uint64_t* dst = static_cast<uint64_t*>(scratch.p);
  for (unsigned p = 0; p < passes; ++p) {
    const uint64_t run = uint64_t(1) << p;
    for (uint64_t k = 0; k < blocks; k += 2 * run)
      mergeRuns(width, src, dst, pos[k], pos[k + run], pos[k + 2 * run], cmp);
    uint64_t* t = src;
    src = dst;
    dst = t;
  }
  if (passes % 2 == 1) std::memcpy(base, scratch.p, n * w * sizeof(uint64_t));
}

template <class W>
void separate(const W& width, uint64_t* base, int64_t first, int64_t last, QacMsortCompare cmp, uint64_t k) {
  const uint64_t w = width.words();
  auto at = [&](int64_t i) { return base + uint64_t(i) * w; };
  auto swapElements = [&](int64_t a, int64_t b) {
    uint64_t* x = at(a);
    uint64_t* y = at(b);
    for (uint64_t t = 0; t < w; ++t) {
      uint64_t v = x[t];
      x[t] = y[t];
      y[t] = v;
    }
  };
  for (;;) {
    int64_t pivot = first + (last - first + 1) / 2;
    int64_t i = first, j = last;
    while (i <= j) {
      while (i < last && cmp(at(i), at(pivot)) < 0) ++i;
      while (first < j && cmp(at(pivot), at(j)) < 0) --j;
      if (j < i) break;
      if (i != j) swapElements(i, j);
      if (pivot == i) pivot = j;
      else if (pivot == j) pivot = i;
      ++i;
      --j;
    }
    if (int64_t(k) < j - first + 1) {
      last = j;
      continue;
    }
    uint64_t h = uint64_t(i - first);
    if (h >= k) return;
    k -= h;
    first = i;
  }
}

template <unsigned N> void sortFixed(uint64_t* base, uint64_t n, QacMsortCompare cmp) {
  QacMsortWordsT<N>(base, n, cmp);
}

template <unsigned N> void separateFixed(uint64_t* base, uint64_t n, QacMsortCompare cmp, uint64_t k) {
  QacSeparate2T<N>(base, base + (n - 1) * N, cmp, k);
}

}  // namespace

int QacMSortCompareDeref(const void* a, const void* b) {
  const QacMSortDerefPair* pa = static_cast<const QacMSortDerefPair*>(a);
  const QacMSortDerefPair* pb = static_cast<const QacMSortDerefPair*>(b);
  return pa->cmp(pa->element, pb->element);
}

template <unsigned N> void QacMsortWordsT(uint64_t* base, uint64_t n, QacMsortCompare cmp) {
  mergeSort(FixedWidth<N>(), base, n, cmp);
}

template <unsigned N> void QacStableISortT(uint64_t* base, uint64_t n, QacMsortCompare cmp) {
  insertionSort(FixedWidth<N>(), base, n, cmp);
}

template <unsigned N> void QacSeparate2T(uint64_t* first, uint64_t* last, QacMsortCompare cmp, uint64_t k) {
  separate(FixedWidth<N>(), first, 0, int64_t((last - first) / N), cmp, k);
}

template void QacMsortWordsT<1>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<2>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<3>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<4>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<5>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<6>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<7>(uint64_t*, uint64_t, QacMsortCompare);
template void QacMsortWordsT<8>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<2>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<3>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<4>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<5>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<6>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<7>(uint64_t*, uint64_t, QacMsortCompare);
template void QacStableISortT<8>(uint64_t*, uint64_t, QacMsortCompare);

void QacMsortWordsDeref(void* base, uint64_t n, uint64_t words, QacMsortCompare cmp) {
  if (n <= 1) return;
  uint64_t* elements = static_cast<uint64_t*>(base);
  ScratchBlock pairBlock(n, sizeof(QacMSortDerefPair));
  QacMSortDerefPair* pairs = static_cast<QacMSortDerefPair*>(pairBlock.p);
  for (uint64_t i = 0; i < n; ++i) pairs[i] = QacMSortDerefPair{elements + i * words, cmp};
  static_assert(sizeof(QacMSortDerefPair) == 2 * sizeof(uint64_t));
  QacMsortWordsT<2>(static_cast<uint64_t*>(pairBlock.p), n, QacMSortCompareDeref);

  // Position i takes the element pair i names; follow each cycle once.
  ScratchBlock buffer(words, sizeof(uint64_t));
  uint64_t* tmp = static_cast<uint64_t*>(buffer.p);
  const uint64_t bytes = words * sizeof(uint64_t);
  auto indexOf = [&](uint64_t i) {
    return uint64_t(static_cast<const uint64_t*>(pairs[i].element) - elements) / words;
  };
  for (uint64_t i = 0; i < n; ++i) {
    if (pairs[i].cmp == nullptr) continue;
    std::memcpy(tmp, elements + i * words, bytes);
    uint64_t d = i;
    uint64_t c = indexOf(i);
    pairs[i].cmp = nullptr;
    while (c != i) {
      std::memcpy(elements + d * words, elements + c * words, bytes);
      pairs[c].cmp = nullptr;
      d = c;
      c = indexOf(c);
    }
    std::memcpy(elements + d * words, tmp, bytes);
  }
}

void QacMsortWords(void* base, uint64_t n, uint64_t words, QacMsortCompare cmp) {
  uint64_t* b = static_cast<uint64_t*>(base);
  switch (words) {
    case 1: return sortFixed<1>(b, n, cmp);
    case 2: return sortFixed<2>(b, n, cmp);
    case 3: return sortFixed<3>(b, n, cmp);
    case 4: return sortFixed<4>(b, n, cmp);
    case 5: return sortFixed<5>(b, n, cmp);
    case 6: return sortFixed<6>(b, n, cmp);
    case 7: return sortFixed<7>(b, n, cmp);
    case 8: return sortFixed<8>(b, n, cmp);
    default: return QacMsortWordsDeref(base, n, words, cmp);
  }
}

void QacMsort(void* base, uint64_t n, uint64_t bytes, QacMsortCompare cmp) {
  if (bytes % 8 == 0) return QacMsortWords(base, n, bytes / 8, cmp);
  if (n <= 1) return;
  const uint64_t words = (bytes + 7) / 8;
  if (n > UINT64_MAX / 8 / words) QacThrowExceptionNoMoreMemory();
  ScratchBlock slots(n, words * sizeof(uint64_t));
  uint64_t* s = static_cast<uint64_t*>(slots.p);
  std::memset(s, 0, n * words * sizeof(uint64_t));
  char* elements = static_cast<char*>(base);
  for (uint64_t i = 0; i < n; ++i) std::memcpy(s + i * words, elements + i * bytes, bytes);
  QacMsortWordsDeref(s, n, words, cmp);
  for (uint64_t i = 0; i < n; ++i) std::memcpy(elements + i * bytes, s + i * words, bytes);
}

template void QacSeparate2T<1>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<2>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<3>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<4>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<5>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<6>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<7>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<8>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<9>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<10>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<11>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);
template void QacSeparate2T<12>(uint64_t*, uint64_t*, QacMsortCompare, uint64_t);

void QacSeparate(void* base, uint64_t n, uint64_t bytes, QacMsortCompare cmp, uint64_t k) {
  if (k == 0 || k >= n) return;
  uint64_t* b = static_cast<uint64_t*>(base);
  const uint64_t words = bytes / 8;
  switch (words) {
    case 1: return separateFixed<1>(b, n, cmp, k);
    case 2: return separateFixed<2>(b, n, cmp, k);
    case 3: return separateFixed<3>(b, n, cmp, k);
    case 4: return separateFixed<4>(b, n, cmp, k);
    case 5: return separateFixed<5>(b, n, cmp, k);
    case 6: return separateFixed<6>(b, n, cmp, k);
    case 7: return separateFixed<7>(b, n, cmp, k);
    case 8: return separateFixed<8>(b, n, cmp, k);
    case 9: return separateFixed<9>(b, n, cmp, k);
    case 10: return separateFixed<10>(b, n, cmp, k);
    case 11: return separateFixed<11>(b, n, cmp, k);
    case 12: return separateFixed<12>(b, n, cmp, k);
    default: return separate(RuntimeWidth{words}, b, 0, int64_t(n - 1), cmp, k);
  }
}
