#include "language/evaluator/symbol_array.h"

#include <ostream>

#include "language/arrays/map.h"
#include "language/evaluator/extract_common.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/any_expr.h"

QOR_CP_HOOKS_IMPL(QorSymbolSubMapExprI)

QorSymbolSubMapExprI::QorSymbolSubMapExprI(QorEnvI* env, QorMapI* array, QorMapExtractIndexI* index,
                                           QorSymbolSubMapExprI* parent)
    : QorSymbolExprI(env, nullptr), _map(array), _index(index), _parent(parent), _level(parent ? parent->_level + 1 : 1) {
  if (parent) parent->incrExprUsed();
}

QorSymbolSubMapExprI::~QorSymbolSubMapExprI() {
  if (_env->isEnding()) return;
  if (_index) _index->end();
  if (_parent) QorReleaseAnyExpr(_env, _parent);
  _index = nullptr;
  _parent = nullptr;
}

QorExtractableI* QorSymbolSubMapExprI::makeClone(QorEnvI* env) const {
  auto* index = static_cast<QorMapExtractIndexI*>(env->getClone(_index));
  auto* parent = _parent ? static_cast<QorSymbolSubMapExprI*>(env->getClone(_parent)) : nullptr;
  auto* clone = new (env) QorSymbolSubMapExprI(env, _map, index, parent);
  clone->_position = _position;
  return clone;
}

void QorSymbolSubMapExprI::display(std::ostream& os) const {
  if (_parent) _parent->display(os);
  else os << (_map && _map->getName() ? _map->getName() : "Symbols");
  os << "[";
  _index->display(os);
  os << "]";
}

void QorSymbolSubMapExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _index);
  if (_parent) v->visitChildren(this, _parent);
  v->endVisit(this);
}

QorSymbolSubMapExprI* QorSymbolSubMapExprI::makeSubMap(QorMapExtractIndexI* index) {
  return new (_env) QorSymbolSubMapExprI(_env, _map, index, this);
}

QorDiscreteDataCollectionI* QorSymbolSubMapExprI::getIndexer() const {
  if (!_map || _level > _map->getNbDim()) return nullptr;
  return _map->getIndexer(_level - 1);
}

// ---- evaluator node ----

QorEvalSymbolSubMapI::QorEvalSymbolSubMapI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                           QorEvalIndexExprI** idx, long n, QorMapI* array)
    : QorEvalAnyExprI(ev, object), indexes(idx), count(n), map(array) {
  for (long i = 0; i < count; ++i) indexes[i]->addObserver(this);
}

void QorEvalSymbolSubMapI::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < count; ++i) indexes[i]->normalize(normalizer);
}

void QorEvalSymbolSubMapI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (long i = 0; i < count; ++i) visitor->visitChildren(this, indexes[i]);
}

QorSymbolI* QorEvalSymbolSubMapI::item() const {
  QorMapI* level = map;
  for (long i = 0; i < count; ++i) {
    if (!level) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");
    long p = indexes[i]->getAbsoluteIndex(level);
    if (p < 0 || p >= level->getItems()->getSize()) {
      QorDiscreteDataCollectionI* s = level->getIndexer();
      QorKalObject shown = s && p >= 0 && p < s->getSize() ? QorKalObject(s->getMapItem(p)) : QorKalObject(p);
      throw QorMapOutOfBoundException(level, shown);
    }
    if (i + 1 < count) {
      if (level->getNbDim() <= 1) throw QorWrongUsage("Wrong dimension");
      level = level->getSubMap(p);
    } else {
      if (level->getNbDim() != 1) throw QorWrongUsage("Wrong dimension");
      return static_cast<QorSymbolI*>(level->getAtAbsoluteIndex(p).getPointer());
    }
  }
  return nullptr;
}

void QorEvalSymbolSubMapI::computeValue() {
  value = nullptr;
  for (long i = 0; i < count; ++i)
    if (!indexes[i]->isBound()) return;
  value = item();
}

// The item is data: another value is a failure.
void QorEvalSymbolSubMapI::setValueInternal(void* v) {
  for (long i = 0; i < count; ++i)
    if (!indexes[i]->isBound()) return;
  void* own = item();
  value = own;
  if (own != v) fail();
}

long QorEvalSymbolSubMapI::getAbsoluteIndex(QorMapI* target) {
  if (!isBound()) throw QorModelEvaluator::Unbound(extractable);
  return target->fastGetAbsoluteIndex(QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Symbol), value));
}

namespace {

// The chain's index nodes, outermost first, from its last level.
QorEvalExprI* symbolSubMap(QorAdvModelEvaluatorI* ev, const QorSymbolSubMapExprI* last) {
  QorMapI* map = last->getMap();
  if (!map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  long count = last->getLevel();
  if (count != map->getNbDim()) throw QorWrongUsage("Wrong dimension");
  QorEvalIndexExprI** indexes = QorEvalNodeArray<QorEvalIndexExprI>(ev, count);
  const QorSymbolSubMapExprI* level = last;
  for (long i = count - 1; i >= 0 && level; --i) {
    auto* index = static_cast<QorEvalIndexExprI*>(QorEvalChild(ev, level->getIndex()));
    index->useIndexer(level->getIndexer());
    indexes[i] = index;
    level = level->getParent();
  }
  return QorEvalMake<QorEvalSymbolSubMapI>(ev, QorEvalMutable(last), indexes, count, map);
}

}  // namespace

void QorEvalRegisterSymbolArrayExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorSymbolSubMapExprI, symbolSubMap>(t);
}
