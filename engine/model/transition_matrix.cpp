#include "engine/model/transition_matrix.h"

#include <ostream>
#include <sstream>
#include <string>
#include <utility>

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

void QacTransitionMatrix::addType(long type, long index) {
  if (_types.find(type) == _types.end()) _typeOrder.push_back(type);
  _types[type] = index;
}

void QacTransitionMatrix::display(std::ostream& os, long brief) const {
  const bool contiguous = (flags & TypesAreIndices) != 0;
  // A matrix given only its size holds zeros: the size says it all, and it
  // may be far too large to write out.
  const bool values = _size == 0 || !_dense.empty() || !_sparse.empty();
  // Rows after the first line up under the first value.
  auto rows = [&](std::ostream& s, bool indentFirst) {
    for (long i = 0; i < _size; ++i) {
      if (i > 0 || indentFirst) s << "             ";
      for (long j = 0; j < _size; ++j) {
        if (j) s << ", ";
        s << getIdxValue(i, j);
      }
      if (i + 1 < _size) s << ",\n";
    }
  };
  os << "transitionMatrix(\n";
  if (brief && values && (flags & Compacted) && contiguous && _wildcard < 0 &&
      !(flags & (SemiConvexityChecked | TriangleInequalityComputed))) {
    rows(os, true);
    os << ')';
    return;
  }
  // Each modifier with the blank that follows its comma, when it has one.
  std::vector<std::pair<std::string, bool>> items;
  auto item = [&](const char* label, const std::string& value, bool blank) {
    items.emplace_back(std::string("  ") + label + value, blank);
  };
  item("matrixSize             = ", std::to_string(_size), false);
  item("compacted              = ", (flags & Compacted) ? "yes" : "no", false);
  if (flags & SemiConvexityChecked) item("semiConvex             = ", (flags & SemiConvex) ? "yes" : "no", false);
  if (flags & TriangleInequalityComputed) item("lMinForTI              = ", std::to_string(_lMin), true);
  if (_wildcard >= 0) {
    item("wildcardIndex          = ", std::to_string(_wildcard), true);
    if (flags & TriangleInequalityComputed)
      item("lMinForTIUsingWildcard = ", std::to_string(_lMinWithWildcard), true);
  }
  if (!contiguous) {
    std::ostringstream m;
    m << "[ ";
    for (size_t k = 0; k < _typeOrder.size(); ++k) {
      if (k) m << ", ";
      m << '(' << _typeOrder[k] << ", " << _types.at(_typeOrder[k]) << ')';
    }
    m << " ]";
    item("mapping  = ", m.str(), false);
  }
  if (values) {
    std::ostringstream m;
    m << "[ ";
    rows(m, false);
    m << " ]";
    item("matrix = ", m.str(), false);
  }
  for (size_t k = 0; k < items.size(); ++k) {
    os << items[k].first;
    if (k + 1 < items.size()) os << (items[k].second ? ", " : ",");
    os << '\n';
  }
  os << "  // contiguous: " << (contiguous ? 1 : 0) << '\n';
  os << "  // static:     " << (_dense.empty() && _size > 0 ? 0 : 1) << '\n';
  os << ')';
}

QacLaTransitionMatrix* QacLaModel::createTransitionMatrix(long size, const char* name) {
  QacLaTransitionMatrix* node = newNode<QacLaTransitionMatrix>(size);
  return static_cast<QacLaTransitionMatrix*>(finishNode(node, name, QacLaFlavor::TransitionMatrix, false, false));
}
