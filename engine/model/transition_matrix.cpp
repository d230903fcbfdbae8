#include "engine/model/transition_matrix.h"

long QacTransitionMatrix::getIdxValue(long row, long column) const {
  if (!_dense.empty()) return _dense[size_t(row * _size + column)];
  auto it = _sparse.find(uint64_t(row) * uint64_t(_size) + uint64_t(column));
  return it == _sparse.end() ? 0 : it->second;
}

void QacTransitionMatrix::setIdxValue(long row, long column, long value) {
  if (_dense.empty() && _size <= DenseLimit) _dense.assign(size_t(_size * _size), 0);
  if (!_dense.empty()) {
    _dense[size_t(row * _size + column)] = value;
    return;
  }
  _sparse[uint64_t(row) * uint64_t(_size) + uint64_t(column)] = value;
}

bool QacTransitionMatrix::hasType(long type) const {
  if (flags & TypesAreIndices) return type >= 0 && type < _size;
  return _types.count(type) != 0;
}

long QacTransitionMatrix::getTypeIndex(long type) const {
  if (flags & TypesAreIndices) return type >= 0 && type < _size ? type : -1;
  auto it = _types.find(type);
  return it == _types.end() ? -1 : it->second;
}

QacLaTransitionMatrix* QacLaModel::createTransitionMatrix(long size, const char* name) {
  QacLaTransitionMatrix* node = newNode<QacLaTransitionMatrix>(size);
  return static_cast<QacLaTransitionMatrix*>(finishNode(node, name, QacLaFlavor::TransitionMatrix, false, false));
}
