// Operand helpers shared by the extract functions of arrays and global
// constraints.
#pragma once

#include "engine/api/laextract.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/extractable.h"

// The object as the class its extract object is registered for. Dispatch is
// by exact type index, so a mismatch is a misrouted call, refused here
// instead of read through the wrong layout.
template <class T>
const T* QorLaCastTo(const QorExtractableI* object) {
  if (!object || object->getTypeIndex() != T::GetTypeIndex())
    throw QorWrongUsage("Extract function called on an object of another type.");
  return static_cast<const T*>(object);
}

// The node of an operand that must be present.
inline QacLaObject* QorLaOperandNode(QorLaExtractorI* extractor, const QorExtractableI* operand) {
  if (!operand) throw QorEmptyHandleException();
  return extractor->extractObject(operand);
}

// An array of integer variables read as an array of integer expressions.
inline QacLaObject* QorLaExprArrayNode(QorLaExtractorI* extractor, const QorExtractableArray& vars) {
  return extractor->getExtractedObjectArray(QorIntExprArray(vars.getImpl()));
}
