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

QorKalObject QorAdvModelEvaluator::evaluate(const QorKalObject& value, const QorTupleCollectionI* collection) const {
  QorAdvModelEvaluatorI* ev = getImpl();
  if (collection) throw QorNotImplemented("QorAdvModelEvaluator::evaluate : tuple sets are not available");
  const uint32_t t = value.getType();
  if (t & QorObjectBase::Object) {
    auto* x = static_cast<QorExtractableI*>(value.getPointer());
    if (t & QorObjectBase::Int) return QorKalObject(ev->evaluate(static_cast<QorIntExprI*>(x)));
    if (t & QorObjectBase::Num) return QorKalObject(ev->evaluate(static_cast<QorNumExprI*>(x)));
    if (t & QorObjectBase::IntCollection)
      return QorKalObject(evaluate(QorIntCollectionExprArg(static_cast<QorIntCollectionExprI*>(x))));
    if (t & QorObjectBase::NumCollection)
      return QorKalObject(evaluate(QorNumCollectionExprArg(static_cast<QorNumCollectionExprI*>(x))));
    if (t & (QorObjectBase::Tuple | QorObjectBase::TupleSet | QorObjectBase::Symbol))
      throw QorNotImplemented("QorAdvModelEvaluator::evaluate : symbol and tuple expressions are not available");
    throw QorWrongUsage("evaluate QorMapIndex: item is not supported", 0);
  }
  if ((t & QorObjectBase::Num) && t != QorObjectBase::Num) return QorKalObject(static_cast<double>(value.getInt()));
  if (t == QorObjectBase::Int || t == QorObjectBase::Num || t == QorObjectBase::Symbol || t == QorObjectBase::String)
    return value;
  if (t == QorObjectBase::Tuple) return value;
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
