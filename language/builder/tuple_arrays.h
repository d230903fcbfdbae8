// Arrays of tuples in the loader: filling them from written lists and storing
// one item from a tuple value.
#pragma once

#include <vector>

#include "language/elements/map_helper.h"
#include "language/types/value.h"

class QorKalLoader;
class QorKalArrayExtensionExpression;
class QorTupleMapI;
class QorKalLocationI;

// Stores a tuple value (a tuple or a constant tuple pattern) as the item at row.
void QorKalSetTupleMapItem(QorTupleMapI* array, long row, const QorKalValue& value);

// Fills an array of tuples from [<...>, ...], nested lists for more dimensions.
void QorKalFillTupleArray(QorKalLoader& loader, QorTupleMapI* array, const QorKalArrayExtensionExpression& extension);
