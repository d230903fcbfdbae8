// Decision variables of the model: their shared domains from the declared
// type and domain value, the variables themselves, interval properties and
// qualifiers that declare several indexes over one collection.
#include <cmath>
#include <limits>

#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_expr_support.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"

namespace {

// Bounds of integer variables declared without domain: +-(2^53 - 1).
constexpr long INT_BOUND = 9007199254740991L;
constexpr double INF = std::numeric_limits<double>::infinity();

[[noreturn]] void notYet(const char* what) { throw QorKalInternal("NOT YET", what, __FILE__, __LINE__); }

const QorKalType* itemTypeOf(const QorKalDecisionVarType& type) {
  const QorKalType* item = type.getValueType();
  if (!item) throw QorKalAssertFailed(__FILE__, __LINE__);
  return item;
}

bool isIntLike(const QorKalType* item) {
  return item == &QorKalType::INT || item == &QorKalType::INT_PLUS || item == &QorKalType::BOOLEAN ||
         item->isInt() || item->isBoolean();
}

// The range a domain value stands for, as bounds.
struct Bounds {
  bool isInt = true;
  double lb = 0, ub = 0;
};

bool boundsOf(QorKalLoader& loader, const QorKalValue& domain, Bounds& out) {
  const QorKalKorvelFactory& factory = loader.getFactory();
  QorKalValue snapshot = factory.snapshotValue(domain);
  struct End {
    const QorKalValue& source;
    const QorKalValue& snapshot;
    ~End() { QorKalKorvelFactory::SnapshotEndResult(source, snapshot); }
  } end{domain, snapshot};
  QorRttiEnvObjectI* object = kalexpr::ObjectOf(snapshot);
  if (!object) return false;
  if (object->isType(QorIntRangeI::GetTypeInfo())) {
    auto* range = static_cast<QorIntRangeI*>(object);
    out = Bounds{true, (double)range->getLB(), (double)range->getUB()};
    return true;
  }
  if (object->isType(QorNumRangeI::GetTypeInfo())) {
    auto* range = static_cast<QorNumRangeI*>(object);
    out = Bounds{false, range->getLB(), range->getUB()};
    return true;
  }
  return false;
}

}  // namespace

QorVarDomainI* QorKalVarDomain(QorKalLoader& loader, const QorKalDecisionVarType& type, const QorKalValue& domain) {
  QorEnvI* env = loader.getFactory().getModelEnv();
  const QorKalType* item = itemTypeOf(type);
  bool positive = item == &QorKalType::INT_PLUS || item == &QorKalType::FLOAT_PLUS;
  bool boolean = item == &QorKalType::BOOLEAN || item->isBoolean();
  bool intLike = isIntLike(item);

  if (kalexpr::IsNullObject(domain)) {
    if (boolean) return env->getOrMakeSharedDomain(0L, 1L);
    if (intLike) return env->getOrMakeSharedDomain(positive ? 0L : -INT_BOUND, INT_BOUND);
    return env->getOrMakeSharedDomain(positive ? 0.0 : -INF, INF);
  }

  Bounds b;
  if (!boundsOf(loader, domain, b)) {
    if (intLike) throw QorKalAssertFailed(__FILE__, __LINE__);
    return nullptr;
  }
  if (intLike) {
    if (!b.isInt) throw QorKalAssertFailed(__FILE__, __LINE__);
    long lb = (long)b.lb, ub = (long)b.ub;
    if (positive && lb < 0) lb = 0;
    if (boolean) {
      if (lb < 0) lb = 0;
      if (ub > 1) ub = 1;
    }
    return env->getOrMakeSharedDomain(lb, ub);
  }
  double lb = b.lb, ub = b.ub;
  if (positive && lb < 0) lb = 0;
  return env->getOrMakeSharedDomain(lb, ub);
}

QorExtractableI* getVar(QorKalLoader& loader, const char* name, const QorKalDecisionVarType& type,
                        const QorKalValue& domain, const QorKalValue& extra) {
  (void)extra;
  const QorKalType* item = itemTypeOf(type);
  if (item->isInterval() || type.isInterval()) notYet("interval variable");
  if (item->isSequence() || type.isSequence()) notYet("sequence variable");
  const QorKalKorvelFactory& factory = loader.getFactory();
  QorEnvI* env = factory.getModelEnv();
  QorVarDomainI* shared = QorKalVarDomain(loader, type, domain);
  QorNumVarI* var = shared ? new (env) QorNumVarI(env, shared, name) : new (env) QorNumVarI(env, name);
  if (!var) throw QorKalAssertFailed(__FILE__, __LINE__);
  factory.recordDVar(var);
  return var;
}

void QorKalLoader::visitIntervalProps(const QorKalIntervalPropsNode&) {
  checkAbort();
  notYet("interval properties");
}

void QorKalLoader::visitSequenceQualifier(const QorKalSequenceQualifierNode& node) {
  checkAbort();
  GeneratorArray* target = _currentGenerators;
  if (!target || node.getSize() < 2) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalKorvelFactory& factory = getFactory();
  QorKalValue collectionValue = getValue(*node.getNode(1));
  QorRttiEnvObjectI* collection = kalexpr::ObjectOf(collectionValue);
  if (!collection) throw QorKalAssertFailed(__FILE__, __LINE__);

  auto* names = static_cast<QorKalCompositeNode*>(node.getNode(0));
  long count = names->getSize();
  QorExtractableI* previous = nullptr;
  Scope* scope = getCurrentScope();
  bool declaring = scope->declaringIndexes;
  struct Restore {
    Scope* scope;
    bool value;
    ~Restore() { scope->declaringIndexes = value; }
  } restore{scope, declaring};

  for (long i = 0; i < count; ++i) {
    scope->declaringIndexes = true;
    QorKalValue indexValue = getValue(*names->getNode(i));
    scope->declaringIndexes = false;
    if (indexValue.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
    QorExtractableI* index = kalexpr::ExtractableOf(indexValue);
    if (!index) throw QorKalAssertFailed(__FILE__, __LINE__);

    QorConstraintI* filter = nullptr;
    if (i == count - 1 && node.hasFilter()) {
      QorKalValue f = getValue(*node.getNode(2));
      if (QorExtractableI* x = kalexpr::ExtractableOf(f)) {
        if (!x->isType(QorConstraintI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
        filter = static_cast<QorConstraintI*>(x);
      } else {
        long v = f.getTag() == QorKalValue::DOUBLE ? (long)f.getDouble() : f.getLong();
        filter = factory.literalCt(v >= 1 ? 1 : 0);
        QorKalValue saved = _currentValue;
        currentExtractable(filter, node);
        _currentValue = saved;
      }
    }
    QorGeneratorI* generator = getGenerator(factory, collection, index, filter);
    if (node.isOrdered() && previous) {
      generator = factory.orderedGenerator(collection, generator, previous, index);
      if (!generator) throw QorKalAssertFailed(__FILE__, __LINE__);
    }
    if (_withLocations && !QorKalKorvelFactory::HasLocation(generator))
      QorKalKorvelFactory::addLocation(generator, getLocation(node));
    target->push_back(generator);
    previous = index;
  }
  _currentGenerators = target;
}
