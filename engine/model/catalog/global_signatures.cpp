// Global constraints: membership and tables, all-different and its kin,
// orders, counting and packing, and the internal clause and 0-1 linear forms
// the presolve writes. Most stay undetermined on a solution.
#include <algorithm>

#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/logic_signatures.h"
#include "engine/model/catalog/range_rules.h"
#include "engine/presolve/model_evaluator.h"
#include "engine/model/nodes.h"

namespace {

using Ev = QacLaModelEvaluator;
using R = QacIntRange;
using A = const QacLaCallArgs&;

constexpr int32_t kFalse = 0, kTrue = 1, kOpen = 2;

long sizeOf(const QacLaObject* array) { return array ? array->getNbChildren() : 0; }

// Pairwise disjoint ranges are all different; k + 1 ranges inside k values
// cannot be.
int32_t sortedAllDiff(const R* r, long n) {
  bool disjoint = true;
  for (long i = 1; i < n && disjoint; ++i) disjoint = r[i].min > r[i - 1].max;
  if (disjoint) return kTrue;
  for (long s = 0; s + 1 < n; ++s) {
    int64_t low = r[s].min, end = r[s].max;
    for (long t = s + 1; t < n; ++t) {
      int64_t span = t - s;
      end = std::max(end, r[t].max);
      if (end < low + span) return kFalse;
      if (r[t].min >= low + span) break;
    }
  }
  return kOpen;
}

void allDiff(const QacLaObject* node, Ev* ev) {
  long n = 0;
  R* r = QacLaSortedIntRanges(node->getChild(0), ev, n);
  ev->setTruthEval(node, sortedAllDiff(r, n));
  if (n) ev->freeBlock(r, sizeof(R) * static_cast<unsigned long>(n));
}

void allMinDistance(const QacLaObject* node, Ev* ev) {
  if (!node->isType(QacLaType::AllMinDistance)) {
    ev->setDefaultEval(node);
    return;
  }
  int64_t d = static_cast<const QacLaAllMinDistance*>(node)->getField(0);
  const QacLaObject* array = node->getChild(0);
  long n = sizeOf(array);
  bool open = false;
  for (long i = 0; i < n; ++i) {
    R x = ev->getIntRange(array->getChild(i));
    for (long j = i + 1; j < n; ++j) {
      R y = ev->getIntRange(array->getChild(j));
      if (x.min - y.max >= d || y.min - x.max >= d) continue;
      if (x.max - y.min >= d || y.max - x.min >= d) {
        open = true;
        continue;
      }
      ev->setTruthEval(node, kFalse);
      return;
    }
  }
  ev->setTruthEval(node, open ? kOpen : kTrue);
}

// x in (or not in) a list of values.
template <bool Negated>
void member(const QacLaObject* node, Ev* ev) {
  const QacLaObject* values = node->getChild(1);
  if (!values || !values->isType(QacLaType::IntArray)) {
    ev->setDefaultEval(node);
    return;
  }
  const QacLaIntArray* a = static_cast<const QacLaIntArray*>(values);
  const int32_t t = ev->intMember(node->getChild(0), a->getSize(), a->getValues());
  ev->setTruthEval(node, Negated && t != kOpen ? 1 - t : t);
}

using M = QacLaModel;
using Pair = QacLaObject* (M::*)(QacLaObject*, QacLaObject*, const char*);
using One = QacLaObject* (M::*)(QacLaObject*, const char*);

// An expression and a node argument.
template <Pair B>
QacLaObject* exprAndNode(A a) {
  return (a.model()->*B)(a.node(0), a.node(1), nullptr);
}
// Two expression arrays, or an expression array and a node.
template <Pair B>
QacLaObject* twoArrays(A a) {
  return (a.model()->*B)(a.exprs(0), a.exprs(1), nullptr);
}
template <Pair B>
QacLaObject* arrayAndNode(A a) {
  return (a.model()->*B)(a.exprs(0), a.node(1), nullptr);
}
template <One B>
QacLaObject* oneArray(A a) {
  return (a.model()->*B)(a.exprs(0), nullptr);
}
template <QacLaObject* (M::*B)(QacLaObject*, QacLaObject*, long, const char*)>
QacLaObject* twoAndInt(A a) {
  return (a.model()->*B)(a.node(0), a.node(1), a.integer(2), nullptr);
}
QacLaObject* allMinDistanceOf(A a) { return a.model()->createAllMinDistance(a.exprs(0), a.integer(1)); }
QacLaObject* distribute3(A a) { return a.model()->createDistribute(a.exprs(0), a.node(1), a.exprs(2)); }
QacLaObject* distribute2(A a) { return a.model()->createDistribute(a.exprs(0), a.exprs(1)); }
QacLaObject* pack(A a) { return a.model()->createPack(a.exprs(0), a.exprs(1), a.node(2), a.node(3)); }
QacLaObject* sequence(A a) {
  return a.model()->createSequence(a.integer(0), a.integer(1), a.integer(2), a.exprs(3), a.node(4), a.exprs(5));
}
QacLaObject* abstraction(A a) {
  return a.model()->createAbstraction(a.exprs(0), a.exprs(1), a.node(2), a.integer(3));
}
QacLaObject* boolAbstraction(A a) { return a.model()->createBoolAbstraction(a.exprs(0), a.exprs(1), a.node(2)); }
QacLaObject* spread(A a) { return a.model()->createSpread(a.exprs(0), a.node(1), a.node(2)); }
QacLaObject* eqAsymDistance(A a) { return a.model()->createEqAsymDistance(a.node(0), a.node(1), a.node(2)); }
QacLaObject* tableElement(A a) { return a.model()->createTableElement(a.node(0), a.node(1), a.node(2)); }
QacLaObject* binarySPEqual(A a) { return a.model()->createBinarySPEqual(a.node(0), a.exprs(1), a.integer(2)); }
QacLaObject* signedClause(A a) { return a.model()->createClause(a.node(0), a.exprs(1)); }
QacLaObject* clause(A a) { return a.model()->createClause(a.exprs(0)); }
QacLaObject* linear01Leq(A a) { return a.model()->createLinear01Leq(a.floats(0), a.exprs(1), a.number(2)); }
QacLaObject* mixedLinear01Leq(A a) {
  return a.model()->createMixedLinear01Leq(a.floats(0), a.exprs(1), a.number(2), a.node(3), a.number(4));
}
QacLaObject* twoVarLeq(A a) {
  return a.model()->createTwoVarLeq(a.integer(0), a.node(1), a.integer(2), a.integer(3), a.node(4));
}

template <QacLaObject* (*F)(A), QacLaArithEval E = QacLaEvalUndeterminedTruth>
using S = QacLaCallSignature<F, E>;

}  // namespace

void QacLaRegisterGlobalSignatures(QacLaSignatureFamilies& f) {
  f.add<S<exprAndNode<&M::createIntMember>, member<false>>>("QacLaAllowedAssignments1Signature");
  f.add<S<exprAndNode<&M::createNotMember>, member<true>>>("QacLaForbiddenAssignments1Signature");
  f.add<S<arrayAndNode<&M::createAllowedAssignments>>>("QacLaAllowedAssignments2Signature");
  f.add<S<arrayAndNode<&M::createForbiddenAssignments>>>("QacLaForbiddenAssignments2Signature");
  f.add<S<exprAndNode<&M::createIntMember>>>("QacLaMemberSignature");
  f.add<S<exprAndNode<&M::createNotMember>>>("QacLaNotMemberSignature");
  f.add<S<twoArrays<&M::createInverse>>>("QacLaInverseSignature");
  f.add<S<oneArray<&M::createAllDiff>, allDiff>>("QacLaAllDiffSignature");
  f.add<S<oneArray<&M::createAllDiff>>>("QacLaAlldiffSignature");
  f.add<S<oneArray<&M::createAllEqual>>>("QacLaInternalAllEqualSignature");
  f.add<S<allMinDistanceOf, allMinDistance>>("QacLaAllMinDistanceSignature");
  f.add<S<distribute3>>("QacLaDistribute1Signature");
  f.add<S<distribute2>>("QacLaDistribute2Signature");
  f.add<S<pack>>("QacLaPackSignature");
  f.add<S<twoArrays<&M::createLexicographic>>>("QacLaLexicographicSignature");
  f.add<S<twoArrays<&M::createStrictLexicographic>>>("QacLaStrictLexicographicSignature");
  f.add<S<sequence>>("QacLaSequenceSignature");
  f.add<S<abstraction>>("QacLaAbstractionSignature");
  f.add<S<boolAbstraction>>("QacLaBoolAbstractionSignature");
  f.add<S<spread>>("QacLaSpreadSignature");
  f.add<S<twoAndInt<&M::createEqualOrEscape>>>("QacLaEqualOrEscapeSignature");
  f.add<S<oneArray<&M::createStrong>>>("QacLaStrongSignature");
  f.add<S<oneArray<&M::createStrong>>>("QacLaUpcaseStrongConstraintSignature");
  f.add<S<oneArray<&M::createSubCircuit>>>("QacLaSubCircuitSignature");
  f.add<S<oneArray<&M::createSubCircuit>>>("QacLaInternalSubCircuitSignature");
  f.add<S<eqAsymDistance>>("QacLaInternalEqAsymDistanceSignature");
  f.add<S<twoAndInt<&M::createMinDistance>>>("QacLaInternalMinDistanceSignature");
  f.add<S<twoAndInt<&M::createMaxDistance>>>("QacLaInternalMaxDistanceSignature");
  f.add<S<tableElement>>("QacLaInternalTableElementSignature");
  f.add<S<tableElement>>("QacLaTableElementSignature");
  f.add<S<binarySPEqual>>("QacLaInternalBinarySPEqualSignature");
  f.add<S<signedClause>>("QacLaInternalClause1Signature");
  f.add<S<clause>>("QacLaInternalClause2Signature");
  f.add<S<linear01Leq>>("QacLaInternalLinear01LeqSignature");
  f.add<S<mixedLinear01Leq>>("QacLaInternalMixedLinear01LeqSignature");
  f.add<S<twoVarLeq>>("QacLaInternalTwoVarLeqSignature");
}
