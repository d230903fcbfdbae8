// Extractors of arrays subscripted by expressions: one node per subscript,
// the last-dimension node yielding the item; a constant subscript of a
// one-dimensional array of scalars folds to the item itself.
#include "language/arrays/map.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_submap_nodes.h"
#include "language/evaluator/leaf_nodes.h"

namespace {

[[noreturn]] void emptyHandle() { throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim"); }

QorEvalIndexExprI* indexNode(QorAdvModelEvaluatorI* ev, const QorMapExtractIndexI* index) {
  return static_cast<QorEvalIndexExprI*>(QorEvalChild(ev, index));
}

// The position in the array of a constant subscript, or -1 when the
// subscript is not a constant number.
bool constantPosition(QorAdvModelEvaluatorI* ev, const QorMapExtractIndexI* index, QorMapI* map, long& position) {
  QorEvalExprI* node = QorEvalChild(ev, index->getExtractableIndex());
  if (!node->isConst()) return false;
  if (node->isType(QorEvalFloatConstI::GetTypeInfo())) {
    position = map->getAbsoluteIndex(QorKalObject(static_cast<QorEvalFloatConstI*>(node)->getLB()));
    return true;
  }
  if (node->isType(QorEvalIntConstI::GetTypeInfo())) {
    position = map->getAbsoluteIndex(QorKalObject(static_cast<QorEvalIntConstI*>(node)->getMin()));
    return true;
  }
  return false;
}

template <class Root, class RootLast, class Model, class Fold>
QorEvalExprI* extractRoot(QorAdvModelEvaluatorI* ev, const Model* o, Fold fold) {
  QorEvalIndexExprI* index = indexNode(ev, o->getIndex());
  QorMapI* map = o->getMap();
  if (!map) emptyHandle();
  if (o->getLevel() != map->getNbDim()) return QorEvalMake<Root>(ev, index, o);
  long position;
  if (constantPosition(ev, o->getIndex(), map, position)) {
    if (QorEvalExprI* folded = fold(ev, o, map->getAtAbsoluteIndex(position))) return folded;
  }
  return QorEvalMake<RootLast>(ev, index, o);
}

template <class Sub, class SubLast, class Parent, class Model>
QorEvalExprI* extractSub(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorEvalIndexExprI* index = indexNode(ev, o->getIndex());
  auto* parent = static_cast<Parent*>(QorEvalChild(ev, o->getParent()));
  QorMapI* map = o->getMap();
  if (!map) emptyHandle();
  if (o->getLevel() == map->getNbDim()) return QorEvalMake<SubLast>(ev, index, parent, o);
  return QorEvalMake<Sub>(ev, index, parent, o);
}

QorEvalExprI* intRoot(QorAdvModelEvaluatorI* ev, const QorIntSubMapRootI* o) {
  return extractRoot<QorEvalIntSubMapRootI, QorEvalIntSubMapRootLastDimI>(
      ev, o, [](QorAdvModelEvaluatorI* e, const QorExtractableI*, QorKalObject item) -> QorEvalExprI* {
        if (item.getInt() == 0) return nullptr;
        return QorEvalIntConst(e, item.getInt(), nullptr);
      });
}

QorEvalExprI* numRoot(QorAdvModelEvaluatorI* ev, const QorNumSubMapRootI* o) {
  return extractRoot<QorEvalNumSubMapRootI, QorEvalNumSubMapRootLastDimI>(
      ev, o, [](QorAdvModelEvaluatorI* e, const QorExtractableI* obj, QorKalObject item) -> QorEvalExprI* {
        if (item.getNum() == 0.0) return nullptr;
        return QorEvalNumConst(e, item.getNum(), obj);
      });
}

QorEvalExprI* foldExpr(QorAdvModelEvaluatorI* e, const QorExtractableI*, QorKalObject item) {
  auto* x = static_cast<QorExtractableI*>(item.getPointer());
  if (!x) return nullptr;
  return QorEvalChild(e, x);
}

QorEvalExprI* intExprRoot(QorAdvModelEvaluatorI* ev, const QorIntExprSubMapRootI* o) {
  return extractRoot<QorEvalIntExprSubMapRootI, QorEvalIntExprSubMapRootLastDimI>(ev, o, foldExpr);
}

QorEvalExprI* numExprRoot(QorAdvModelEvaluatorI* ev, const QorNumExprSubMapRootI* o) {
  return extractRoot<QorEvalNumExprSubMapRootI, QorEvalNumExprSubMapRootLastDimI>(ev, o, foldExpr);
}

}  // namespace

void QorEvalRegisterSubMapExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntSubMapRootI, intRoot>(t);
  QorEvalRegisterExtractor<QorIntSubMapSubI, extractSub<QorEvalIntSubMapSubI, QorEvalIntSubMapSubLastDimI,
                                                         QorEvalIntSubMapExprI, QorIntSubMapSubI>>(t);
  QorEvalRegisterExtractor<QorIntExprSubMapRootI, intExprRoot>(t);
  QorEvalRegisterExtractor<QorIntExprSubMapSubI,
                           extractSub<QorEvalIntExprSubMapSubI, QorEvalIntExprSubMapSubLastDimI,
                                      QorEvalIntExprSubMapExprI, QorIntExprSubMapSubI>>(t);
  QorEvalRegisterExtractor<QorNumSubMapRootI, numRoot>(t);
  QorEvalRegisterExtractor<QorNumSubMapSubI, extractSub<QorEvalNumSubMapSubI, QorEvalNumSubMapSubLastDimI,
                                                         QorEvalNumSubMapExprI, QorNumSubMapSubI>>(t);
  QorEvalRegisterExtractor<QorNumExprSubMapRootI, numExprRoot>(t);
  QorEvalRegisterExtractor<QorNumExprSubMapSubI,
                           extractSub<QorEvalNumExprSubMapSubI, QorEvalNumExprSubMapSubLastDimI,
                                      QorEvalNumExprSubMapExprI, QorNumExprSubMapSubI>>(t);
}
