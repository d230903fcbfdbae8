// The loader's set-valued expressions: set comprehensions over anything the
// evaluator can walk, set-valued aggregates, and accesses into arrays of sets
// whose indexes are expressions.
#pragma once

#include <vector>

#include "language/builder/factory.h"

class QorKalType;
class QorMapExtractIndexI;
class QorRttiEnvObjectI;
class QorGeneratorI;
class QorExtractableI;
class QorTupleSchemaI;
class QorConstraintI;

// The access a[index] into an array of sets (or a level of one): a set
// expression of the item type. False, having built nothing, when the item
// type is not a set or the array is of another kind.
bool QorKalSetSlotValue(const QorKalKorvelFactory& factory, const QorKalType& itemType, QorRttiEnvObjectI* array,
                        QorMapExtractIndexI* index, QorKalValue& result);

// Kinds of set-valued aggregates: a set comprehension, union or inter.
enum QorKalSetAggregateKind { QorKalSetOfValues = 0, QorKalUnionOfSets = 1, QorKalInterOfSets = 2 };

// The aggregate set expression over the generators, its family chosen by the
// set type's items (schema: that of tuple items). Null when the item type has
// no family or the body is not of the item type (the caller reports it).
QorExtractableI* QorKalMakeSetAggregate(const QorKalKorvelFactory& factory, const QorKalType& setType,
                                        QorKalSetAggregateKind kind, long count, QorGeneratorI* const* generators,
                                        QorExtractableI* body, const QorTupleSchemaI* schema);

// The filter of `ordered i, j in set` over a set that is not a range: i comes
// before j in the set's order. Null for sets without positions by value.
QorConstraintI* QorKalOrderedFilter(const QorKalKorvelFactory& factory, QorRttiEnvObjectI* collection,
                                    QorExtractableI* i, QorExtractableI* j);

// A set written item by item whose items are not all known now, over integers,
// floats or strings; null for other item types.
QorExtractableI* QorKalMakeSetByExtension(const QorKalKorvelFactory& factory, const QorKalType& setType,
                                          const std::vector<QorKalValue>& items,
                                          const QorTupleSchemaI* schema = nullptr);
