#include "mip/solver/index_manager.h"

#include <cstdlib>

void QorVoraxBlockList::ensure(long k) {
  long b = k >> 7;
  if (b >= max) {
    long n = max ? 2 * max : 8;
    while (n <= b) n *= 2;
    void* p = std::realloc(blocks, sizeof(int*) * static_cast<size_t>(n));
    if (!p) throw QorMemoryException();
    blocks = static_cast<int**>(p);
    for (long i = max; i < n; ++i) blocks[i] = nullptr;
    max = n;
  }
  while (num <= b) {
    if (!blocks[num]) {
      blocks[num] = static_cast<int*>(std::malloc(sizeof(int) * 128));
      if (!blocks[num]) throw QorMemoryException();
    }
    ++num;
  }
}

void QorVoraxBlockList::release() {
  for (long i = 0; i < max; ++i) std::free(blocks[i]);
  std::free(blocks);
  blocks = nullptr;
  max = num = 0;
  count = 0;
}

QorVoraxIndexManager::QorVoraxIndexManager(QorEnvI*) { objects.remax(1024); }

QorVoraxIndexManager::~QorVoraxIndexManager() {
  cells.release();
  cellOf.release();
}

void QorVoraxIndexManager::clear() {
  objects.num = 0;
  cells.count = 0;
  cellOf.count = 0;
  freeCell = -1;
}

int* QorVoraxIndexManager::newIndex(QorExtractableI* object) {
  int i = cellOf.count;
  cellOf.ensure(i);
  objects.reserve(objects.num + 1);
  int c;
  if (freeCell == -1) {
    c = cells.count;
    cells.ensure(c);
    cells.count = c + 1;
  } else {
    c = freeCell;
    freeCell = cells.at(c);
  }
  cells.at(c) = i;
  cellOf.at(i) = c;
  cellOf.count = i + 1;
  objects.data[objects.num++] = object;
  return &cells.at(c);
}

void QorVoraxIndexManager::remove(int index) {
  int c = cellOf.at(index);
  int n = cellOf.count;
  for (int j = index + 1; j < n; ++j) {
    int cj = cellOf.at(j);
    cellOf.at(j - 1) = cj;
    objects.data[j - 1] = objects.data[j];
    cells.at(cj) = j - 1;
  }
  cellOf.count = n - 1;
  objects.num = n - 1;
  cells.at(c) = freeCell;
  freeCell = c;
}

void QorVoraxIndexManager::remove(const QorCarray<int*>& list) {
  if (list.num == 0) return;
  if (list.num == 1) {
    remove(*list.data[0]);
    return;
  }
  for (long k = 0; k < list.num; ++k) {
    int i = *list.data[k];
    int c = cellOf.at(i);
    cellOf.at(i) = -1;
    cells.at(c) = freeCell;
    freeCell = c;
  }
  int n = cellOf.count;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    int c = cellOf.at(i);
    if (c == -1) continue;
    cellOf.at(k) = c;
    objects.data[k] = objects.data[i];
    cells.at(c) = k;
    ++k;
  }
  cellOf.count = k;
  objects.num = k;
}

long QorVoraxIndexManager::isConsistent() {
  if (objects.num != cellOf.count) return 0;
  for (int i = 0; i < cellOf.count; ++i) {
    int c = cellOf.at(i);
    if (c < 0 || c >= cells.count || cells.at(c) != i) return 0;
  }
  return 1;
}

long QorVoraxIndexManager::isConsistent(const QorVoraxIndexManager& other) const {
  return objects.num == other.objects.num ? 1 : 0;
}
