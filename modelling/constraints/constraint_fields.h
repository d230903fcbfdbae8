// What the constraint classes of the modelling layer share in their field
// lists: the header line of a display and the private copy of an array.
#pragma once

#include <ostream>

#include "modelling/env/arrays.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/extractable.h"

// "Type (name)" or "Type (id)", then a flushed line end.
inline void QorDisplayHeader(std::ostream& os, const char* type, const QorExtractableI* x) {
  os << type << " (";
  if (x->getName())
    os << x->getName();
  else
    os << x->getId();
  os << ")" << std::endl;
}

// A new array object with the same elements, from the source's allocator;
// an empty handle is refused.
template <class A>
A QorCopyArray(const A& a) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  QorArrayI* impl = a.getImpl();
  return A(new (impl->getAllocator()) QorArrayI(impl->getAllocator(), impl));
}
