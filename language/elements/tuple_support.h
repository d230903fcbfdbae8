// Tuple helpers shared by readers and writers of language values: the tuple
// layer's failures turned into language messages, and nested tuple fields
// read also through columns that refer to another tuple set.
#pragma once

class QorTupleI;

// Turns a referenced tuple missing from its set into INTERFACE_056;
// registering twice is harmless.
void QorKalRegisterTupleSetErrorConverter();

// A new tuple for the tuple-valued column c of t: a nested tuple, or the
// tuple of the referenced set that a reference column names. The caller
// deletes it.
QorTupleI* QorKalMakeFieldTuple(const QorTupleI* tuple, long column);
// Whether column c of t's collection refers to another tuple set.
bool QorKalIsReferenceColumn(const QorTupleI* tuple, long column);
