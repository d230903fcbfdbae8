// Arrays of the extractor: expression arrays become engine node arrays,
// constant arrays engine value arrays (each modelling array once); and the
// extract functions of elements, array minima and maxima and memberships.
#include <cmath>

#include "engine/api/laextract.h"
#include "engine/api/laextract_operands.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/expr/element.h"
#include "modelling/expr/minmax_arrays.h"

// ---- Expression arrays ----

QacLaObject** QorLaExtractorI::getExtractedObjects(const QorExtractableArray& a, long& n) {
  n = a.getSize();
  if (n == 0) return nullptr;
  QacLaObject** nodes = useObjectBuffer(n);
  for (long i = 0; i < n; ++i) nodes[i] = getExtracted(a[i]);
  return nodes;
}

QacLaObject** QorLaExtractorI::getExtractedObjects(const QorNumExprArray& a, long& n) {
  return getExtractedObjects(static_cast<const QorExtractableArray&>(a), n);
}

// Every element is extracted before the buffer is filled: an element's own
// extraction may use the buffer.
QacLaObject** QorLaExtractorI::getExtractedObjectArray(const QorExtractableArray& a, long& n) {
  long size = a.getSize();
  for (long i = 0; i < size; ++i) {
    const QorExtractableI* element = a[i];
    if (!element) throw QorEmptyHandleException();
    extractObject(element);
  }
  return getExtractedObjects(a, n);
}

QacLaObject* QorLaExtractorI::getExtractedObjectArray(const QorIntExprArray& a) {
  long n = 0;
  QacLaObject** nodes = getExtractedObjectArray(static_cast<const QorExtractableArray&>(a), n);
  return getLayerModel()->createIntExprArray(n, nodes, nullptr);
}

QacLaObject* QorLaExtractorI::getExtractedObjectArray(const QorNumExprArray& a) {
  long n = 0;
  QacLaObject** nodes = getExtractedObjectArray(static_cast<const QorExtractableArray&>(a), n);
  return getLayerModel()->createFloatExprArray(n, nodes, nullptr);
}

// ---- Constant arrays ----

// An empty handle has no identity to cache under: it gets a fresh empty node.
QacLaIntArray* QorLaExtractorI::getExtractedIntArray(const QorIntArray& a) {
  const void* key = a.getImpl();
  if (key) {
    if (QacLaObject* cached = findInArrayCache(key)) return static_cast<QacLaIntArray*>(cached);
  }
  long n = a.getSize();
  long* values = nullptr;
  if (n > 0) {
    values = useIntBuffer(n);
    for (long i = 0; i < n; ++i) values[i] = a[i];
  }
  QacLaIntArray* node = getLayerModel()->createIntArray(n, values, nullptr);
  if (key) addToArrayCache(key, node);
  return node;
}

QacLaFloatArray* QorLaExtractorI::getExtractedNumArray(const QorNumArray& a) {
  const void* key = a.getImpl();
  if (key) {
    if (QacLaObject* cached = findInArrayCache(key)) return static_cast<QacLaFloatArray*>(cached);
  }
  long n = a.getSize();
  double* values = nullptr;
  if (n > 0) {
    values = useNumBuffer(n);
    for (long i = 0; i < n; ++i) values[i] = a[i];
  }
  QacLaFloatArray* node = getLayerModel()->createFloatArray(n, values, nullptr);
  if (key) addToArrayCache(key, node);
  return node;
}

QacLaFloatArray* QorLaExtractorI::getExtractedNumArray(const QorIntArray& a) {
  long n = a.getSize();
  double* values = nullptr;
  if (n > 0) {
    values = useNumBuffer(n);
    for (long i = 0; i < n; ++i) values[i] = double(a[i]);
  }
  return getLayerModel()->createFloatArray(n, values, nullptr);
}

// ---- Elements ----

QacLaObject* QorLaZTRExtractorSet::extractQorIntExprArrayElementI::extract(QorLaExtractorI* extractor,
                                                                          const QorExtractableI* object) {
  auto* e = QorLaCastTo<QorIntExprArrayElementI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(e->getArray());
  QacLaObject* index = QorLaOperandNode(extractor, e->getIndex());
  return extractor->getLayerModel()->createObjectElement(array, index, e->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumExprArrayElementI::extract(QorLaExtractorI* extractor,
                                                                          const QorExtractableI* object) {
  auto* e = QorLaCastTo<QorNumExprArrayElementI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(e->getArray());
  QacLaObject* index = QorLaOperandNode(extractor, e->getIndex());
  return extractor->getLayerModel()->createObjectElement(array, index, e->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorIntArrayElementI::extract(QorLaExtractorI* extractor,
                                                                      const QorExtractableI* object) {
  auto* e = QorLaCastTo<QorIntArrayElementI>(object);
  QacLaObject* index = QorLaOperandNode(extractor, e->getIndex());
  QacLaObject* array = extractor->getExtractedIntArray(e->getArray());
  return extractor->getLayerModel()->createIntElement(array, index, e->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumArrayElementI::extract(QorLaExtractorI* extractor,
                                                                      const QorExtractableI* object) {
  auto* e = QorLaCastTo<QorNumArrayElementI>(object);
  QacLaObject* array = extractor->getExtractedNumArray(e->getArray());
  QacLaObject* index = QorLaOperandNode(extractor, e->getIndex());
  return extractor->getLayerModel()->createFloatElement(array, index, e->getName());
}

// ---- Minima and maxima of expression arrays ----

namespace {

template <class T, bool isMin>
QacLaObject* extractMinMaxArray(QorLaExtractorI* extractor, const QorExtractableI* object) {
  auto* e = QorLaCastTo<T>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(e->getArray());
  QacLaModel* model = extractor->getLayerModel();
  return isMin ? model->createMin(array, e->getName()) : model->createMax(array, e->getName());
}

}  // namespace

QacLaObject* QorLaZTRExtractorSet::extractQorIntMinArrayI::extract(QorLaExtractorI* extractor,
                                                                  const QorExtractableI* object) {
  return extractMinMaxArray<QorIntMinArrayI, true>(extractor, object);
}

QacLaObject* QorLaZTRExtractorSet::extractQorIntMaxArrayI::extract(QorLaExtractorI* extractor,
                                                                  const QorExtractableI* object) {
  return extractMinMaxArray<QorIntMaxArrayI, false>(extractor, object);
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumMinArrayI::extract(QorLaExtractorI* extractor,
                                                                  const QorExtractableI* object) {
  return extractMinMaxArray<QorNumMinArrayI, true>(extractor, object);
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumMaxArrayI::extract(QorLaExtractorI* extractor,
                                                                  const QorExtractableI* object) {
  return extractMinMaxArray<QorNumMaxArrayI, false>(extractor, object);
}

// ---- Memberships ----

QacLaObject* QorLaZTRExtractorSet::extractQorIntArrayMemberI::extract(QorLaExtractorI* extractor,
                                                                     const QorExtractableI* object) {
  auto* m = QorLaCastTo<QorIntArrayMemberI>(object);
  QacLaObject* expr = QorLaOperandNode(extractor, m->getExpr());
  QacLaObject* values = extractor->getExtractedIntArray(m->getElements());
  return extractor->getLayerModel()->createIntMember(expr, values, m->getName());
}

namespace {

// Beyond this magnitude a double no longer tells neighbouring integers apart.
constexpr double maxExactInteger = 9007199254740991.0;

bool isExactInteger(double v) { return v == std::trunc(v) && v >= -maxExactInteger && v <= maxExactInteger; }

[[noreturn]] void refuseNumMember() {
  throw QorWrongUsage("Expression QorMember supports only integer expressions.");
}

}  // namespace

// Membership in an array of doubles: the engine knows it over integers only,
// so every value must be an exact integer and the expression integer-valued.
QacLaObject* QorLaZTRExtractorSet::extractQorNumArrayMemberI::extract(QorLaExtractorI* extractor,
                                                                     const QorExtractableI* object) {
  auto* m = QorLaCastTo<QorNumArrayMemberI>(object);
  QacLaObject* expr = QorLaOperandNode(extractor, m->getExpr());
  QorNumArray elements = m->getElements();
  long n = elements.getSize();
  for (long i = 0; i < n; ++i)
    if (!isExactInteger(elements[i])) refuseNumMember();
  if (!QacLaIsIntegerLike(expr->getFlavor())) refuseNumMember();
  long* values = nullptr;
  if (n > 0) {
    values = extractor->useIntBuffer(n);
    for (long i = 0; i < n; ++i) values[i] = long(elements[i]);
  }
  QacLaModel* model = extractor->getLayerModel();
  QacLaObject* array = model->createIntArray(n, values, nullptr);
  return model->createIntMember(expr, array, m->getName());
}
