// Fast child replacement in parents with many children, and batch replacement.
#pragma once

#include <iosfwd>
#include <vector>

#include "engine/model/hash_table.h"
#include "engine/model/model.h"

struct QacLaHashByIdMasked {
  static uint64_t hash(const QacLaObject* node) { return uint64_t(node->getId()); }
  static bool equal(const QacLaObject* a, const QacLaObject* b) { return a == b; }
  static long bucket(uint64_t h, long n) { return long(h & uint64_t(n - 1)); }
};

// Per-parent index from each distinct child to its slots: a position code
// c >= 0 is the one slot c, c < 0 the list -c of keyToChildIndexArray.
class QacLaFastChildReplace {
 public:
  explicit QacLaFastChildReplace(QacLaObject* parent);
  ~QacLaFastChildReplace();
  void addChild(QacLaObject* child, long position, long childCount);
  void replaceChild(QacLaObject* parent, QacLaObject* old, QacLaObject* by);
  void print(std::ostream& out, QacLaObject* parent) const;
  // Slots of `child` in increasing list order (empty when absent).
  std::vector<long> getPositions(QacLaObject* child) const;

 private:
  QacLaModel* _model;
  QacZTRHashBase<QacLaModel*, QacLaObject*, QacLaHashByIdMasked, long> _index;
  std::vector<std::vector<long>*> keyToChildIndexArray;
};

// Replaces nodes model-wide through a map indexed by node id.
class QacLaMassReplacer {
 public:
  QacLaMassReplacer(QacLaModel* model, QacZTRExtArray<QacLaObject*>* map) : _model(model), _map(map) {}
  void process();

 private:
  QacLaObject* entry(long id) const { return id < _map->getSize() ? (*_map)[id] : nullptr; }
  QacLaModel* _model;
  QacZTRExtArray<QacLaObject*>* _map;
};
