// Services over collections whose concrete kind the caller does not know: the
// handle of the concrete kind, and equality of integer and float collections.
#pragma once

#include "modelling/collections/handles.h"
#include "modelling/collections/range.h"
#include "modelling/setvars/set_handles.h"

struct QorCollectionHelper {
  // Each raises QorWrongUsage "Collection is not of the correct type" for another kind.
  static QorIntRange asIntRange(QorDiscreteDataCollection c);
  static QorNumRange asNumRange(QorDiscreteDataCollection c);
  static QorAnySet asAnySet(QorDiscreteDataCollection c);
  static QorIntSet asIntSet(QorDiscreteDataCollection c);
  static QorNumSet asNumSet(QorDiscreteDataCollection c);
};

// Same implementation, or same size and the same items in the same order; a
// range equals any collection of its size with its bounds.
bool operator==(QorIntCollection a, QorIntCollection b);
bool operator==(QorNumCollection a, QorNumCollection b);
