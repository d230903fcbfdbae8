// Transition matrices: a square table of integer distances between types,
// and the model node that holds one.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <unordered_map>
#include <vector>

#include "engine/model/nodes.h"

// The engine's matrix. Values are kept densely for small sizes and by
// position otherwise, so a large declared size costs only what is written.
class QacTransitionMatrix {
 public:
  enum : uint64_t {
    TypesAreIndices = 1,  // every type is its own row and column
    Compacted = 2,
    SemiConvexityChecked = 4,
    SemiConvex = 8,
    Fresh = 16,  // set on creation, cleared once read completely
    TriangleInequalityComputed = 32,
  };
  explicit QacTransitionMatrix(long size) : _size(size) {}

  long getSize() const { return _size; }
  long getIdxValue(long row, long column) const;
  void setIdxValue(long row, long column, long value);
  bool hasType(long type) const;
  void addType(long type, long index);
  // The row and column of a type, or -1.
  long getTypeIndex(long type) const;
  void markCompacted() { flags |= Compacted; }
  void markSemiConvexityChecked() { flags |= SemiConvexityChecked; }
  void markSemiConvex() { flags |= SemiConvex; }
  void markTriangleInequalityComputed(long lMin, long lMinWithWildcard) {
    flags |= TriangleInequalityComputed;
    _lMin = lMin;
    _lMinWithWildcard = lMinWithWildcard;
  }
  long getLMinForTI() const { return _lMin; }
  long getLMinForTIUsingWildcard() const { return _lMinWithWildcard; }
  void setWildcardIndex(long index) { _wildcard = index; }
  long getWildcardIndex() const { return _wildcard; }
  // The text form the model writer uses; brief writes a compacted matrix
  // over its own indices as its rows alone.
  void display(std::ostream& os, long brief) const;

  uint64_t flags = TypesAreIndices | Fresh;

 private:
  static constexpr long DenseLimit = 512;
  long _size;
  long _wildcard = -1;
  long _lMin = 0;
  long _lMinWithWildcard = -1;
  std::vector<long> _dense;
  std::unordered_map<uint64_t, long> _sparse;
  std::unordered_map<long, long> _types;
  std::vector<long> _typeOrder;  // the types in the order they were added
};

class QacLaTransitionMatrix final
    : public QacLaNodeT<QacLaTransitionMatrix, QacLaType::TransitionMatrix, QacLaKey::OwnId, QacLaKey::OwnId> {
 public:
  QacLaTransitionMatrix(QacLaModel* m, long size) : QacLaNodeT(m, 0, nullptr), _matrix(new QacTransitionMatrix(size)) {}
  QacLaTransitionMatrix(const QacLaTransitionMatrix& other)
      : QacLaNodeT(other), _matrix(new QacTransitionMatrix(*other._matrix)) {}
  ~QacLaTransitionMatrix() override { delete _matrix; }
  QacTransitionMatrix* getMatrix() const { return _matrix; }

 private:
  QacTransitionMatrix* _matrix;
};
