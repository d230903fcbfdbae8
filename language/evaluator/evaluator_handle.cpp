// The evaluator handle, its iterator and the evaluator's exceptions; the
// comprehension and model nodes; the model visitors.
#include <iostream>
#include <new>

#include "language/arrays/map.h"
#include "language/arrays/map_index.h"
#include "language/arrays/set_table.h"
#include "language/evaluator/comprehension_aggregates.h"
#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/set_nodes.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_object.h"
#include "modelling/env/symbol.h"
#include "modelling/collections/handles.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_expr.h"

// --- exceptions ---

void QorAdvModelEvaluator::UnboundSlicer::print(std::ostream& os) const {
  os << "Slicing with unbound key: ";
  if (object) object->display(os);
}

void QorAdvModelEvaluator::AggregateSetBody::print(std::ostream& os) const {
  os << std::endl << "Filter on aggregate set body ";
  if (object) object->display(os);
  if (context) {
    os << " in ";
    context->display(os);
  }
  os << " cannot be interpreted";
}

void QorAdvModelEvaluator::ElementNumIndex::print(std::ostream& os) const {
  os << std::endl;
  if (object) object->display(os);
  os << ": indexing expression ";
  if (index) index->display(os);
  os << " is not integer";
}

// --- handle ---

QorAdvModelEvaluator::QorAdvModelEvaluator(QorAdvModelEvaluatorI* impl) : QorModelEvaluator(impl) {}

QorAdvModelEvaluator::QorAdvModelEvaluator(const QorEnv& env)
    : QorModelEvaluator(static_cast<QorAdvModelEvaluatorI*>(env.getImpl()->getModelEvaluator())) {}

QorAdvModelEvaluatorI* QorAdvModelEvaluator::getImpl() const {
  return static_cast<QorAdvModelEvaluatorI*>(QorModelEvaluator::getImpl());
}

QorEnv QorAdvModelEvaluator::getEnv() const { return QorEnv(getImpl()->getEnv()); }

namespace {
QorEvalNumExprI* boundNumNode(QorAdvModelEvaluatorI* ev, const QorExtractableI* x) {
  auto* node = static_cast<QorEvalNumExprI*>(ev->fetchExpr(x));
  if (!node->isBound()) throw QorModelEvaluator::Unbound(node->extractable);
  return node;
}
}  // namespace

long QorAdvModelEvaluator::getValue(const QorIntExprArg& e) const {
  return static_cast<long>(boundNumNode(getImpl(), e.getImpl())->getTheLB());
}

double QorAdvModelEvaluator::getValue(const QorNumExprArg& e) const {
  return boundNumNode(getImpl(), e.getImpl())->getTheLB();
}

double QorAdvModelEvaluator::getLB(const QorNumExprArg& e) const {
  return static_cast<QorEvalNumExprI*>(getImpl()->fetchExpr(e.getImpl()))->getTheLB();
}

double QorAdvModelEvaluator::getUB(const QorNumExprArg& e) const {
  return static_cast<QorEvalNumExprI*>(getImpl()->fetchExpr(e.getImpl()))->getTheUB();
}

long QorAdvModelEvaluator::evaluate(const QorIntIndex& index) const {
  auto* node = static_cast<QorEvalNumExprI*>(getImpl()->extractExpr(index.getImpl()));
  if (!node->isBound()) throw QorModelEvaluator::Unbound(node->extractable);
  return static_cast<long>(node->getTheLB());
}

double QorAdvModelEvaluator::evaluate(const QorNumIndex& index) const {
  auto* node = static_cast<QorEvalNumExprI*>(getImpl()->extractExpr(index.getImpl()));
  if (!node->isBound()) throw QorModelEvaluator::Unbound(node->extractable);
  return node->getTheLB();
}

long QorAdvModelEvaluator::evaluate(const QorIntExprArg& e) const {
  return getImpl()->evaluate(static_cast<QorIntExprI*>(e.getImpl()));
}

double QorAdvModelEvaluator::evaluate(const QorNumExprArg& e) const {
  return getImpl()->evaluate(static_cast<QorNumExprI*>(e.getImpl()));
}

long QorAdvModelEvaluator::evaluate(QorIntExprI* e) const { return getImpl()->evaluate(e); }

double QorAdvModelEvaluator::evaluate(QorNumExprI* e) const { return getImpl()->evaluate(e); }

QorIntCollection QorAdvModelEvaluator::evaluate(const QorIntCollectionExprArg& e) const {
  QorExtractableI* x = e.getImpl();
  if (x->isType(QorIntCollectionConstI::GetTypeInfo()))
    return QorIntCollection(static_cast<QorIntCollectionConstI*>(x)->getCollection());
  QorEvalExprI* node = getImpl()->extractAndNormalize(x);
  return QorIntCollection(static_cast<QorIntCollectionI*>(node->getFreeCopyOfValue()));
}

QorNumCollection QorAdvModelEvaluator::evaluate(const QorNumCollectionExprArg& e) const {
  QorExtractableI* x = e.getImpl();
  if (x->isType(QorNumCollectionConstI::GetTypeInfo()))
    return QorNumCollection(static_cast<QorNumCollectionConstI*>(x)->getCollection());
  QorEvalExprI* node = getImpl()->extractAndNormalize(x);
  auto* copy = static_cast<QorDataCollectionI*>(node->getFreeCopyOfValue());
  if (!copy->isNumCollection()) {
    delete copy;
    throw QorWrongUsage("QorAdvModelEvaluator::evaluate : a float range is not a discrete set", 0);
  }
  return QorNumCollection(static_cast<QorNumCollectionI*>(copy));
}

QorSymbolI* QorAdvModelEvaluator::evaluateSymbol(QorExtractableI* x) const {
  QorEvalExprI* node = getImpl()->extractAndNormalize(x);
  if (!node->isAny()) throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.", 0);
  auto* any = static_cast<QorEvalAnyExprI*>(node);
  if (!any->isBound()) throw QorModelEvaluator::Unbound(x);
  auto* symbol = static_cast<QorSymbolI*>(any->value);
  QorEnvI* env = getImpl()->getEnv();
  return symbol && symbol->getEnv() != env ? env->makeSymbol(symbol->getName()) : symbol;
}

QorTuple QorAdvModelEvaluator::evaluate(const QorTupleExprArg& e, QorTupleCollectionI* collection) const {
  QorAdvModelEvaluatorI* ev = getImpl();
  QorExtractableI* x = e.getImpl();
  if (!x) throw QorWrongUsage("Using empty handle", 0);
  if (x->isType(QorTupleConstI::GetTypeInfo())) return QorTuple(static_cast<QorTupleConstI*>(x)->getTuple());
  QorEvalExprI* node;
  if (ev->uses(x->getId()) && !ev->getDataVector()) {
    node = ev->extractAndNormalize(x);
    if (collection) static_cast<QorEvalIndexExprI*>(node)->useIndexer(collection);
  } else {
    try {
      ev->extract(x);
    } catch (const QorAlgorithm::ExtractFailure&) {
      throw QorAlgorithm::CannotExtractException(ev, x);
    }
    node = ev->fetchExpr(x);
    if (collection) static_cast<QorEvalIndexExprI*>(node)->useIndexer(collection);
    ev->normalizeEvaluated(x);
  }
  if (!node->isType(QorEvalTupleExprI::GetTypeInfo())) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.", 0);
  QorTupleI* t = static_cast<QorEvalTupleExprI*>(node)->getTupleValue();
  if (!t) throw QorModelEvaluator::Unbound(x);
  QorEnvI* env = ev->targetEnv ? ev->targetEnv : ev->getEnv();
  return QorTuple(t->makeClone(env));
}

QorTuple QorAdvModelEvaluator::evaluateAsBuffer(QorTuplePattern pattern, QorTupleCollectionI* collection) const {
  QorAdvModelEvaluatorI* ev = getImpl();
  QorTuplePatternI* p = pattern.getImpl();
  if (!p || !collection) throw QorWrongUsage("Using empty handle", 0);
  QorEvalExprI* node;
  if (ev->uses(p->getId()) && !ev->getDataVector()) {
    node = ev->extractAndNormalize(p);
    static_cast<QorEvalIndexExprI*>(node)->useIndexer(collection);
  } else {
    try {
      ev->extract(p);
    } catch (const QorAlgorithm::ExtractFailure&) {
      throw QorAlgorithm::CannotExtractException(ev, p);
    }
    node = ev->fetchExpr(p);
    static_cast<QorEvalIndexExprI*>(node)->useIndexer(collection);
    ev->normalizeEvaluated(p);
  }
  if (!node->isType(QorEvalTuplePatternI::GetTypeInfo())) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple pattern.", 0);
  auto* pn = static_cast<QorEvalTuplePatternI*>(node);
  if (!pn->areItemsBound()) throw QorModelEvaluator::Unbound(p);
  long arity = pn->getExportedArity();
  QorTupleCellArray cells;
  if (p->getKeyProperty()) {
    if (arity != collection->getSchema()->getOrMakeTotalKeyIndexes().getSize())
      throw QorWrongUsage("not enough keys in pattern3", 0);
    cells = collection->getOrMakeEmptySharedKeyCells();
  } else {
    cells = collection->getOrMakeEmptySharedTupleCells();
    if (cells.getSize() != arity) throw QorWrongUsage("QorAdvModelEvaluator::evaluateAsBuffer: problem of arity", 0);
  }
  pn->exportSubstitutionAsTupleCellArray(cells);
  auto* buffer = new (ev->getEnv()) QorTupleBufferI(ev->getEnv(), collection, cells);
  if (ev->targetEnv && ev->targetEnv != ev->getEnv()) {
    QorTupleI* copy = buffer->makeClone(ev->targetEnv);
    delete buffer;
    return QorTuple(copy);
  }
  return QorTuple(buffer);
}

QorTupleSet QorAdvModelEvaluator::evaluate(const QorTupleSetExprArg& e) const {
  QorExtractableI* x = e.getImpl();
  if (x && x->isType(QorTupleSetConstI::GetTypeInfo()))
    return QorTupleSet(static_cast<QorTupleSetConstI*>(x)->getTupleSet());
  throw QorNotImplemented("QorAdvModelEvaluator::evaluate : only stored tuple sets are evaluated");
}

namespace {
bool isExpressionPattern(uint32_t t) {
  return (t & QorObjectBase::TuplePattern) && (t & QorObjectBase::Object);
}
}  // namespace

QorTuplePattern QorAdvModelEvaluator::evaluateAsConstPattern(QorTuplePattern pattern) const {
  QorTuplePatternI* p = pattern.getImpl();
  if (!p) throw QorWrongUsage("Using empty handle", 0);
  if (p->getStatus() == QorTuplePatternI::Constant) {
    p->incrExprUsed();
    return pattern;
  }
  QorAdvModelEvaluatorI* ev = getImpl();
  QorEnvI* env = ev->targetEnv ? ev->targetEnv : ev->getEnv();
  QorMapIndexArray items(env, 0);
  try {
    for (long i = 0; i < p->getCount(); ++i) {
      QorKalObject item = *p->getItem(i);
      const uint32_t t = item.getType();
      if (isExpressionPattern(t)) {
        QorKalObject v = evaluate(item, nullptr);
        if (!(v.getType() & QorObjectBase::TuplePattern))
          throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple pattern.", 0);
        items.add(v);
      } else if (t & QorObjectBase::Object) {
        auto* x = static_cast<QorExtractableI*>(item.getPointer());
        if (t & QorObjectBase::Int)
          items.add(QorKalObject(ev->evaluate(static_cast<QorIntExprI*>(x))));
        else if (t & QorObjectBase::Num)
          items.add(QorKalObject(ev->evaluate(static_cast<QorNumExprI*>(x))));
        else if (t & QorObjectBase::Symbol)
          items.add(QorKalObject(evaluateSymbol(x)->getName()));
        else if (t & QorObjectBase::Tuple) {
          QorKalObject v = evaluate(item, nullptr);
          if (v.getType() != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.", 0);
          items.add(v);
        } else {
          throw QorWrongUsage("unknown element to evalute", 0);
        }
      } else if (t == QorObjectBase::Symbol || t == QorObjectBase::Int || t == QorObjectBase::Num ||
                 t == QorObjectBase::TuplePattern) {
        items.add(item);
      } else if (t & QorObjectBase::String) {
        items.add(QorKalObject(QorObjectBase::Symbol, env->makeSymbol(static_cast<const char*>(item.getPointer()))));
      } else if (t & QorObjectBase::Num) {
        items.add(QorKalObject(static_cast<double>(item.getInt())));
      } else if (t & QorObjectBase::Tuple) {
        if (t != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.", 0);
        items.add(item);
      } else {
        throw QorWrongUsage("unknown element to evalute", 0);
      }
    }
  } catch (...) {
    items.end();
    throw;
  }
  QorTuplePattern result(QorEnv(env), items);
  items.end();
  return result;
}

QorKalObject QorAdvModelEvaluator::evaluate(const QorKalObject& value, const QorTupleCollectionI* collection) const {
  QorAdvModelEvaluatorI* ev = getImpl();
  const uint32_t t = value.getType();
  auto* coll = const_cast<QorTupleCollectionI*>(collection);
  if (collection) {
    if (isExpressionPattern(t) || ((t & QorObjectBase::Tuple) && (t & QorObjectBase::Object))) {
      QorTuple tuple = evaluate(QorTupleExprArg(static_cast<QorTupleExprI*>(value.getPointer())), coll);
      return QorKalObject(QorObjectBase::Tuple, tuple.getImpl());
    }
    if (t != QorObjectBase::TuplePattern && !((t & QorObjectBase::Tuple) && (t & QorObjectBase::Index)))
      throw QorWrongUsage("QorAdvModelEvaluator::evaluate: mapIndex is not a TuplePattern", 0);
  } else if (isExpressionPattern(t)) {
    QorTuplePattern p = evaluateAsConstPattern(QorTuplePattern(static_cast<QorTuplePatternI*>(value.getPointer())));
    return QorKalObject(QorObjectBase::TuplePattern, p.getImpl());
  }
  if (t & QorObjectBase::Object) {
    auto* x = static_cast<QorExtractableI*>(value.getPointer());
    if (t & QorObjectBase::Int) return QorKalObject(ev->evaluate(static_cast<QorIntExprI*>(x)));
    if (t & QorObjectBase::Num) return QorKalObject(ev->evaluate(static_cast<QorNumExprI*>(x)));
    if (t & QorObjectBase::Symbol) return QorKalObject(QorObjectBase::Symbol, evaluateSymbol(x));
    if (t & QorObjectBase::TupleSet)
      return QorKalObject(QorObjectBase::TupleSet,
                          evaluate(QorTupleSetExprArg(static_cast<QorTupleSetExprI*>(x))).getImpl());
    if (t & QorObjectBase::Tuple) {
      if (t & QorObjectBase::Constraint) throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.", 0);
      QorTuple tuple = evaluate(QorTupleExprArg(static_cast<QorTupleExprI*>(x)), coll);
      return QorKalObject(QorObjectBase::Tuple, tuple.getImpl());
    }
    if (t & QorObjectBase::IntCollection)
      return QorKalObject(evaluate(QorIntCollectionExprArg(static_cast<QorIntCollectionExprI*>(x))));
    if (t & QorObjectBase::NumCollection)
      return QorKalObject(evaluate(QorNumCollectionExprArg(static_cast<QorNumCollectionExprI*>(x))));
    throw QorWrongUsage("evaluate QorMapIndex: item is not supported", 0);
  }
  if ((t & QorObjectBase::Num) && t != QorObjectBase::Num) return QorKalObject(static_cast<double>(value.getInt()));
  if (t == QorObjectBase::Int || t == QorObjectBase::Num || t == QorObjectBase::Symbol || t == QorObjectBase::String)
    return value;
  if (t & QorObjectBase::Tuple) {
    if (t != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.", 0);
    return value;
  }
  throw QorWrongUsage("evaluate QorMapIndex: item is not supported", 0);
}

void QorAdvModelEvaluator::evaluate(const QorMapIndexArray& in, QorMapIndexArray& out) const {
  long n = in.getSize();
  if (out.getSize() != n) {
    if (out.getImpl()) out.end();
    out = QorMapIndexArray(getImpl()->getEnv(), 0);
    for (long i = 0; i < n; ++i) out.add(QorKalObject());
  }
  for (long i = 0; i < n; ++i) out.set(i, evaluate(in[i], nullptr));
}

long QorAdvModelEvaluator::evaluateAbsoluteIndex(QorMapI* map, QorMapExtractIndexI* index) const {
  auto* node = static_cast<QorEvalIndexExprI*>(getImpl()->extractExpr(index));
  if (!node->isBound()) throw QorModelEvaluator::Unbound(node->extractable);
  return node->getAbsoluteIndex(map);
}

// --- iteration engine ---

namespace {
QorEvalComprehensionNodeI* comprehensionNodeOf(QorAdvModelEvaluatorI* ev, QorComprehensionI* c) {
  QorEvalExprI* node = ev->extractExpr(c);
  if (!node->isType(QorEvalComprehensionNodeI::GetTypeInfo()))
    throw QorWrongUsage("QorEvalIteratorI : not a comprehension", 0);
  return static_cast<QorEvalComprehensionNodeI*>(node);
}
}  // namespace

QorEvalIteratorI::QorEvalIteratorI(QorAdvModelEvaluatorI* ev, QorComprehensionI* c)
    : QorEvalHomomorphismI(ev, comprehensionNodeOf(ev, c), c), found(0) {
  start();
}

void QorEvalIteratorI::start() {
  evaluator->saveSubstitutionState(substitutionState);
  try {
    generatorState = evaluator->pushState(comprehensionNode);
  } catch (...) {
    evaluator->restoreSubstitutionState(substitutionState);
    throw;
  }
  try {
    found = comprehensionNode->findInstantiation(-1, 0) ? 1 : 0;
  } catch (...) {
    leave();
    throw;
  }
  if (found)
    reportOverflow();
  else
    leave();
}

void QorEvalIteratorI::leave() {
  evaluator->restoreState(generatorState);
  evaluator->restoreSubstitutionState(substitutionState);
}

void QorEvalIteratorI::reportOverflow() {
  if (evaluator->overflowSeen != 1) return;
  const QorHomomorphismErrorHandlerI* h = QorHomomorphismErrorHandlerI::current;
  if (h && h->handleExecuteOverflow(this, nullptr)) return;
  std::cout << "Overflow occurred" << std::endl;
}

bool QorEvalIteratorI::next() {
  if (!found) return false;
  long n = comprehensionNode->getGeneratorCount();
  try {
    found = comprehensionNode->findInstantiation(n - 1, n - 1) ? 1 : 0;
  } catch (...) {
    found = 0;
    leave();
    throw;
  }
  if (!found)
    leave();
  else
    reportOverflow();
  return found != 0;
}

void QorEvalIteratorI::reset() {
  if (found) {
    comprehensionNode->end();
    leave();
    found = 0;
  }
  start();
}

void QorEvalIteratorI::end() {
  if (!found) return;
  comprehensionNode->end();
  leave();
  found = 0;
}

// --- iterator ---

QorAdvModelEvaluator::Iterator::Iterator(QorAdvModelEvaluatorI* ev, QorComprehensionI* c)
    : ended(0), engine(nullptr), evaluator(ev), generatorCount(c->getCount()) {
  // Engines come and go with their iterators: plain heap memory.
  void* where = ::operator new(sizeof(QorEvalIteratorI), std::nothrow);
  if (!where) throw QorMemoryException();
  try {
    engine = new (where) QorEvalIteratorI(ev, c);
  } catch (...) {
    ::operator delete(where);
    throw;
  }
  ev->runningGenerators += generatorCount;
  ev->addIterator(this);
}

QorAdvModelEvaluator::Iterator::~Iterator() {
  if (ended != 1) end();
}

bool QorAdvModelEvaluator::Iterator::ok() const { return engine && engine->isFound(); }

QorAdvModelEvaluator::Iterator& QorAdvModelEvaluator::Iterator::operator++() {
  if (engine) engine->next();
  return *this;
}

void QorAdvModelEvaluator::Iterator::reset() {
  if (engine) engine->reset();
}

void QorAdvModelEvaluator::Iterator::end() {
  if (ended == 1) return;
  evaluator->removeIterator(this);
  evaluator->runningGenerators -= generatorCount;
  if (engine) {
    engine->end();
    engine->~QorEvalIteratorI();
    ::operator delete(static_cast<void*>(engine));
    engine = nullptr;
  }
  ended = 1;
}

void QorAdvModelEvaluator::Iterator::invalidate() {
  if (engine && ended != 1) end();
}

void QorAdvModelEvaluatorI::addIterator(QorAdvModelEvaluator::Iterator* it) { iterators.push_back(it); }

void QorAdvModelEvaluatorI::removeIterator(QorAdvModelEvaluator::Iterator* it) {
  for (size_t i = 0; i < iterators.size(); ++i)
    if (iterators[i] == it) {
      iterators.erase(iterators.begin() + static_cast<long>(i));
      return;
    }
}

void QorAdvModelEvaluatorI::invalidateIterators() {
  // Each end removes its iterator from the list: walk from the back.
  while (!iterators.empty()) {
    QorAdvModelEvaluator::Iterator* it = iterators.back();
    if (it->isValid())
      it->invalidate();
    else
      iterators.pop_back();
  }
}

bool QorAdvModelEvaluatorI::areGeneratorsBound(QorComprehensionI* c) {
  QorSubstitutionState saved;
  saveSubstitutionState(saved);
  extract(c);
  QorEvalExprI* node = getExpr(c);
  if (!node || !node->isType(QorEvalComprehensionNodeI::GetTypeInfo())) {
    restoreSubstitutionState(saved);
    return false;
  }
  auto* comp = static_cast<QorEvalComprehensionNodeI*>(node);
  QorEvalState state = pushState(comp);
  bool result = true;
  try {
    if (comp->findInstantiation(-1, 0)) comp->end();
  } catch (const QorModelEvaluator::Unbound&) {
    result = false;
  } catch (const QorAdvModelEvaluator::UnboundSlicer&) {
    result = false;
  } catch (...) {
    restoreState(state);
    restoreSubstitutionState(saved);
    throw;
  }
  restoreState(state);
  restoreSubstitutionState(saved);
  return result;
}

// --- filters of a generator ---

namespace {
class QorFindAggVisitor : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (found || !child) return;
    if (child->isComprehension()) {
      found = 1;
      return;
    }
    child->visitSubExtractables(this);
  }
  using QorExtractableVisitor::visitChildren;
  bool stop() const override { return found != 0; }
  long found = 0;
};
}  // namespace

void QorAdvModelEvaluatorI::extractFilters(const QorExtractableI* generator) {
  if (!generator->isType(QorGeneratorI::GetTypeInfo())) return;
  auto* g = static_cast<const QorGeneratorI*>(generator);
  for (QorGeneratorI::FilterCell* c = g->getFirstFilter(); c; c = c->next) {
    QorConstraintI* f = c->filter;
    QorFindAggVisitor finder;
    f->visitSubExtractables(&finder);
    if (finder.found) throw QorAdvModelEvaluator::AggregateFilter(f);
    try {
      extract(f);
    } catch (const QorException&) {
      throw QorGenerator::InvalidFilter(f);
    }
  }
}

// --- comprehension and model nodes ---

void QorEvalComprehensionI::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < size; ++i) normalizer.push(generators[i]);
  normalizer.process();
  for (long i = 0; i < size; ++i) generators[i]->close();
}

void QorEvalComprehensionI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (long i = 0; i < size; ++i) visitor->visitChildren(this, generators[i]);
}

void QorEvalComprehensionI::addObserver(QorEvalExprI* node) {
  for (long i = 0; i < size; ++i) generators[i]->addObserver(node);
}

void QorEvalComprehensionI::end() {
  for (long i = size - 1; i >= 0; --i) generators[i]->pop();
}

void QorEvalModelI::add(QorEvalExprI* node) {
  QorEvalExprCell* cell = freeCells;
  if (cell) {
    freeCells = cell->next;
    cell->next = nullptr;
    cell->node = node;
  } else {
    cell = new (evaluator->workAllocator->allocate(sizeof(QorEvalExprCell))) QorEvalExprCell(nullptr, node);
  }
  if (last)
    last->next = cell;
  else
    members = cell;
  last = cell;
  ++count;
}

void QorEvalModelI::remove(QorEvalExprI* node) {
  QorEvalExprCell* previous = nullptr;
  for (QorEvalExprCell* c = members; c; previous = c, c = c->next) {
    if (c->node != node) continue;
    if (previous)
      previous->next = c->next;
    else
      members = c->next;
    if (last == c) last = previous;
    --count;
    if (count == 0) last = nullptr;
    c->next = freeCells;
    freeCells = c;
    return;
  }
}

void QorEvalModelI::normalize(QorEvalNormalizer& normalizer) {
  for (QorEvalExprCell* c = members; c; c = c->next) c->node->normalize(normalizer);
}

void QorEvalModelI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (QorEvalExprCell* c = members; c; c = c->next) visitor->visitChildren(this, c->node);
}

// --- visitors ---

void QorFindForallVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (found || !child) return;
  if (child->isType(QorForAllI::GetTypeInfo())) found = 1;
}

void QorFindForallVisitor::visitChildren(QorExtractableI* parent, QorExtractableArray children) {
  if (found) return;
  for (long i = 0; i < children.getSize() && !found; ++i) visitChildren(parent, children[i]);
}

void QorFindConditionalVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (foundObject || !child) return;
  if (child->isType(QorConditionalConstraintI::GetTypeInfo())) foundObject = child;
}

void QorFindConditionalVisitor::visitChildren(QorExtractableI* parent, QorExtractableArray children) {
  if (foundObject) return;
  for (long i = 0; i < children.getSize() && !foundObject; ++i) visitChildren(parent, children[i]);
}

bool QorDoesNotContainNestedForallConditional(const QorForAllI* forall) {
  QorConstraintI* body = forall->getTemplate();
  if (!body) return true;
  QorConstraintI* inner = body->getInnerConstraint();
  if (!inner) inner = body;
  if (inner->isType(QorConditionalConstraintI::GetTypeInfo())) {
    QorFindForallVisitor v;
    inner->visitSubExtractables(&v);
    return v.found == 0;
  }
  QorFindConditionalVisitor c;
  inner->visitSubExtractables(&c);
  if (c.foundObject) {
    QorFindForallVisitor v;
    c.foundObject->visitSubExtractables(&v);
    if (v.found) return false;
  }
  return true;
}

void QorResetExtractVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  if (evaluator->uses(child->getId())) {
    if (QorEvalExprI* node = evaluator->getExpr(child)) node->notify();
  }
  child->visitSubExtractables(this);
}

void QorAdvModelEvaluatorI::resetExtractedParts(QorExtractableI* object) {
  QorResetExtractVisitor v(this);
  object->visitSubExtractables(&v);
}

void QorReleaseAllRessourcesVisitor::beginVisit(QorExtractableI* object) {
  QorEvalExprI* node = evaluator->getExpr(object);
  if (!node) return;
  if (evaluator->keptNodes->find(node) == 0) return;
  if (node->isConstraint()) return;
  node->releaseResources();
  node->notify();
}

void QorReleaseAllRessourcesVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (child) child->visitSubExtractables(this);
}

void QorAdvModelEvaluatorI::releaseAllRessources(QorExtractableI* object) const {
  QorReleaseAllRessourcesVisitor v(this);
  object->visitSubExtractables(&v);
}

void QorEvalExprObserverVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  if (QorEvalExprI* n = node->evaluator->getExpr(child)) n->addObserver(node);
}

void QorEvalExprNormalizeVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  if (QorEvalExprI* n = node->evaluator->getExpr(child)) n->normalize(normalizer);
}

void QorEvalExprIsBoundVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  if (!child->isNumExpr() && !child->isAnyExpr()) return;
  QorEvalExprI* n = evaluator->getExpr(child);
  if (!n) return;
  if (n->isNumeric() && !static_cast<QorEvalNumExprI*>(n)->isBound()) bound = 0;
  if (n->isAny() && !static_cast<QorEvalAnyExprI*>(n)->isBound()) bound = 0;
}
