#include "language/tuples/set_binary_ops.h"

#include <ostream>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/collections/collection.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/any_expr.h"

namespace {
void take(QorNumExprI* e) { e->incrExprUsed(); }
void take(QorAnyExprI* e) { e->incrExprUsed(); }
void give(QorEnvI* env, QorNumExprI* e) { env->release(e); }
void give(QorEnvI* env, QorAnyExprI* e) { QorReleaseAnyExpr(env, e); }
const char* const words[] = {"union(", "inter(", "exclude(", "symExclude("};
}  // namespace

#define QOR_SET_BINARY_IMPL(X, Base, Op)                                                   \
  QOR_CP_HOOKS_IMPL(X)                                                                     \
  const long X::op = Op;                                                                   \
  X::X(QorEnvI* env, Base* first, Base* second) : Base(env), _first(first), _second(second) { \
    take(_first);                                                                          \
    take(_second);                                                                         \
  }                                                                                        \
  X::~X() {                                                                                \
    if (!_env->isEnding()) {                                                               \
      give(_env, _first);                                                                  \
      give(_env, _second);                                                                 \
    }                                                                                      \
  }                                                                                        \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                      \
    auto* a = static_cast<Base*>(env->getClone(_first));                                   \
    auto* b = static_cast<Base*>(env->getClone(_second));                                  \
    return new (env) X(env, a, b);                                                         \
  }                                                                                        \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                           \
    visitor->beginVisit(this);                                                             \
    visitor->visitChildren(this, _first);                                                  \
    visitor->visitChildren(this, _second);                                                 \
    visitor->endVisit(this);                                                               \
  }                                                                                        \
  void X::display(std::ostream& out) const {                                               \
    out << words[Op];                                                                      \
    _first->display(out);                                                                  \
    out << ", ";                                                                           \
    _second->display(out);                                                                 \
    out << ")";                                                                            \
  }

#define QOR_SET_BINARY_EVAL(X)                                                             \
  double X::eval(QorAlgorithm) const {                                                     \
    throw QorWrongUsage(#X "::eval : a collection expression cannot be evaluated to a number."); \
  }

QOR_SET_BINARY_IMPL(QorIntCollectionUnionI, QorIntCollectionExprI, 0)
QOR_SET_BINARY_IMPL(QorIntCollectionInterI, QorIntCollectionExprI, 1)
QOR_SET_BINARY_IMPL(QorIntCollectionExcludeI, QorIntCollectionExprI, 2)
QOR_SET_BINARY_IMPL(QorIntCollectionSymExcludeI, QorIntCollectionExprI, 3)
QOR_SET_BINARY_IMPL(QorNumCollectionUnionI, QorNumCollectionExprI, 0)
QOR_SET_BINARY_IMPL(QorNumCollectionInterI, QorNumCollectionExprI, 1)
QOR_SET_BINARY_IMPL(QorNumCollectionExcludeI, QorNumCollectionExprI, 2)
QOR_SET_BINARY_IMPL(QorNumCollectionSymExcludeI, QorNumCollectionExprI, 3)
QOR_SET_BINARY_IMPL(QorSymbolCollectionUnionI, QorSymbolCollectionExprI, 0)
QOR_SET_BINARY_IMPL(QorSymbolCollectionInterI, QorSymbolCollectionExprI, 1)
QOR_SET_BINARY_IMPL(QorSymbolCollectionExcludeI, QorSymbolCollectionExprI, 2)
QOR_SET_BINARY_IMPL(QorSymbolCollectionSymExcludeI, QorSymbolCollectionExprI, 3)
QOR_SET_BINARY_EVAL(QorIntCollectionUnionI)
QOR_SET_BINARY_EVAL(QorIntCollectionInterI)
QOR_SET_BINARY_EVAL(QorIntCollectionExcludeI)
QOR_SET_BINARY_EVAL(QorIntCollectionSymExcludeI)
QOR_SET_BINARY_EVAL(QorNumCollectionUnionI)
QOR_SET_BINARY_EVAL(QorNumCollectionInterI)
QOR_SET_BINARY_EVAL(QorNumCollectionExcludeI)
QOR_SET_BINARY_EVAL(QorNumCollectionSymExcludeI)
#undef QOR_SET_BINARY_IMPL

namespace {
template <class Base, class U, class I, class E, class S>
QorExtractableI* make(long op, Base* a, Base* b) {
  QorEnvI* env = a->getEnv();
  switch (op) {
    case 0: return new (env) U(env, a, b);
    case 1: return new (env) I(env, a, b);
    case 2: return new (env) E(env, a, b);
    default: return new (env) S(env, a, b);
  }
}
}  // namespace

QorExtractableI* QorMakeSetBinary(long op, QorExtractableI* first, QorExtractableI* second) {
  if (!first || !second || op < 0 || op > 3) return nullptr;
  auto both = [&](QorTypeInfo t) { return first->isType(t) && second->isType(t); };
  if (both(QorIntCollectionExprI::GetTypeInfo()))
    return make<QorIntCollectionExprI, QorIntCollectionUnionI, QorIntCollectionInterI, QorIntCollectionExcludeI,
                QorIntCollectionSymExcludeI>(op, static_cast<QorIntCollectionExprI*>(first),
                                             static_cast<QorIntCollectionExprI*>(second));
  if (both(QorNumCollectionExprI::GetTypeInfo()))
    return make<QorNumCollectionExprI, QorNumCollectionUnionI, QorNumCollectionInterI, QorNumCollectionExcludeI,
                QorNumCollectionSymExcludeI>(op, static_cast<QorNumCollectionExprI*>(first),
                                             static_cast<QorNumCollectionExprI*>(second));
  if (both(QorSymbolCollectionExprI::GetTypeInfo()))
    return make<QorSymbolCollectionExprI, QorSymbolCollectionUnionI, QorSymbolCollectionInterI,
                QorSymbolCollectionExcludeI, QorSymbolCollectionSymExcludeI>(
        op, static_cast<QorSymbolCollectionExprI*>(first), static_cast<QorSymbolCollectionExprI*>(second));
  return nullptr;
}

namespace {
QorExtractableI* asSetExpr(QorEnvI* env, QorRttiEnvObjectI* x) {
  if (!x) return nullptr;
  if (x->isType(QorIntCollectionExprI::GetTypeInfo()) || x->isType(QorNumCollectionExprI::GetTypeInfo()) ||
      x->isType(QorSymbolCollectionExprI::GetTypeInfo()))
    return static_cast<QorExtractableI*>(x);
  if (!x->isType(QorDiscreteDataCollectionI::GetTypeInfo())) return nullptr;
  auto* set = static_cast<QorDiscreteDataCollectionI*>(x);
  if (set->isIntCollection()) return new (env) QorIntCollectionConstI(env, static_cast<QorIntCollectionI*>(set), 0);
  if (set->isNumCollection()) return new (env) QorNumCollectionConstI(env, static_cast<QorNumCollectionI*>(set), 0);
  if (set->isAnyCollection() && !set->isTupleCollection())
    return new (env) QorSymbolCollectionConstI(env, static_cast<QorAnyCollectionI*>(set), 0);
  return nullptr;
}
}  // namespace

QorExtractableI* QorMakeSetBinaryOfValues(QorEnvI* env, long op, QorRttiEnvObjectI* first, QorRttiEnvObjectI* second) {
  QorExtractableI* a = asSetExpr(env, first);
  QorExtractableI* b = asSetExpr(env, second);
  // An integer set against a float set reads the integers as floats.
  if (a && b && a->isType(QorIntCollectionExprI::GetTypeInfo()) && b->isType(QorNumCollectionExprI::GetTypeInfo()) &&
      !b->isType(QorIntCollectionExprI::GetTypeInfo()))
    return nullptr;
  return QorMakeSetBinary(op, a, b);
}

// ---- position of a string in a set ----

QOR_CP_HOOKS_IMPL(QorSymbolSetOrdI)

QorSymbolSetOrdI::QorSymbolSetOrdI(QorEnvI* env, QorAnyCollectionI* set, QorAnyExprI* item)
    : QorIntExprI(env), _set(set), _item(item) {
  _item->incrExprUsed();
}

QorSymbolSetOrdI::~QorSymbolSetOrdI() {
  if (!_env->isEnding()) QorReleaseAnyExpr(_env, _item);
}

QorExtractableI* QorSymbolSetOrdI::makeClone(QorEnvI* env) const {
  return new (env) QorSymbolSetOrdI(env, _set, static_cast<QorAnyExprI*>(env->getClone(_item)));
}

void QorSymbolSetOrdI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _item);
  visitor->endVisit(this);
}

void QorSymbolSetOrdI::display(std::ostream& out) const {
  out << "ord(";
  _item->display(out);
  out << ")";
}

double QorSymbolSetOrdI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorSymbolSetOrdI::eval : the position is known to the model evaluator only.");
}

// ---- cardinality ----

// The value under the bindings of the evaluator at hand, else of the
// environment's model evaluator.
double QorSetCardValue(QorAlgorithm alg, const QorExtractableI* card) {
  if (auto* at = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalNumExprI*>(at->extractExpr(card));
    if (node && node->hasSubstitutionAsNum()) return node->getSubstitutionAsNum();
  }
  auto* evaluator = static_cast<QorAdvModelEvaluatorI*>(card->getEnv()->getModelEvaluator());
  if (!evaluator) throw QorWrongUsage("can not call evaluator");
  return static_cast<double>(evaluator->evaluate(static_cast<QorIntExprI*>(const_cast<QorExtractableI*>(card))));
}

#define QOR_SET_CARD_IMPL(X, SetBase)                                                      \
  QOR_CP_HOOKS_IMPL(X)                                                                     \
  X::X(SetBase* set) : QorIntExprI(set->getEnv()), _set(set) { take(_set); }               \
  X::~X() {                                                                                \
    if (!_env->isEnding()) give(_env, _set);                                               \
  }                                                                                        \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                      \
    return new (env) X(static_cast<SetBase*>(env->getClone(_set)));                       \
  }                                                                                        \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                           \
    visitor->beginVisit(this);                                                             \
    visitor->visitChildren(this, _set);                                                    \
    visitor->endVisit(this);                                                               \
  }                                                                                        \
  void X::display(std::ostream& out) const {                                               \
    out << "card( ";                                                                       \
    _set->display(out);                                                                    \
    out << ") ";                                                                           \
  }                                                                                        \
  double X::eval(QorAlgorithm alg) const { return QorSetCardValue(alg, this); }
QOR_SET_CARD_IMPL(QorIntCollectionCardI, QorIntCollectionExprI)
QOR_SET_CARD_IMPL(QorNumCollectionCardI, QorNumCollectionExprI)
QOR_SET_CARD_IMPL(QorSymbolCollectionCardI, QorSymbolCollectionExprI)
#undef QOR_SET_CARD_IMPL

QorIntExprI* QorMakeSetCard(QorRttiEnvObjectI* set) {
  if (!set) return nullptr;
  if (set->isType(QorIntCollectionExprI::GetTypeInfo())) {
    auto* s = static_cast<QorIntCollectionExprI*>(set);
    return new (s->getEnv()) QorIntCollectionCardI(s);
  }
  if (set->isType(QorNumCollectionExprI::GetTypeInfo())) {
    auto* s = static_cast<QorNumCollectionExprI*>(set);
    return new (s->getEnv()) QorNumCollectionCardI(s);
  }
  if (set->isType(QorSymbolCollectionExprI::GetTypeInfo())) {
    auto* s = static_cast<QorSymbolCollectionExprI*>(set);
    return new (s->getEnv()) QorSymbolCollectionCardI(s);
  }
  return nullptr;
}

// ---- membership ----

namespace {
void takeAny(QorExtractableI* x) {
  if (x->isNumExpr()) take(static_cast<QorNumExprI*>(x));
  else take(static_cast<QorAnyExprI*>(x));
}
void giveAny(QorEnvI* env, QorExtractableI* x) {
  if (x->isNumExpr()) give(env, static_cast<QorNumExprI*>(x));
  else give(env, static_cast<QorAnyExprI*>(x));
}
}  // namespace

QOR_CP_HOOKS_IMPL(QorSetMembershipIndicatorI)

QorSetMembershipIndicatorI::QorSetMembershipIndicatorI(QorEnvI* env, QorExtractableI* element, QorExtractableI* set)
    : QorIntExprI(env), _element(element), _set(set) {
  takeAny(_element);
  takeAny(_set);
}

QorSetMembershipIndicatorI::~QorSetMembershipIndicatorI() {
  if (_env->isEnding()) return;
  giveAny(_env, _element);
  giveAny(_env, _set);
}

QorExtractableI* QorSetMembershipIndicatorI::makeClone(QorEnvI* env) const {
  return new (env) QorSetMembershipIndicatorI(env, env->getClone(_element), env->getClone(_set));
}

void QorSetMembershipIndicatorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _element);
  visitor->visitChildren(this, _set);
  visitor->endVisit(this);
}

void QorSetMembershipIndicatorI::display(std::ostream& out) const {
  out << "member(";
  _element->display(out);
  out << ", ";
  _set->display(out);
  out << ")";
}

double QorSetMembershipIndicatorI::eval(QorAlgorithm alg) const { return QorSetCardValue(alg, this); }

QorConstraintI* QorMakeSetMembership(QorEnvI* env, QorExtractableI* element, QorRttiEnvObjectI* set, bool negated) {
  if (set && set->isType(QorTupleSetExprI::GetTypeInfo())) {
    if (!element || !element->isType(QorTupleExprI::GetTypeInfo())) return nullptr;
    auto* indicator = new (env) QorSetMembershipIndicatorI(env, element, static_cast<QorTupleSetExprI*>(set));
    return (QorIntExprArg(indicator) == (negated ? 0L : 1L)).getImpl();
  }
  QorExtractableI* s = asSetExpr(env, set);
  if (!element || !s) return nullptr;
  bool numeric = s->isType(QorIntCollectionExprI::GetTypeInfo()) || s->isType(QorNumCollectionExprI::GetTypeInfo());
  if (numeric ? !element->isNumExpr() : !element->isAnyExpr()) return nullptr;
  auto* indicator = new (env) QorSetMembershipIndicatorI(env, element, s);
  return (QorIntExprArg(indicator) == (negated ? 0L : 1L)).getImpl();
}

// ---- sets by extension ----

#define QOR_SET_EXTENSION_IMPL(X, Base)                                                    \
  QOR_CP_HOOKS_IMPL(X)                                                                     \
  X::X(QorEnvI* env, long count, QorExtractableI* const* items)                            \
      : Base(env), _count(count), _items(nullptr) {                                        \
    if (count > 0) _items = static_cast<QorExtractableI**>(env->alloc(count * sizeof(QorExtractableI*))); \
    for (long k = 0; k < count; ++k) {                                                     \
      _items[k] = items[k];                                                                \
      takeAny(_items[k]);                                                                  \
    }                                                                                      \
  }                                                                                        \
  X::~X() {                                                                                \
    if (!_env->isEnding())                                                                 \
      for (long k = 0; k < _count; ++k) giveAny(_env, _items[k]);                          \
    if (_items) _env->free(_items, _count * sizeof(QorExtractableI*));                     \
    _items = nullptr;                                                                      \
  }                                                                                        \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                      \
    std::vector<QorExtractableI*> clones;                                                  \
    for (long k = 0; k < _count; ++k) clones.push_back(env->getClone(_items[k]));          \
    return new (env) X(env, _count, clones.data());                                        \
  }                                                                                        \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                           \
    visitor->beginVisit(this);                                                             \
    for (long k = 0; k < _count; ++k) visitor->visitChildren(this, _items[k]);             \
    visitor->endVisit(this);                                                               \
  }                                                                                        \
  void X::display(std::ostream& out) const {                                               \
    out << "{";                                                                            \
    for (long k = 0; k < _count; ++k) {                                                    \
      out << (k ? ", " : " ");                                                             \
      _items[k]->display(out);                                                             \
    }                                                                                      \
    out << " }";                                                                           \
  }
QOR_SET_EXTENSION_IMPL(QorIntSetByExtensionExprI, QorIntCollectionExprI)
QOR_SET_EXTENSION_IMPL(QorNumSetByExtensionExprI, QorNumCollectionExprI)
QOR_SET_EXTENSION_IMPL(QorSymbolSetByExtensionExprI, QorSymbolCollectionExprI)
#undef QOR_SET_EXTENSION_IMPL
QOR_SET_BINARY_EVAL(QorIntSetByExtensionExprI)
QOR_SET_BINARY_EVAL(QorNumSetByExtensionExprI)

// ---- position in a set expression ----

QOR_CP_HOOKS_IMPL(QorSetPositionI)

QorSetPositionI::QorSetPositionI(QorEnvI* env, QorExtractableI* element, QorExtractableI* set)
    : QorIntExprI(env), _element(element), _set(set) {
  takeAny(_element);
  takeAny(_set);
}

QorSetPositionI::~QorSetPositionI() {
  if (_env->isEnding()) return;
  giveAny(_env, _element);
  giveAny(_env, _set);
}

QorExtractableI* QorSetPositionI::makeClone(QorEnvI* env) const {
  return new (env) QorSetPositionI(env, env->getClone(_element), env->getClone(_set));
}

void QorSetPositionI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _element);
  visitor->visitChildren(this, _set);
  visitor->endVisit(this);
}

void QorSetPositionI::display(std::ostream& out) const {
  out << "ord(";
  _set->display(out);
  out << ", ";
  _element->display(out);
  out << ")";
}

double QorSetPositionI::eval(QorAlgorithm alg) const { return QorSetCardValue(alg, this); }

QorConstraintI* QorMakeSetOrderedFilter(QorEnvI* env, QorRttiEnvObjectI* set, QorExtractableI* i, QorExtractableI* j) {
  QorExtractableI* s = asSetExpr(env, set);
  if (!s || !i || !j) return nullptr;
  bool numeric = s->isType(QorIntCollectionExprI::GetTypeInfo()) || s->isType(QorNumCollectionExprI::GetTypeInfo());
  if (numeric ? !(i->isNumExpr() && j->isNumExpr()) : !(i->isAnyExpr() && j->isAnyExpr())) return nullptr;
  auto* first = new (env) QorSetPositionI(env, i, s);
  auto* second = new (env) QorSetPositionI(env, j, s);
  return (QorIntExprArg(first) < QorIntExprArg(second)).getImpl();
}

QOR_CP_HOOKS_IMPL(QorTupleSetByExtensionExprI)

QorTupleSetByExtensionExprI::QorTupleSetByExtensionExprI(QorEnvI* env, const QorTupleSchemaI* schema, long count,
                                                         QorExtractableI* const* items)
    : QorTupleSetExprI(env), _count(count), _items(nullptr) {
  _schema = schema;
  if (count > 0) _items = static_cast<QorExtractableI**>(env->alloc(count * sizeof(QorExtractableI*)));
  for (long k = 0; k < count; ++k) {
    _items[k] = items[k];
    takeAny(_items[k]);
  }
}

QorTupleSetByExtensionExprI::~QorTupleSetByExtensionExprI() {
  if (!_env->isEnding())
    for (long k = 0; k < _count; ++k) giveAny(_env, _items[k]);
  if (_items) _env->free(_items, _count * sizeof(QorExtractableI*));
  _items = nullptr;
}

QorExtractableI* QorTupleSetByExtensionExprI::makeClone(QorEnvI* env) const {
  std::vector<QorExtractableI*> clones;
  for (long k = 0; k < _count; ++k) clones.push_back(env->getClone(_items[k]));
  return new (env) QorTupleSetByExtensionExprI(env, _schema, _count, clones.data());
}

void QorTupleSetByExtensionExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  for (long k = 0; k < _count; ++k) visitor->visitChildren(this, _items[k]);
  visitor->endVisit(this);
}

void QorTupleSetByExtensionExprI::display(std::ostream& out) const {
  out << "{";
  for (long k = 0; k < _count; ++k) {
    out << (k ? ", " : " ");
    _items[k]->display(out);
  }
  out << " }";
}
