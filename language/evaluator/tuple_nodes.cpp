#include "language/evaluator/tuple_nodes.h"

#include <iostream>

#include "language/arrays/map.h"
#include "language/arrays/tuple_cells.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/substitution.h"
#include "language/evaluator/tuple_generator.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"


namespace {

const double kInf = 1.0 / 0.0;

QorEnvI* valueEnv(QorAdvModelEvaluatorI* ev) { return ev->targetEnv ? ev->targetEnv : ev->getEnv(); }

// Writes one cell at position and advances it.
void putCell(long& position, QorTupleCellArray cells, QorTupleCell cell) {
  if (position < 0) throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
  if (position >= cells.getSize())
    throw QorWrongUsage(
        "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of "
        "array");
  cells[position] = cell;
  ++position;
}

long totalColumns(const QorTupleSchemaI* schema) {
  if (!schema) return 0;
  return schema->hasNestedTuple() ? schema->getTotalColumnNumber() : schema->getSize();
}

// The collection holding the tuple a nested column names, and that tuple's index in it. A column
// that references another tuple set names the referenced set's tuple.
QorTupleCollectionI* nestedTarget(QorTupleI* t, long column, long& index) {
  QorTupleCollectionI* c = t->getCollection();
  if (column < 0) throw QorWrongUsage("can not get negative column of tupleSet");
  if (!c || column >= c->getColumnNumber())
    throw QorWrongUsage("ASSERT FAILED: QorAdvModelEvaluatorI::makeTupleValue: Column is not an imbricated tupleSet");
  QorDataCollectionI* col = c->getColumn(column);
  if (col->isTupleCollection()) {
    index = t->getIndex();
    return static_cast<QorTupleCollectionI*>(col);
  }
  if (!col->isTupleRefColumn())
    throw QorWrongUsage("ASSERT FAILED: QorAdvModelEvaluatorI::makeTupleValue: Column is not an imbricated tupleSet");
  auto* ref = static_cast<QorTupleRefDataColumnI*>(col);
  const long row = t->getIndex() < 0 ? -1 : c->getAbsoluteIndexFromTupleIndex(t->getIndex());
  if (row < 0 || row >= ref->getSize()) throw QorWrongUsage("Tuple not found");
  index = ref->getValue(row);
  return ref->getReferencedSet();
}

}  // namespace

bool QorEvalPathCrossesReference(const QorTupleCollectionI* collection, const long* path, long size) {
  const QorTupleCollectionI* c = collection;
  for (long i = 0; c && i + 1 < size; ++i) {
    if (path[i] < 0 || path[i] >= c->getColumnNumber()) return false;
    QorDataCollectionI* col = c->getColumn(path[i]);
    if (col->isTupleRefColumn()) return true;
    c = col->isTupleCollection() ? static_cast<const QorTupleCollectionI*>(col) : nullptr;
  }
  return false;
}

// ---- tuple expression base ----

QorEvalTupleExprI::QorEvalTupleExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e)
    : QorEvalAnyExprI(ev, e), indexer(nullptr), sharedExportedCells(nullptr), tuple(nullptr), columnTuple(nullptr),
      keysOnly(0) {
  valueKind = 1;
  ev->keepNode(this);
}

QorTupleI* QorEvalTupleExprI::getTupleValue() {
  computeUpdateValue();
  return static_cast<QorTupleI*>(value);
}

QorDiscreteDataCollectionI* QorEvalTupleExprI::getIndexer() const { return getTupleIndexer(); }

QorTupleCollectionI* QorEvalTupleExprI::getTupleIndexer() const {
  if (indexer) return indexer;
  return value ? static_cast<QorTupleI*>(value)->getCollection() : nullptr;
}

void QorEvalTupleExprI::useIndexer(QorDiscreteDataCollectionI* c) {
  if (!c || c == indexer) return;
  if (c->isTupleSet()) {
    indexer = static_cast<QorTupleCollectionI*>(c);
    if (extractable && extractable->isType(QorSchemaExprI::GetTypeInfo())) {
      auto* se = static_cast<QorSchemaExprI*>(extractable);
      if (!se->getSchema()) se->setSchema(indexer->getSchema());
    }
    return;
  }
  if (c->isTupleCollection() && static_cast<QorTupleCollectionI*>(c)->hasReference())
    throw QorWrongUsage("QorEvalTupleExprI::useIndexer not with reference");
}

QorTupleI* QorEvalTupleExprI::aim(QorTupleI** slot, QorTupleCollectionI* c, long row) {
  return evaluator->makeTuple(slot, c, row);
}

// ---- evaluator-owned tuples and schemas ----

QorEvalTupleI* QorAdvModelEvaluatorI::makeTuple(QorTupleI** slot, QorTupleCollectionI* c, long row) {
  if (*slot) {
    if ((*slot)->getCollection() != c) (*slot)->setCollection(c, 0);
    (*slot)->setIndex(row);
    return static_cast<QorEvalTupleI*>(*slot);
  }
  void* where = nodeAllocator->allocate(sizeof(QorEvalTupleI));
  auto* t = new (where) QorEvalTupleI(getEnv(), c, row);
  *slot = t;
  return t;
}

QorEvalTupleI* QorAdvModelEvaluatorI::makeTupleValue(QorTupleI** slot, QorTupleI* tuple, long column) {
  if (column == -1) throw QorWrongUsage("can not get negative column of tupleSet");
  long index = -1;
  QorTupleCollectionI* c = nestedTarget(tuple, column, index);
  return makeTuple(slot, c, index);
}

QorTupleSchemaI* QorAdvModelEvaluatorI::buildSchema(const QorTuplePatternI* pattern) const {
  QorEnvI* env = targetEnv ? targetEnv : getEnv();
  auto* schema = new (env) QorTupleSchemaI(env);
  for (long i = 0; i < pattern->getCount(); ++i) {
    QorKalObject item = *pattern->getItem(i);
    const long t = static_cast<long>(item.getType());
    auto* x = static_cast<QorExtractableI*>(item.getPointer());
    if (t & QorObjectBase::TuplePattern)
      schema->addTupleColumn(buildSchema(static_cast<QorTuplePatternI*>(item.getPointer())));
    else if (t & QorObjectBase::Int)
      schema->addIntColumn();
    else if (t & QorObjectBase::Num)
      schema->addNumColumn();
    else if (t & (QorObjectBase::Symbol | QorObjectBase::String))
      schema->addSymbolColumn();
    else if (t & QorObjectBase::IntCollection)
      schema->addIntCollectionColumn();
    else if (t & QorObjectBase::NumCollection)
      schema->addNumCollectionColumn();
    else if (t & QorObjectBase::SymbolCollection)
      schema->addAnyCollectionColumn();
    else if (t & QorObjectBase::Tuple) {
      const QorTupleSchemaI* nested = nullptr;
      if (t & QorObjectBase::Object) {
        if (t & QorObjectBase::Constraint) throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
        QorEvalExprI* node = getExpr(x);
        if (node && node->isType(QorEvalTupleExprI::GetTypeInfo()))
          static_cast<QorEvalTupleExprI*>(node)->findSchema(nested);
        if (!nested && x->isType(QorSchemaExprI::GetTypeInfo())) nested = static_cast<QorSchemaExprI*>(x)->getSchema();
      } else {
        if (t != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
        nested = static_cast<QorTupleI*>(item.getPointer())->getSchema();
      }
      if (!nested) throw QorWrongUsage("Unknown column type");
      schema->addTupleColumn(const_cast<QorTupleSchemaI*>(nested));
    } else {
      throw QorWrongUsage("Unknown column type");
    }
  }
  return schema;
}

bool QorEvalTupleExprI::SameTuple(QorTupleI* a, QorTupleI* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  QorTupleCollectionI* ca = a->getCollection();
  QorTupleCollectionI* cb = b->getCollection();
  if (ca == cb) {
    if (a->getIndex() == b->getIndex()) return true;
    if (!ca) return false;
    return ca->areEquivalents(ca->getAbsoluteIndexFromTupleIndex(a->getIndex()),
                              ca->getAbsoluteIndexFromTupleIndex(b->getIndex()));
  }
  if (!ca || !cb || a->getIndex() < 0 || b->getIndex() < 0) return false;
  QorTupleCellArray x(ca->makeTupleCells(ca->getAbsoluteIndexFromTupleIndex(a->getIndex())));
  QorTupleCellArray y(cb->makeTupleCells(cb->getAbsoluteIndexFromTupleIndex(b->getIndex())));
  bool same = x.getSize() == y.getSize() && x == y;
  x.end();
  y.end();
  return same;
}

void QorEvalTupleExprI::bindTuple(QorTupleI* t) {
  computeUpdateValue();
  if (value == t || !t) return;
  if (value) {
    if (SameTuple(static_cast<QorTupleI*>(value), t)) return;
    fail();
  }
  value = aim(&tuple, t->getCollection(), t->getIndex());
  notifyObservers();
  setValueInternal(value);
}

void QorEvalTupleExprI::excludeTuple(QorTupleI* t) {
  computeUpdateValue();
  if (value && SameTuple(static_cast<QorTupleI*>(value), t)) fail();
}

long QorEvalTupleExprI::getAbsoluteIndex(QorMapI* map) {
  QorTupleI* t = getTupleValue();
  if (!t) throw QorIndex::NotSubstituted(extractable);
  return map->fastGetAbsoluteIndex(QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Tuple), t));
}

QorEvalPathArray* QorEvalTupleExprI::buildPathArray(long n) const {
  QorEvalPathArray* path;
  if (!evaluator->freePathArrays.empty()) {
    path = evaluator->freePathArrays.back();
    evaluator->freePathArrays.pop_back();
  } else {
    void* where = evaluator->workAllocator->allocate(sizeof(QorEvalPathArray));
    path = new (where) QorEvalPathArray(evaluator->workAllocator);
  }
  if (path->capacity < n) {
    long capacity = 1;
    while (capacity < n) capacity *= 2;
    auto* data = static_cast<long*>(evaluator->workAllocator->allocate(sizeof(long) * capacity));
    for (long i = 0; i < path->size && i < capacity; ++i) data[i] = path->data[i];
    if (path->data) evaluator->workAllocator->free(path->data, sizeof(long) * path->capacity);
    path->data = data;
    path->capacity = capacity;
  }
  path->size = n;
  return path;
}

void QorEvalTupleExprI::findSchema(const QorTupleSchemaI*& s) const {
  if (QorTupleCollectionI* c = getTupleIndexer()) {
    s = c->getSchema();
    return;
  }
  if (extractable && extractable->isType(QorSchemaExprI::GetTypeInfo())) {
    if (const QorTupleSchemaI* own = static_cast<QorSchemaExprI*>(extractable)->getSchema()) s = own;
  }
}

QorTupleI* QorEvalTupleExprI::getSubstitutionAsTuple() {
  QorTupleI* t = getTupleValue();
  if (!t) throw QorModelEvaluator::Unbound(extractable);
  return t;
}

long QorEvalTupleExprI::getArity() const {
  const QorTupleSchemaI* s = nullptr;
  findSchema(s);
  return totalColumns(s);
}

long QorEvalTupleExprI::getExportedArity() const {
  if (!keysOnly) return getArity();
  const QorTupleSchemaI* s = nullptr;
  findSchema(s);
  return s ? s->getOrMakeTotalKeyIndexes().getSize() : 0;
}

QorTupleCellArray QorEvalTupleExprI::getOrMakeSharedExportedTupleCells() {
  long n = getExportedArity();
  if (!sharedExportedCells) {
    QorMemoryManager mm(getEvaluator()->getEnv()->getGeneralAllocator());
    sharedExportedCells = QorTupleCellArray(mm, n).getImpl();
  } else if (sharedExportedCells->getSize() != n) {
    QorTupleCellArray(sharedExportedCells).resize(n);
  }
  return QorTupleCellArray(sharedExportedCells);
}

void QorEvalTupleExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  QorTupleI* t = getSubstitutionAsTuple();
  QorTupleCollectionI* c = t->getCollection();
  long absolute = c->getAbsoluteIndexFromTupleIndex(t->getIndex());
  const QorTupleSchemaI* s = c->getSchema();
  if (keysOnly) {
    long n = s->getOrMakeTotalKeyIndexes().getSize();
    if (position < 0 || position + n > cells.getSize())
      throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
    c->fillTupleKeysFromIndex(cells, absolute, position);
    position += n;
    return;
  }
  long n = totalColumns(s);
  if (position < 0 || position + n > cells.getSize())
    throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
  c->fillTupleCellsFromIndex(cells, absolute, position);
  position += n;
}

void QorEvalTupleExprI::releaseAllResources() {
  if (sharedExportedCells) {
    QorTupleCellArray(sharedExportedCells).end();
    sharedExportedCells = nullptr;
  }
  tuple = nullptr;
  columnTuple = nullptr;
  QorEvalAnyExprI::releaseAllResources();
}

// ---- tuple index ----

QorEvalTupleIndexI::QorEvalTupleIndexI(QorAdvModelEvaluatorI* ev, QorExtractableI* index)
    : QorEvalTupleExprI(ev, index), substitutionTuple(nullptr) {
  indexKey = index;
}

void QorEvalTupleIndexI::normalize(QorEvalNormalizer& normalizer) {
  if (isBound()) return;
  normalizer.accept(indexKey);
}

void QorEvalTupleIndexI::accept(QorEvalExprVisitor* visitor) const { visitor->visitIndex(this); }

void QorEvalTupleIndexI::computeValue() {
  if (evaluator->indexStack.findGeneratorByKey(reinterpret_cast<long>(indexKey))) {
    value = nullptr;
    return;
  }
  void* found = nullptr;
  QorSubstitutionManager* substitutions = evaluator->getSubstitutionManager();
  if (substitutions && substitutions->getAnyIndex(reinterpret_cast<long>(indexKey), found) && found) {
    value = found;
    return;
  }
  value = nullptr;
}

void QorEvalTupleIndexI::setValueInternal(void*) {}

void QorEvalTupleIndexI::substituteTo(void* v) {
  QorEvalExprI::updateStamp();
  auto* t = static_cast<QorTupleI*>(v);
  if (value == v || (value && t && value == tuple && tuple->getCollection() == t->getCollection() &&
                     tuple->getIndex() == t->getIndex()))
    return;
  value = t ? aim(&tuple, t->getCollection(), t->getIndex()) : nullptr;
  notifyObservers();
}

void QorEvalTupleIndexI::substituteTo(QorTupleI* t, long column) {
  long index = -1;
  QorTupleCollectionI* c = nestedTarget(t, column, index);
  bindTuple(aim(&substitutionTuple, c, index));
}

void QorEvalTupleIndexI::updateStamp(unsigned long s) { stamp = s; }

QorEvalPathArray* QorEvalTupleIndexI::buildPathArray(long n) const { return QorEvalTupleExprI::buildPathArray(n); }

QorTupleI* QorEvalTupleIndexI::getSubstitution() {
  if (!isBound()) throw QorIndex::NotSubstituted(extractable);
  return static_cast<QorTupleI*>(value);
}

// ---- tuple pattern ----

long QorSchemaHashFunction(const QorTupleSchemaI* schema, long buckets) {
  long sum = 0;
  schema->makeTotalColumnDefinitionArray();
  for (QorColumnDefinitionI* c : schema->getTotalColumnDefinitions()) {
    long v = static_cast<long>(c->getType()) + (c->getKeyProperty() ? 50 : 0);
    sum += QorIntDataTableHashFunction(v, buckets);
  }
  return QorIntDataTableHashFunction(sum, buckets);
}

long QorSchemaCompFunction(const QorTupleSchemaI* a, const QorTupleSchemaI* b) {
  return a == b || a->isCompatibleWith(b);
}

long QorPatternHashFunction(QorEvalTuplePatternI* pattern, long buckets) {
  return QorIntDataTableHashFunction(pattern->getArity(), buckets);
}

long QorPatternCompFunction(QorEvalTuplePatternI* a, QorEvalTuplePatternI* b) {
  if (a->getArity() != b->getArity() || a->keysOnly != b->keysOnly) return 0;
  for (long i = 0; i < a->getArity(); ++i)
    if (a->getItem(i) != b->getItem(i)) return 0;
  return 1;
}

QorEvalTuplePatternI::QorEvalTuplePatternI(QorAdvModelEvaluatorI* ev, long n, QorEvalExprI** itemNodes,
                                           QorExtractableI* pattern, long keys)
    : QorEvalTupleIndexI(ev, pattern), source(nullptr), count(n), items(itemNodes), ownsSchema(0), schema(nullptr) {
  valueKind = 0;
  keysOnly = keys;
  for (long i = 0; i < count; ++i)
    if (items[i] && !items[i]->isConst()) items[i]->addObserver(this);
}

QorEvalExprI* QorEvalTuplePatternI::getItem(long i) const {
  if (i < 0 || i >= count) throw QorWrongUsage("ASSERT FAILED: Index out of bounds.");
  if (!items[i]) throw QorWrongUsage("ASSERT FAILED: Access Null pattern item.");
  return items[i];
}

void QorEvalTuplePatternI::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < count; ++i) getItem(i)->normalize(normalizer);
  // A pattern bound by an enclosing pattern generator is an index in scope;
  // otherwise it is an expression built from its items.
  long key = reinterpret_cast<long>(indexKey);
  if (normalizer.contains(key)) normalizer.accept(key);
}

void QorEvalTuplePatternI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visitIndex(this);
  for (long i = 0; i < count; ++i) visitor->visitChildren(this, items[i]);
}

void QorEvalTuplePatternI::useIndexer(QorDiscreteDataCollectionI* c) {
  if (!c) {
    indexer = nullptr;
    return;
  }
  if (c == indexer) return;
  if (c->isTupleSet()) {
    indexer = static_cast<QorTupleCollectionI*>(c);
    schema = indexer->getSchema();
    if (schema->hasNestedTuple()) {
      for (long i = 0; i < count && i < indexer->getColumnNumber(); ++i) {
        QorEvalExprI* item = items[i];
        if (item && item->isType(QorEvalTupleExprI::GetTypeInfo()) && indexer->getColumn(i)->isTupleSet())
          static_cast<QorEvalTupleExprI*>(item)->useIndexer(static_cast<QorDiscreteDataCollectionI*>(indexer->getColumn(i)));
      }
    }
    return;
  }
  if (c->isTupleCollection() && static_cast<QorTupleCollectionI*>(c)->hasReference())
    throw QorWrongUsage("QorEvalTupleExprI::useIndexer not with reference");
}

bool QorEvalTuplePatternI::areItemsBound() {
  for (long i = 0; i < count; ++i)
    if (!static_cast<QorEvalIndexExprI*>(getItem(i))->areItemsBound()) return false;
  return true;
}

bool QorEvalTuplePatternI::isConst() const {
  for (long i = 0; i < count; ++i)
    if (!items[i] || !items[i]->isConst()) return false;
  return true;
}

long QorEvalTuplePatternI::getExportedArity() const {
  long n = 0;
  for (long i = 0; i < count; ++i) n += getItem(i)->getExportedArity();
  return n;
}

long QorEvalTuplePatternI::getTotalItemNumber() const {
  long n = 0;
  for (long i = 0; i < count; ++i) n += getItem(i)->getTotalItemNumber();
  return n;
}

QorEvalExprI* QorEvalTuplePatternI::getTotalItem(long n) const {
  for (long i = 0; i < count; ++i) {
    QorEvalExprI* item = items[i];
    if (item && item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      long t = item->getTotalItemNumber();
      if (n < t) return static_cast<QorEvalTuplePatternI*>(item)->getTotalItem(n);
      n -= t;
      continue;
    }
    if (n == 0) return item;
    --n;
  }
  return nullptr;
}

void QorEvalTuplePatternI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  for (long i = 0; i < count; ++i) getItem(i)->exportSubstitutionAsTupleCellArray(position, cells);
}

void QorEvalTuplePatternI::exportSubstitutionAsTupleCellArray(QorTupleCellArray cells) {
  long position = 0;
  exportSubstitutionAsTupleCellArray(position, cells);
}

void QorEvalTuplePatternI::propagateValue(QorTupleI* t) {
  for (long i = 0; i < count; ++i) getItem(i)->substituteTo(t, i);
}

void QorEvalTuplePatternI::substituteTo(void* v) {
  QorEvalTupleIndexI::substituteTo(v);
  if (v) propagateValue(static_cast<QorTupleI*>(v));
}

void QorEvalTuplePatternI::setValueInternal(void* v) {
  auto* t = static_cast<QorTupleI*>(v);
  value = aim(&tuple, t->getCollection(), t->getIndex());
  propagateValue(t);
}

void QorEvalTuplePatternI::updateStamp() {
  stamp = evaluator->currentStamp;
  for (long i = 0; i < count; ++i)
    if (items[i]) items[i]->updateStamp();
}

void QorEvalTuplePatternI::updateStamp(unsigned long s) {
  stamp = s;
  for (long i = 0; i < count; ++i)
    if (items[i]) items[i]->updateStamp();
}

const QorTupleSchemaI* QorEvalTuplePatternI::getSchema() {
  if (schema) return schema;
  auto* se = static_cast<QorSchemaExprI*>(extractable);
  if (se && se->getSchema()) return schema = se->getSchema();
  return makeSchema();
}

const QorTupleSchemaI* QorEvalTuplePatternI::makeSchema() {
  QorEnvI* env = valueEnv(evaluator);
  auto* s = new (env) QorTupleSchemaI(env);
  for (long i = 0; i < count; ++i) {
    QorEvalExprI* item = getItem(i);
    if (item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      s->addTupleColumn(const_cast<QorTupleSchemaI*>(static_cast<QorEvalTuplePatternI*>(item)->getSchema()));
    } else if (item->isType(QorEvalTupleExprI::GetTypeInfo())) {
      const QorTupleSchemaI* nested = nullptr;
      static_cast<QorEvalTupleExprI*>(item)->findSchema(nested);
      if (!nested) throw QorWrongUsage("Unknown column type");
      s->addTupleColumn(const_cast<QorTupleSchemaI*>(nested));
    } else if (item->isType(QorEvalIntCollectionExprI::GetTypeInfo())) {
      s->addIntCollectionColumn();
    } else if (item->isType(QorEvalFloatCollectionExprI::GetTypeInfo())) {
      s->addNumCollectionColumn();
    } else if (item->isType(QorEvalSymbolCollectionExprI::GetTypeInfo())) {
      s->addAnyCollectionColumn();
    } else if (item->isInteger()) {
      s->addIntColumn();
    } else if (item->isNumeric()) {
      s->addNumColumn();
    } else if (item->isSymbolic()) {
      s->addSymbolColumn();
    } else {
      throw QorWrongUsage("Unknown column type");
    }
  }
  ownsSchema = 1;
  schema = s;
  return schema;
}

void QorEvalTuplePatternI::releaseResources() {
  if (ownsSchema) {
    ownsSchema = 0;
    schema = nullptr;
  }
  QorEvalTupleIndexI::releaseResources();
}

void QorEvalTuplePatternI::computeValue() {
  value = nullptr;
  // Also while its generator enumerates it: the items then hold the columns
  // of the current tuple.
  if (!areItemsBound()) return;
  if (source) {
    auto* t = static_cast<QorTupleI*>(source->getValue());
    value = aim(&tuple, t->getCollection(), t->getIndex());
    if (t->getIndex() != -1) return;
    value = nullptr;
  }
  QorTupleCellArray cells = getOrMakeSharedExportedTupleCells();
  exportSubstitutionAsTupleCellArray(cells);
  if (indexer && indexer->isTupleSet()) {
    auto* set = static_cast<QorTupleSetI*>(indexer);
    long absolute = -1;
    if (keysOnly && set->isKeyEnabled()) {
      set->createTupleHash();
      if (set->getKeyHash()->getCount() < set->getSize()) set->fillTupleHash();
      if (set->getSize() > 0)
        if (auto* e = set->getKeyHash()->lookup(cells.getImpl())) absolute = e->value;
    } else if (cells.getSize() == totalColumns(set->getSchema())) {
      absolute = set->getIndex(cells);
    }
    if (absolute >= 0) {
      value = aim(&tuple, set, set->getTupleIndexFromAbsoluteIndex(absolute));
      return;
    }
  }
  // Not a tuple of the indexer: the row of the anonymous set of its schema.
  if (!schema || schema->getKeyPropertyFlag() || cells.getSize() != totalColumns(schema)) {
    schema = nullptr;
    makeSchema();
  }
  auto*& table = evaluator->tupleSetsBySchema;
  if (!table) {
    QorGenAlloc* alloc = evaluator->getEnv()->getGeneralAllocator();
    table = new (alloc->alloc(sizeof(*table)))
        QorEnvHashTable<const QorTupleSchemaI*, QorTupleSetI*>(alloc, 31, QorSchemaHashFunction, QorSchemaCompFunction, false);
  }
  QorTupleSetI* set;
  if (auto* e = table->lookup(schema)) {
    set = e->value;
  } else {
    set = new (valueEnv(evaluator)) QorTupleSetI(valueEnv(evaluator), schema);
    table->addWithoutCheck(schema, set);
  }
  long row = set->commit(cells, 1);
  value = aim(&tuple, set, set->getTupleIndexFromAbsoluteIndex(row));
}

// ---- tuple constant ----

QorEvalTupleConstI::QorEvalTupleConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorTupleI* t)
    : QorEvalTupleExprI(ev, e) {
  value = t;
  flags |= 1;
  if (t) indexer = t->getCollection();
}

void QorEvalTupleConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

QorEvalTupleConstI* QorEvalTupleConstOf(QorAdvModelEvaluatorI* ev, QorTupleI* t, const QorExtractableI* owner) {
  if (auto* e = ev->tupleConstants->lookup(t)) return static_cast<QorEvalTupleConstI*>(e->value);
  auto* node = new (ev->nodeAllocator) QorEvalTupleConstI(ev, const_cast<QorExtractableI*>(owner), t);
  ev->tupleConstants->addWithoutCheck(t, node);
  return node;
}

// ---- cells ----

long QorEvalTupleCellLink::resolve() {
  if (column >= 0) return column;
  const QorTupleSchemaI* s = nullptr;
  tupleExpr->findSchema(s);
  if (!s) {
    if (QorTupleI* t = tupleExpr->getTupleValue()) s = t->getSchema();
  }
  if (!s) return -1;
  column = s->getColumnIndex(name);
  if (column < 0) throw QorWrongUsage("Column does not exist");
  return column;
}

bool QorEvalTupleCellLink::isTuplePath() const { return tupleExpr->indexKey != nullptr || tupleExpr->isTuplePath(); }

QorEvalPathArray* QorEvalTupleCellLink::buildPathArray(long n) const {
  QorEvalPathArray* path = tupleExpr->buildPathArray(n + 1);
  path->data[path->size - n - 1] = column;
  return path;
}

QorTupleI* QorEvalTupleCellLink::operand() const {
  if (!tupleExpr->isBound()) return nullptr;
  return tupleExpr->getTupleValue();
}

#define QOR_EVAL_TUPLE_CELL_COMMON(Cls, Base)                                                                \
  Cls::Cls(QorAdvModelEvaluatorI* ev, QorEvalTupleExprI* t, QorExtractableI* cell, QorSymbolI* column)         \
      : Base(ev, cell), link{t, column, -1} {                                                                   \
    t->addObserver(this);                                                                                       \
  }                                                                                                             \
  void Cls::normalize(QorEvalNormalizer& normalizer) {                                                          \
    link.tupleExpr->normalize(normalizer);                                                                      \
    link.resolve();                                                                                             \
  }                                                                                                             \
  void Cls::accept(QorEvalExprVisitor* visitor) const {                                                         \
    visitor->visit(this);                                                                                       \
    visitor->visitChildren(this, link.tupleExpr);                                                               \
  }

QOR_EVAL_TUPLE_CELL_COMMON(QorEvalIntTupleCellExprI, QorEvalIntExprI)
QOR_EVAL_TUPLE_CELL_COMMON(QorEvalNumTupleCellExprI, QorEvalFloatExprI)
QOR_EVAL_TUPLE_CELL_COMMON(QorEvalSymbolTupleCellExprI, QorEvalAnyExprI)

void QorEvalIntTupleCellExprI::computeRange() {
  min = -QorEvalIntInf;
  max = QorEvalIntInf;
  if (QorTupleI* t = link.operand()) min = max = t->getIntValue(link.resolve());
}

void QorEvalIntTupleCellExprI::setRangeInternal(long lo, long hi) {
  if (QorTupleI* t = link.operand()) {
    long v = t->getIntValue(link.resolve());
    if (v < lo || v > hi) fail();
    min = max = v;
    return;
  }
  min = lo;
  max = hi;
}

void QorEvalNumTupleCellExprI::computeRange() {
  lb = -kInf;
  ub = kInf;
  if (QorTupleI* t = link.operand()) lb = ub = t->getNumValue(link.resolve());
}

void QorEvalNumTupleCellExprI::setRangeInternal(double lo, double hi) {
  if (QorTupleI* t = link.operand()) {
    double v = t->getNumValue(link.resolve());
    if (v < lo || v > hi) fail();
    lb = ub = v;
    return;
  }
  lb = lo;
  ub = hi;
}

void QorEvalSymbolTupleCellExprI::computeValue() {
  value = nullptr;
  if (QorTupleI* t = link.operand()) value = t->getSymbolValue(link.resolve());
}

void QorEvalSymbolTupleCellExprI::setValueInternal(void* v) {
  QorTupleI* t = link.operand();
  if (!t) return;
  void* own = t->getSymbolValue(link.resolve());
  value = own;
  if (own != v) fail();
}

long QorEvalSymbolTupleCellExprI::getAbsoluteIndex(QorMapI* map) {
  return map->fastGetAbsoluteIndex(
      QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Symbol), getSubstitutionAsSymbol()));
}

QorSymbolI* QorEvalSymbolTupleCellExprI::getSubstitutionAsSymbol() {
  if (!isBound()) throw QorModelEvaluator::Unbound(extractable);
  return static_cast<QorSymbolI*>(value);
}

QorEvalTupleTupleCellExprI::QorEvalTupleTupleCellExprI(QorAdvModelEvaluatorI* ev, QorEvalTupleExprI* t,
                                                       QorExtractableI* cell, QorSymbolI* column, long keys)
    : QorEvalTupleExprI(ev, cell), link{t, column, -1} {
  keysOnly = keys;
  t->addObserver(this);
}

void QorEvalTupleTupleCellExprI::normalize(QorEvalNormalizer& normalizer) {
  link.tupleExpr->normalize(normalizer);
  const QorTupleSchemaI* s = nullptr;
  findSchema(s);
}

void QorEvalTupleTupleCellExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, link.tupleExpr);
}

void QorEvalTupleTupleCellExprI::findSchema(const QorTupleSchemaI*& s) const {
  const QorTupleSchemaI* outer = nullptr;
  link.tupleExpr->findSchema(outer);
  if (outer) {
    auto& l = const_cast<QorEvalTupleCellLink&>(link);
    if (l.column < 0) l.column = outer->getColumnIndex(link.name);
    if (l.column < 0) throw QorWrongUsage("Column does not exist");
    s = outer->getTupleColumn(l.column);
    return;
  }
  if (!indexer) throw QorWrongUsage("QorEvalTupleTupleCellExprI::normalize");
  s = indexer->getSchema();
}

void QorEvalTupleTupleCellExprI::computeValue() {
  value = nullptr;
  QorTupleI* t = link.operand();
  if (!t) return;
  long index = -1;
  QorTupleCollectionI* c = nestedTarget(t, link.resolve(), index);
  value = aim(&tuple, c, index);
}

void QorEvalTupleTupleCellExprI::setValueInternal(void*) { computeValue(); }

void QorEvalTupleTupleCellExprI::substituteTo(QorTupleI* t, long column) {
  long index = -1;
  QorTupleCollectionI* c = nestedTarget(t, column, index);
  bindTuple(aim(&columnTuple, c, index));
}

QorTupleI* QorEvalTupleTupleCellExprI::getSubstitutionAsTuple() {
  QorTupleI* t = link.operand();
  if (!t) throw QorModelEvaluator::Unbound(extractable);
  long index = -1;
  QorTupleCollectionI* c = nestedTarget(t, link.resolve(), index);
  return aim(&tuple, c, index);
}

// ---- tuple comparisons ----

namespace {
QorTupleI* tupleOf(QorEvalAnyExprI* n) { return static_cast<QorTupleI*>(n->value); }
void bindSide(QorEvalAnyExprI* n, QorTupleI* t) {
  if (n->isType(QorEvalTupleExprI::GetTypeInfo()))
    static_cast<QorEvalTupleExprI*>(n)->bindTuple(t);
  else
    n->setValue(t);
}
}  // namespace

void QorEvalTupleEqI::computeRange() {
  min = 0;
  max = 1;
  if (x->isBound() && y->isBound()) min = max = QorEvalTupleExprI::SameTuple(tupleOf(x), tupleOf(y)) ? 1 : 0;
}

void QorEvalTupleEqI::propagate() {
  bool xb = x->isBound(), yb = y->isBound();
  if (xb && yb) {
    if (!QorEvalTupleExprI::SameTuple(tupleOf(x), tupleOf(y))) fail();
  } else if (xb) {
    bindSide(y, tupleOf(x));
  } else if (yb) {
    bindSide(x, tupleOf(y));
  }
}

QorEvalConstraintI* QorEvalTupleEqI::makeOpposite() {
  return new (evaluator->nodeAllocator) QorEvalTupleNeqI(evaluator, extractable, x, y);
}

void QorEvalTupleNeqI::computeRange() {
  min = 0;
  max = 1;
  if (x->isBound() && y->isBound()) min = max = QorEvalTupleExprI::SameTuple(tupleOf(x), tupleOf(y)) ? 0 : 1;
}

void QorEvalTupleNeqI::propagate() {
  if (x->isBound() && y->isBound() && QorEvalTupleExprI::SameTuple(tupleOf(x), tupleOf(y))) fail();
}

QorEvalConstraintI* QorEvalTupleNeqI::makeOpposite() {
  return new (evaluator->nodeAllocator) QorEvalTupleEqI(evaluator, extractable, x, y);
}

// ---- set-valued cells ----

QOR_EVAL_TUPLE_CELL_COMMON(QorEvalIntCollectionTupleCellExprI, QorEvalIntCollectionExprI)
QOR_EVAL_TUPLE_CELL_COMMON(QorEvalNumCollectionTupleCellExprI, QorEvalFloatCollectionExprI)
QOR_EVAL_TUPLE_CELL_COMMON(QorEvalSymbolCollectionTupleCellExprI, QorEvalSymbolCollectionExprI)

namespace {
void* columnSet(QorEvalTupleCellLink& link) {
  QorTupleI* t = link.operand();
  if (!t) return nullptr;
  long c = link.resolve();
  if (c < 0) return nullptr;
  return t->getCollectionValue(c);
}
}  // namespace

bool QorEvalIntCollectionTupleCellExprI::isCollectionBound() { return link.tupleExpr->isBound(); }
void QorEvalIntCollectionTupleCellExprI::computeValue() { value = static_cast<QorIntCollectionI*>(columnSet(link)); }
void QorEvalIntCollectionTupleCellExprI::computeRange() {
  min = -QorEvalIntInf;
  max = QorEvalIntInf;
}
void QorEvalIntCollectionTupleCellExprI::setRangeInternal(long lo, long hi) {
  min = lo;
  max = hi;
}
// The set belongs to the tuple: only the iterators are let go.
void QorEvalIntCollectionTupleCellExprI::releaseResources() {
  QorEvalExprI::releaseResources();
  value = nullptr;
}

bool QorEvalNumCollectionTupleCellExprI::isCollectionBound() { return link.tupleExpr->isBound(); }
void QorEvalNumCollectionTupleCellExprI::computeValue() {
  const QorTupleSchemaI* s = nullptr;
  link.tupleExpr->findSchema(s);
  if (!s && !link.tupleExpr->getTupleValue()) throw QorWrongUsage("QorEvalNumCollectionTupleCellExprI::normalize");
  value = static_cast<QorDataCollectionI*>(columnSet(link));
}
void QorEvalNumCollectionTupleCellExprI::computeRange() {
  lb = -kInf;
  ub = kInf;
}
void QorEvalNumCollectionTupleCellExprI::setRangeInternal(double lo, double hi) {
  lb = lo;
  ub = hi;
}
void QorEvalNumCollectionTupleCellExprI::releaseResources() {
  QorEvalExprI::releaseResources();
  value = nullptr;
}

bool QorEvalSymbolCollectionTupleCellExprI::isCollectionBound() { return link.tupleExpr->isBound(); }
void QorEvalSymbolCollectionTupleCellExprI::computeValue() { value = columnSet(link); }
void QorEvalSymbolCollectionTupleCellExprI::setValueInternal(void* v) {
  void* own = columnSet(link);
  if (!own) return;
  value = own;
  if (own != v) fail();
}
