// Errors of collected maps that do not fit the construct using them; each
// writes its own text.
#include <ostream>
#include <type_traits>

#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "language/tuples/set_exprs.h"

template <class MapT>
QorCollectedMapErrorT<MapT>::QorCollectedMapErrorT(const MapT* map, const QorExtractableI* context)
    : QorException(nullptr, 0), _map(map), _context(context) {
  if (map) return;
  if constexpr (std::is_same_v<MapT, QorNumCollectedMapI>)
    throw QorWrongUsage("QorNumCollectedMapException: constructor with NULL map.");
  else
    throw QorWrongUsage("QorExtractableCollectedMapException: constructor with NULL map.");
}

// A handler may leave the context unset: the line then names nothing.
template <class MapT>
void QorCollectedMapErrorT<MapT>::printContext(std::ostream& os) const {
  os << "In ";
  if (_context) QorKalConstruct::DisplayWithoutAddresses(os, _context);
  os << std::endl;
}

template class QorCollectedMapErrorT<QorNumCollectedMapI>;
template class QorCollectedMapErrorT<QorExtractableCollectedMapI>;

namespace {

template <class E>
void printBase(const E& e, std::ostream& os) {
  os << "Error when accessing the map:" << std::endl;
  QorKalConstruct::DisplayWithoutAddresses(os, e.getMap());
}

}  // namespace

QorNumCollectedMapException::QorNumCollectedMapException(const QorNumCollectedMapI* map,
                                                         const QorExtractableI* context)
    : QorCollectedMapErrorT(map, context) {}

void QorNumCollectedMapException::print(std::ostream& os) const {
  printContext(os);
  printBase(*this, os);
}

QorExtractableCollectedMapException::QorExtractableCollectedMapException(const QorExtractableCollectedMapI* map,
                                                                         const QorExtractableI* context)
    : QorCollectedMapErrorT(map, context) {}

void QorExtractableCollectedMapException::print(std::ostream& os) const {
  printContext(os);
  printBase(*this, os);
}

template <class Base>
void QorCollectedMapRangeErrorT<Base>::print(std::ostream& os) const {
  os << " Mismatch range in the collected map indexed with " << std::endl;
  if (QorIntRangeExprI* range = this->_map->getRange()) range->display(os);
}

template <class Base, class SubT>
void QorCollectedMapUnboundErrorT<Base, SubT>::print(std::ostream& os) const {
  this->printContext(os);
  os << " Invalid all statement: unbound sub expression: ";
  if (_sub) QorKalConstruct::DisplayWithoutAddresses(os, _sub);
  os << std::endl;
}

template <class Base>
void QorCollectedMapOutOfBoundErrorT<Base>::print(std::ostream& os) const {
  this->printContext(os);
  _index.display(os);
  os << " is out of bounds when accessing element in the collected map indexed with " << std::endl;
  if (QorIntRangeExprI* range = this->_map->getRange())
    range->display(os);
  else
    os << " default indexing";
}

template <class Base>
void QorCollectedMapDimensionErrorT<Base>::print(std::ostream& os) const {
  this->printContext(os);
  os << " a map of " << _expected << " dimensions is expected." << std::endl;
  os << "   the collected map has " << this->_map->getNbDim() << " dimensions.";
}

template class QorCollectedMapRangeErrorT<QorNumCollectedMapException>;
template class QorCollectedMapRangeErrorT<QorExtractableCollectedMapException>;
template class QorCollectedMapUnboundErrorT<QorNumCollectedMapException, QorNumExprI>;
template class QorCollectedMapUnboundErrorT<QorExtractableCollectedMapException, QorExtractableI>;
template class QorCollectedMapOutOfBoundErrorT<QorNumCollectedMapException>;
template class QorCollectedMapOutOfBoundErrorT<QorExtractableCollectedMapException>;
template class QorCollectedMapDimensionErrorT<QorNumCollectedMapException>;
template class QorCollectedMapDimensionErrorT<QorExtractableCollectedMapException>;

QorNumCollectedMapWrongSizeException::QorNumCollectedMapWrongSizeException(const QorNumCollectedMapI* map,
                                                                           long expected, long size,
                                                                           const QorExtractableI* context)
    : QorNumCollectedMapException(map, context), _expected(expected), _size(size) {}

QorNumCollectedMapWrongSizeException::QorNumCollectedMapWrongSizeException(const QorNumCollectedMapI* map,
                                                                           long expected,
                                                                           const QorExtractableI* context)
    : QorNumCollectedMapException(map, context), _expected(expected), _size(-1) {}

void QorNumCollectedMapWrongSizeException::print(std::ostream& os) const {
  printContext(os);
  os << " the map's size is not the expected size." << " expected size is " << _expected;
  if (_size != -1) os << " and the map's size is " << _size;
  os << "." << std::endl;
}

QorNumCollectedMapMismatchSizeException::QorNumCollectedMapMismatchSizeException(const QorNumCollectedMapI* map,
                                                                                 const QorNumCollectedMapI* other,
                                                                                 const QorExtractableI* context)
    : QorNumCollectedMapException(map, context), _other(other), _size(-1), _otherSize(-1) {}

QorNumCollectedMapMismatchSizeException::QorNumCollectedMapMismatchSizeException(const QorNumCollectedMapI* map,
                                                                                 long size,
                                                                                 const QorNumCollectedMapI* other,
                                                                                 long otherSize,
                                                                                 const QorExtractableI* context)
    : QorNumCollectedMapException(map, context), _other(other), _size(size), _otherSize(otherSize) {}

void QorNumCollectedMapMismatchSizeException::print(std::ostream& os) const {
  printContext(os);
  os << " mismatch size between the two maps.";
  if (_size != -1 && _otherSize != -1) os << " " << _size << " and " << _otherSize << "." << std::endl;
}
