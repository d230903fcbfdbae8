// Comparisons, logical connectives and their array forms: their nodes from
// calls, and their three-valued truth on a solution.
#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/logic_signatures.h"
#include "engine/presolve/model_evaluator.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

void QacLaEvalUndeterminedTruth(const QacLaObject* node, QacLaModelEvaluator* evaluator) {
  evaluator->setTruthEval(node, 2);
}

namespace {

using Ev = QacLaModelEvaluator;
using M = QacLaModel;

constexpr int32_t kFalse = 0, kTrue = 1, kOpen = 2;

enum class Order { Lt, Le, Gt, Ge };

template <Order O>
void order(const QacLaObject* node, Ev* ev) {
  const QacLaObject* a = node->getChild(0);
  const QacLaObject* b = node->getChild(1);
  if (a == b) {
    ev->setTruthEval(node, O == Order::Le || O == Order::Ge ? kTrue : kFalse);
    return;
  }
  QacIntRange x = ev->getIntRange(a), y = ev->getIntRange(b);
  bool yes = false, no = false;
  switch (O) {
    case Order::Lt: yes = x.max < y.min, no = x.min >= y.max; break;
    case Order::Le: yes = x.max <= y.min, no = x.min > y.max; break;
    case Order::Gt: yes = x.min > y.max, no = x.max <= y.min; break;
    case Order::Ge: yes = x.min >= y.max, no = x.max < y.min; break;
  }
  ev->setTruthEval(node, yes ? kTrue : no ? kFalse : kOpen);
}

const QacLaIntVar* asIntVar(const QacLaObject* node) {
  return node->isType(QacLaType::IntVar) ? static_cast<const QacLaIntVar*>(node) : nullptr;
}

// Truth of x == y on ranges, then on the variables' value lists.
int32_t equality(const QacLaObject* a, const QacLaObject* b, const Ev* ev) {
  if (a == b) return kTrue;
  QacIntRange x = ev->getIntRange(a), y = ev->getIntRange(b);
  if (y.max < x.min || x.max < y.min) return kFalse;
  if (x.min == x.max && y.min == y.max) return kTrue;
  const QacLaIntVar* va = asIntVar(a);
  const QacLaIntVar* vb = asIntVar(b);
  if (va && vb) return va->canBeEqualTo(vb) ? kOpen : kFalse;
  if (va) return va->containsValueInInterval(long(y.min), long(y.max)) ? kOpen : kFalse;
  if (vb) return vb->containsValueInInterval(long(x.min), long(x.max)) ? kOpen : kFalse;
  return kOpen;
}

template <bool Negated>
void equal(const QacLaObject* node, Ev* ev) {
  int32_t t = equality(node->getChild(0), node->getChild(1), ev);
  ev->setTruthEval(node, Negated && t != kOpen ? 1 - t : t);
}

// Whether one of the two is the negation of the other.
bool complementary(const QacLaObject* a, const QacLaObject* b) {
  return (a->isType(QacLaType::Not) && a->getChild(0) == b) || (b->isType(QacLaType::Not) && b->getChild(0) == a);
}

void negation(const QacLaObject* node, Ev* ev) {
  int32_t a = ev->getTruth(node->getChild(0));
  ev->setTruthEval(node, a == kOpen ? kOpen : 1 - a);
}

// And with Dominant = 0, or with Dominant = 1.
template <int32_t Dominant>
void connective(const QacLaObject* node, Ev* ev) {
  const QacLaObject* l = node->getChild(0);
  const QacLaObject* r = node->getChild(1);
  int32_t a = ev->getTruth(l), b = ev->getTruth(r);
  int32_t t = kOpen;
  if (a == Dominant || b == Dominant)
    t = Dominant;
  else if (a == 1 - Dominant && b == 1 - Dominant)
    t = 1 - Dominant;
  else if (complementary(l, r))
    t = Dominant;
  ev->setTruthEval(node, t);
}

void implication(const QacLaObject* node, Ev* ev) {
  const QacLaObject* l = node->getChild(0);
  const QacLaObject* r = node->getChild(1);
  if (l == r) {
    ev->setTruthEval(node, kTrue);
    return;
  }
  int32_t a = ev->getTruth(l), b = ev->getTruth(r);
  ev->setTruthEval(node, a == kFalse || b == kTrue ? kTrue : a == kTrue && b == kFalse ? kFalse : kOpen);
}

template <int32_t Dominant>
void arrayConnective(const QacLaObject* node, Ev* ev) {
  const QacLaObject* array = node->getChild(0);
  int32_t t = 1 - Dominant;
  for (long i = 0; i < array->getNbChildren(); ++i) {
    int32_t e = ev->getTruth(array->getChild(i));
    if (e == Dominant) {
      t = Dominant;
      break;
    }
    if (e == kOpen) t = kOpen;
  }
  ev->setTruthEval(node, t);
}

}  // namespace

void QacLaRegisterLogicSignatures(QacLaSignatureFamilies& f) {
  using B = QacLaObject* (M::*)(QacLaObject*, QacLaObject*, const char*);
  constexpr B eq = &M::createVerbatimEqual, ne = &M::createVerbatimDiff;
  constexpr B ge = &M::createGreaterOrEqual, le = &M::createLessOrEqual;
  constexpr B gt = &M::createGreater, lt = &M::createLess;
  f.add<QacLaBinarySignature<eq, equal<false>>>("QacLaEqual1Signature");
  f.add<QacLaBinarySignature<ne, equal<true>>>("QacLaDiff1Signature");
  f.add<QacLaBinarySignature<ge, order<Order::Ge>>>("QacLaGreaterOrEqual1Signature");
  f.add<QacLaBinarySignature<le, order<Order::Le>>>("QacLaLessOrEqual1Signature");
  f.add<QacLaBinarySignature<gt, order<Order::Gt>>>("QacLaGreater1Signature");
  f.add<QacLaBinarySignature<lt, order<Order::Lt>>>("QacLaLess1Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimOr, connective<kTrue>>>("QacLaOrSignature");
  f.add<QacLaBinarySignature<&M::createVerbatimAnd, connective<kFalse>>>("QacLaAndSignature");
  f.add<QacLaBinarySignature<&M::createIfThen, implication>>("QacLaIfThenSignature");
  f.add<QacLaUnarySignature<&M::createNot, negation>>("QacLaNotSignature");
  f.add<QacLaUnarySignature<&M::createArrayAnd, arrayConnective<kFalse>>>("QacLaArrayAndSignature");
  f.add<QacLaUnarySignature<&M::createArrayOr, arrayConnective<kTrue>>>("QacLaArrayOrSignature");
}
