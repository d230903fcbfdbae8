#include "language/expander/expander.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/comprehension_aggregates.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/tuple_object.h"
#include "language/expander/expander_operators.h"
#include "language/arrays/map.h"
#include "language/arrays/sub_map.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/env/clone.h"
#include "modelling/objects/symbol_expr.h"
#include "language/printer/printer.h"
#include "language/tuples/comprehension.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"

// --- visitors ---

namespace {

// Collects the direct children that are exactly float linear terms.
class QorFindMyNumLinTermVisitor : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child && child->getTypeIndex() == QorNumLinTermI::GetTypeIndex()) found.push_back(child);
  }
  using QorExtractableVisitor::visitChildren;
  std::vector<QorExtractableI*> found;
};

// Finds a decision expression anywhere in an object.
class QorDExprFinder : public QorExtractableVisitor {
 public:
  void beginVisit(QorExtractableI* object) override {
    if (object && object->isDExpr()) found = true;
  }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (found || !child) return;
    if (child->isDExpr()) {
      found = true;
      return;
    }
    child->visitSubExtractables(this);
  }
  using QorExtractableVisitor::visitChildren;
  bool stop() const override { return found; }
  bool found = false;
};

const char* const kLabelProperty = "__KAL_label";

void normalizeLinearTerms(const std::vector<QorExtractableI*>& terms) {
  for (QorExtractableI* t : terms) static_cast<QorNumLinTermI*>(t)->normalize();
}

}  // namespace

void QorGetConstraintsFromModel(QorModelI* model, QorExtractableArray& out) {
  for (QorModelI::Iterator it(model); it.ok(); ++it) {
    QorExtractableI* x = *it;
    if (x && x->isType(QorModelI::GetTypeInfo()))
      QorGetConstraintsFromModel(static_cast<QorModelI*>(x), out);
    else
      out.add(QorExtractable(x));
  }
}

// --- construction ---

QorAdvExpanderI::QorAdvExpanderI(QorEnvI* env)
    : QorExpanderI(env),
      _generated(0),
      _constraintAllowance(1),
      _aggregateAllowance(0),
      _naming(0),
      _userWord(0),
      _dexprMode(0),
      _instanceLimit(kNoInstanceLimit) {
  try {
    registerAll();
  } catch (...) {
    for (QorExpanderInnerExtractor* h : _table) delete h;
    throw;
  }
}

QorAdvExpanderI::~QorAdvExpanderI() {
  for (QorExpanderInnerExtractor* h : _table) delete h;
}

void QorAdvExpanderI::registerAll() {
  QorExpanderCommonExtractor::RegisterOn(this);
  if (QorExpanderRegistration hook = _env->getExpanders()) hook(this);
}

void QorAdvExpanderI::registerExtractor(long typeIndex, QorExpanderInnerExtractor* extractor) {
  if (typeIndex < 0) {
    delete extractor;
    return;
  }
  if (typeIndex >= (long)_table.size()) _table.resize(typeIndex + 1, nullptr);
  delete _table[typeIndex];
  _table[typeIndex] = extractor;
}

// --- value queries: the expander never solves ---

double QorAdvExpanderI::getObjValue() const { throw QorAlgorithm::NoObjectiveException(this); }
double QorAdvExpanderI::getValue(const QorObjectiveI*) const { throw QorAlgorithm::NoObjectiveException(this); }
double QorAdvExpanderI::getValue(const QorNumVarI*) const {
  throw QorNotImplemented("QorAdvExpanderI::getValue(QorNumVarI* var)");
}
long QorAdvExpanderI::getIntValue(const QorNumVarI*) const {
  throw QorNotImplemented("QorAdvExpanderI::getIntValue(QorNumVarI* var)");
}
double QorAdvExpanderI::getValue(const QorConstraintI*) const {
  throw QorNotImplemented("QorAdvExpanderI::getIntValue(QorNumVarI* var)");
}

// --- copies ---

long QorAdvExpanderI::doExtract(const QorExtractableI* object, void** data) {
  *data = _env->substitute(const_cast<QorExtractableI*>(object));
  return 1;
}

QorExtractableI* QorAdvExpanderI::substitute(QorExtractableI* object) {
  long i = object->getTypeIndex();
  if (i < 0 || i >= (long)_table.size() || !_table[i]) return nullptr;
  try {
    return _table[i]->extract(this, getEvaluator(), object);
  } catch (const QorGenerator::OutOfScope&) {
    return nullptr;
  }
}

void QorAdvExpanderI::clearExtractions() {
  QorAlgorithmI::clear();
  _generated = 0;
  _dexprMode = 0;
}

QorAdvModelEvaluatorI* QorAdvExpanderI::getEvaluator() const {
  return dynamic_cast<QorAdvModelEvaluatorI*>(const_cast<QorAdvExpanderI*>(this)->getModelEvaluator());
}

QorEvalExprI* QorAdvExpanderI::nodeOf(const QorExtractableI* object) const {
  QorAdvModelEvaluatorI* ev = getEvaluator();
  ev->extract(object);
  return ev->getExpr(object);
}

// --- queries for the handlers ---

bool QorAdvExpanderI::isBound(QorEvalIndexExprI* node) const {
  if (!node) return false;
  try {
    return node->isBound();
  } catch (const QorException&) {
    return false;
  }
}

bool QorAdvExpanderI::isCollectionBound(QorEvalExprI* node) const {
  if (!node) return false;
  try {
    return node->isCollectionBound();
  } catch (const QorGenerator::OutOfScope&) {
    return false;
  } catch (const QorAlgorithm::NotExtractedException&) {
    return false;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    return false;
  }
}

bool QorAdvExpanderI::evalSafeExtract(const QorExtractableI* object) const {
  QorExtractableI* x = const_cast<QorExtractableI*>(object);
  QorDExprFinder finder;
  finder.beginVisit(x);
  if (!finder.found) x->visitSubExtractables(&finder);
  if (finder.found) return false;
  getEvaluator()->extract(object);
  return true;
}

bool QorAdvExpanderI::areGeneratorsBound(QorComprehensionI* comprehension) const {
  try {
    return getEvaluator()->areGeneratorsBound(comprehension);
  } catch (const QorGenerator::OutOfScope&) {
    return false;
  } catch (const QorAlgorithm::NotExtractedException&) {
    return false;
  }
}

// --- expansion ---

void QorAdvExpanderI::expand(QorModelI* model, const QorExtractableI* object, const char* key, const char* value) {
  expandCount(model, object, key, value);
}

void QorAdvExpanderI::flatten(QorModelI* model) {
  QorExtractableArray members(QorEnv(_env), 0);
  QorGetConstraintsFromModel(model, members);
  model->clearElements();
  model->add(members);
  _generated = members.getSize();
  members.end();
}

long QorAdvExpanderI::expandForAll(QorModelI* model, QorForAllI* forall, bool saveMerging) {
  QorAdvModelEvaluatorI* ev = getEvaluator();
  long savedMerging = ev->nestedForallMerging;
  if (saveMerging) ev->nestedForallMerging = 0;
  --_constraintAllowance;
  auto restore = [&] {
    if (saveMerging) ev->nestedForallMerging = savedMerging;
    ++_constraintAllowance;
    setInSearch(0);
  };
  try {
    ev->extract(forall);
    QorEvalExprI* node = ev->getExpr(forall);
    QorEvalHomomorphismI* engine = ev->getHomomorphism(forall);
    if (!engine && node && node->isType(QorEvalForallI::GetTypeInfo())) engine = &static_cast<QorEvalForallI*>(node)->engine;
    if (!engine) throw QorAlgorithm::NotExtractedException(ev, forall);
    QorExpanderForAllToModelOperatorI op(this, model);
    setInSearch(1);
    engine->execute(&op, 1, 0);
    flatten(model);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return _generated;
}

long QorAdvExpanderI::expandCount(QorModelI* model, const QorExtractableI* object, const char* key,
                                  const char* value) {
  try {
    if (object->isType(QorForAllI::GetTypeInfo()) && _constraintAllowance > 0) {
      auto* forall = const_cast<QorForAllI*>(static_cast<const QorForAllI*>(object));
      QorForAllI* chosen = nullptr;
      bool saveMerging = false;
      if (key) {
        QorConstraintI* focus = forall->focusOnConstraint(key, value);
        if (focus && focus->isType(QorForAllI::GetTypeInfo()) && focus->getInnerConstraint())
          chosen = static_cast<QorForAllI*>(focus);
        else if (!focus && forall->getInnerConstraint())
          chosen = forall;
      } else if (forall->getInnerConstraint()) {
        chosen = forall;
        saveMerging = true;
      }
      if (chosen) expandForAll(model, chosen, saveMerging);
    } else {
      setInSearch(1);
      extract(object);
      auto* copy = static_cast<QorExtractableI*>(getData(object->getId()));
      if (copy && copy->isType(QorModelI::GetTypeInfo())) {
        QorExtractableArray members(QorEnv(_env), 0);
        QorGetConstraintsFromModel(static_cast<QorModelI*>(copy), members);
        model->add(members);
        _generated = members.getSize();
        members.end();
      } else if (copy) {
        model->add(copy);
      }
      setInSearch(0);
    }
  } catch (...) {
    setInSearch(0);
    clearExtractions();
    throw;
  }
  long result = _generated;
  clearExtractions();
  QorFindMyNumLinTermVisitor terms;
  model->visitSubExtractables(&terms);
  normalizeLinearTerms(terms.found);
  return result;
}

long QorAdvExpanderI::expand(QorNumExprI* target, const QorExtractableI* object) {
  long result = 0;
  try {
    setInSearch(1);
    extract(object);
    auto* copy = static_cast<QorNumExprI*>(static_cast<QorExtractableI*>(getData(object->getId())));
    QorNumExpr handle(target);
    if (copy) handle += QorNumExprArg(copy);
    result = _generated;
    setInSearch(0);
  } catch (...) {
    setInSearch(0);
    clearExtractions();
    throw;
  }
  clearExtractions();
  QorFindMyNumLinTermVisitor terms;
  if (target->isType(QorNumLinTermI::GetTypeInfo())) terms.found.push_back(target);
  target->visitSubExtractables(&terms);
  normalizeLinearTerms(terms.found);
  return result;
}

// --- names of instances ---

const char* QorAdvExpanderI::NameOf(const QorForAllI* forall) {
  if (!forall) return nullptr;
  if (const char* own = forall->getName()) return own;
  // A labelled forall of a model is named by its label.
  QorConstraintI* body = forall->getTemplate();
  if (body && body->hasProperty(kLabelProperty)) return body->getStringProperty(kLabelProperty);
  return nullptr;
}

void QorAdvExpanderI::setName(QorForAllI* forall, QorExtractableI* instance) {
  if (!QorKalDisplayI::GetInstance(_env)) throw QorWrongUsage("missing kal beautiful display");
  std::ostringstream name;
  const char* own = NameOf(forall);
  if (!own) {
    instance->setName("");
    return;
  }
  name << own;
  QorAdvModelEvaluatorI* ev = getEvaluator();
  QorEvalHomomorphismI* engine = ev->getHomomorphism(forall);
  if (!engine) {
    QorEvalExprI* node = ev->getExpr(forall);
    if (node && node->isType(QorEvalForallI::GetTypeInfo())) engine = &static_cast<QorEvalForallI*>(node)->engine;
  }
  name << "(";
  QorEvalComprehensionNodeI* comprehension = engine ? engine->comprehensionNode : nullptr;
  const long n = comprehension ? comprehension->getGeneratorCount() : 0;
  for (long i = 0; i < n; ++i) {
    if (i > 0) name << ",";
    QorEvalGeneratorI* g = comprehension->generator(i);
    QorEvalExprI* index = g->getIndexNode();
    QorExtractableI* indexObject = index ? index->getExtractable() : nullptr;
    const char* indexName = indexObject ? indexObject->getName() : nullptr;
    if (!index) {
      name << "??";
      continue;
    }
    if (g->isTupleGenerator()) {
      name << (indexName ? indexName : "") << " = ";
      QorTupleI* tuple = index->isType(QorEvalTupleExprI::GetTypeInfo())
                             ? static_cast<QorEvalTupleExprI*>(index)->getSubstitutionAsTuple()
                             : nullptr;
      if (tuple) {
        QorKalPrinterI* printer = new (_env) QorKalPrinterI(_env);
        try {
          printer->printOther(name, tuple);
        } catch (...) {
          delete printer;
          throw;
        }
        delete printer;
      }
    } else if (g->isIntGenerator()) {
      name << (indexName ? indexName : "") << " = " << static_cast<QorEvalIntExprI*>(index)->getSubstitutionAsInt();
    } else if (g->isNumGenerator()) {
      name << (indexName ? indexName : "") << " = " << static_cast<QorEvalNumExprI*>(index)->getLB();
    } else if (g->isSymbolGenerator()) {
      auto* s = static_cast<QorSymbolI*>(static_cast<QorEvalAnyExprI*>(index)->getValue());
      const char* text = s ? s->getName() : nullptr;
      name << (indexName ? indexName : "") << " = " << (text ? text : "(null)");
    } else {
      name << "??";
    }
  }
  name << ")";
  instance->setName(name.str().c_str());
}

// --- items of light decision-expression arrays ---

namespace {

class QorChildCollector : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child) children.push_back(child);
  }
  using QorExtractableVisitor::visitChildren;
  std::vector<QorExtractableI*> children;
};

// The map key a constant expression stands for; false for any other expression.
bool ConstantKey(const QorExtractableI* e, QorKalObject& key) {
  if (!e) return false;
  if (e->getTypeInfo() == QorIntLinTermI::GetTypeInfo() && static_cast<const QorIntLinTermI*>(e)->isConstantSum()) {
    key = QorKalObject(static_cast<const QorIntLinTermI*>(e)->getConstant());
    return true;
  }
  if (e->getTypeInfo() == QorNumLinTermI::GetTypeInfo() && static_cast<const QorNumLinTermI*>(e)->isConstantSum()) {
    key = QorKalObject(static_cast<const QorNumLinTermI*>(e)->getNumConstant());
    return true;
  }
  if (e->getTypeInfo() == QorSymbolConstI::GetTypeInfo()) {
    key = QorKalObject(QorObjectBase::Symbol, static_cast<const QorSymbolConstI*>(e)->getSymbol());
    return true;
  }
  if (e->getTypeInfo() == QorTupleConstI::GetTypeInfo()) {
    key = QorKalObject(QorObjectBase::Tuple, static_cast<const QorTupleConstI*>(e)->getTuple());
    return true;
  }
  return false;
}

// The formal indices of an array of decision expressions and their values for one item.
struct QorDExprSubstitution {
  QorCloneManager* clones;
  std::vector<QorExtractableI*> formals;
  std::vector<QorExtractableI*> actuals;
  std::unordered_map<QorExtractableI*, bool> seen;

  QorExtractableI* actualOf(QorExtractableI* e) const {
    auto at = std::find(formals.begin(), formals.end(), e);
    return at == formals.end() ? e : actuals[(size_t)(at - formals.begin())];
  }
};

// The position of a link's index in one level of its array; -1 when it is not known yet.
long LinkPosition(const QorDExprSubstitution& s, QorMapExtractIndexI* index, const QorMapI* level) {
  if (!index) return -1;
  try {
    if (!index->isExtractableIndex()) return index->getAbsoluteIndex(level);
    QorKalObject key;
    if (!ConstantKey(s.actualOf(index->getExtractableIndex()), key)) return -1;
    return level->getAbsoluteIndex(key);
  } catch (const QorException&) {
    return -1;
  }
}

// An array item whose indices are all known once the formal indices are: the
// stored item (arrays of variables and expressions) or its constant (data).
template <class Link, class Root, class Sub>
QorExtractableI* FoldLink(const QorDExprSubstitution& s, QorExtractableI* x, bool data, bool integer) {
  std::vector<Link*> chain;
  for (Link* l = static_cast<Link*>(x); l;) {
    chain.insert(chain.begin(), l);
    l = l->isType(Sub::GetTypeInfo()) ? static_cast<Sub*>(l)->getParent() : nullptr;
  }
  if (!chain.front()->isType(Root::GetTypeInfo())) return nullptr;
  const QorMapI* level = chain.front()->getMap();
  if (!level || level->getNbDim() != (long)chain.size()) return nullptr;
  QorKalObject item;
  for (size_t k = 0; k < chain.size(); ++k) {
    long p = LinkPosition(s, chain[k]->getIndex(), level);
    if (p < 0 || p >= level->getSize()) return nullptr;
    if (k + 1 < chain.size()) {
      level = level->getSubMap(p);
      if (!level) return nullptr;
    } else {
      item = level->getAtAbsoluteIndex(p);
    }
  }
  QorEnvI* env = x->getEnv();
  if (!data)
    return (item.getType() & QorObjectBase::Object) && item.getPointer() ? static_cast<QorExtractableI*>(item.getPointer())
                                                                         : nullptr;
  if (integer) return new (env) QorIntLinTermI(env, item.getInt());
  return new (env) QorNumLinTermI(env, (item.getType() & QorObjectBase::Int) ? (double)item.getInt() : item.getNum());
}

QorExtractableI* FoldArrayItem(const QorDExprSubstitution& s, QorExtractableI* x) {
  if (x->isType(QorNumExprSubMapExprI::GetTypeInfo()))
    return FoldLink<QorNumExprSubMapExprI, QorNumExprSubMapRootI, QorNumExprSubMapSubI>(s, x, false, false);
  if (x->isType(QorIntExprSubMapExprI::GetTypeInfo()))
    return FoldLink<QorIntExprSubMapExprI, QorIntExprSubMapRootI, QorIntExprSubMapSubI>(s, x, false, true);
  if (x->isType(QorNumSubMapExprI::GetTypeInfo()))
    return FoldLink<QorNumSubMapExprI, QorNumSubMapRootI, QorNumSubMapSubI>(s, x, true, false);
  if (x->isType(QorIntSubMapExprI::GetTypeInfo()))
    return FoldLink<QorIntSubMapExprI, QorIntSubMapRootI, QorIntSubMapSubI>(s, x, true, true);
  return nullptr;
}

// Whether x reads a formal index.
bool ReadsFormal(QorDExprSubstitution& s, QorExtractableI* x) {
  auto known = s.seen.find(x);
  if (known != s.seen.end()) return known->second;
  bool dependent = std::find(s.formals.begin(), s.formals.end(), x) != s.formals.end();
  if (!dependent) {
    QorChildCollector collector;
    x->visitSubExtractables(&collector);
    for (QorExtractableI* child : collector.children)
      if (child != x && ReadsFormal(s, child)) dependent = true;
  }
  s.seen.emplace(x, dependent);
  return dependent;
}

// Variables are never copied; named expressions only while they read no formal index.
bool IsSharedLeaf(const QorExtractableI* x, bool dependent) {
  return x->isType(QorNumVarI::GetTypeInfo()) || (x->isDExpr() && !dependent);
}

// Chooses the clone of each object: a part that reads no formal index is shared
// at the top; under a part that does, everything is copied (generators and
// their indices belong to their aggregate) but variables and named expressions,
// and array items whose indices become known are the items themselves.
void ChooseClones(QorDExprSubstitution& s, QorExtractableI* x, bool under, std::unordered_set<QorExtractableI*>& done) {
  if (!done.insert(x).second) return;
  if (std::find(s.formals.begin(), s.formals.end(), x) != s.formals.end()) return;
  bool dependent = ReadsFormal(s, x);
  if ((!under && !dependent) || IsSharedLeaf(x, dependent)) {
    s.clones->setClone(x, x);
    return;
  }
  if (dependent) {
    if (QorExtractableI* item = FoldArrayItem(s, x)) {
      s.clones->setClone(x, item);
      return;
    }
  }
  QorChildCollector collector;
  x->visitSubExtractables(&collector);
  for (QorExtractableI* child : collector.children)
    if (child != x) ChooseClones(s, child, true, done);
}

QorExtractableI* ActualIndex(QorEnvI* env, const QorExtractableI* formal, const QorKalObject& v) {
  const uint32_t tag = v.getType();
  if (tag & QorObjectBase::Object) return static_cast<QorExtractableI*>(v.getPointer());
  bool floatFormal = formal->isType(QorNumIndexI::GetTypeInfo());
  if (tag & QorObjectBase::Int) {
    if (floatFormal) return new (env) QorNumLinTermI(env, (double)v.getInt());
    return new (env) QorIntLinTermI(env, v.getInt());
  }
  if (tag & QorObjectBase::Num) return new (env) QorNumLinTermI(env, v.getNum());
  if (tag & QorObjectBase::Symbol) return new (env) QorSymbolConstI(env, static_cast<QorSymbolI*>(v.getPointer()));
  if (tag == QorObjectBase::Tuple) return new (env) QorTupleConstI(env, static_cast<QorTupleI*>(v.getPointer()));
  throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
}

}  // namespace

QorNumExprI* QorAdvExpanderI::expandDExpr(QorNumExprI* expr, const QorAbstractMapI*,
                                          const QorMapIndexArray& formalIndices, const QorMapIndexArray& index) {
  QorEnvI* env = expr->getEnv();
  QorCloneManager* clones = env->getOrMakeCloneManager();
  const long level = clones->lockLevel();
  const long took = clones->lock();
  QorExpanderI* outer = clones->getExpander();
  clones->setExpander(nullptr);
  auto restore = [&] {
    clones->clearLevel(level);
    clones->setExpander(outer);
    if (took) clones->unlock();
  };
  QorExtractableI* copy = nullptr;
  try {
    QorDExprSubstitution substitution{clones, {}, {}, {}};
    const long n = formalIndices.getSize() < index.getSize() ? formalIndices.getSize() : index.getSize();
    for (long k = 0; k < n; ++k) {
      auto* formal = static_cast<QorExtractableI*>(formalIndices[k].getPointer());
      QorExtractableI* actual = ActualIndex(env, formal, index[k]);
      substitution.formals.push_back(formal);
      substitution.actuals.push_back(actual);
      clones->setClone(formal, actual);
    }
    std::unordered_set<QorExtractableI*> done;
    ChooseClones(substitution, expr, false, done);
    copy = clones->getClone(expr);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return static_cast<QorNumExprI*>(copy);
}

// --- the language's hooks ---

QorAdvExpanderI* QorKalGetExpander(QorEnvI* env) {
  return env ? dynamic_cast<QorAdvExpanderI*>(env->getExpander()) : nullptr;
}

long QorKalSetUpExpander(QorEnvI* env, long forallBudget, long aggregateBudget, long instanceLimit) {
  QorAdvExpanderI* expander = QorKalGetExpander(env);
  if (!expander) return 0;
  long previous = expander->getInstanceLimit();
  expander->setConstraintAllowance(forallBudget);
  expander->setAggregateAllowance(aggregateBudget);
  expander->setInstanceLimit(instanceLimit);
  return previous;
}

QorAlgorithmI* QorKalMakeExpander(QorEnvI* env) { return new (env) QorAdvExpanderI(env); }
