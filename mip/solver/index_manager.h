// Index cells: stable int slots that always hold the current library index of one entry.
#pragma once

#include "mip/solver/carray.h"

class QorEnvI;
class QorExtractableI;

// Growable list of 128-int blocks; blocks never move.
struct QorVoraxBlockList {
  long max = 0;
  long num = 0;
  int** blocks = nullptr;
  int count = 0;
  int shift = 7;
  int blockSize = 128;
  int mask = 127;

  int& at(long k) { return blocks[k >> 7][k & 127]; }
  // Makes element k addressable, allocating a block when needed.
  void ensure(long k);
  void release();
};

class QorVoraxIndexManager {
 public:
  QorCarray<QorExtractableI*> objects;
  QorVoraxBlockList cells;
  QorVoraxBlockList cellOf;
  int freeCell = -1;

  explicit QorVoraxIndexManager(QorEnvI* env);
  ~QorVoraxIndexManager();
  QorVoraxIndexManager(const QorVoraxIndexManager&) = delete;
  QorVoraxIndexManager& operator=(const QorVoraxIndexManager&) = delete;

  void clear();
  int* newIndex(QorExtractableI* object);
  void remove(int index);
  void remove(const QorCarray<int*>& cells);
  long isConsistent();
  long isConsistent(const QorVoraxIndexManager& other) const;
  long getSize() const { return objects.num; }
  QorExtractableI* getObject(long i) const { return objects.data[i]; }
  void setObject(long i, QorExtractableI* o) { objects.data[i] = o; }
};
