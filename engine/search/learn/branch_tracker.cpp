#include "engine/search/learn/branch_tracker.h"

#include <cfloat>
#include <iostream>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"

namespace {
const QacIntBranch ZeroBranch{nullptr, QacIntUnaryCt::Equal, 0, 0};
}

const char* QacIntUnaryCt::RelationText(Relation r) {
  switch (r) {
    case Equal: return " == ";
    case Diff: return " != ";
    case LessOrEqual: return " <= ";
    case GreaterOrEqual: return " >= ";
  }
  return " ? ";
}

QacIntBranchTrackerI::QacIntBranchTrackerI(QacZTRManagerI* m, QacAllocator* alloc, const QacUnboundCounterI* unbound)
    : manager(m), allocator(alloc), unboundCounter(unbound), depth(m, 0), branches(alloc), dive(alloc),
      equalityCount(m, 0), deepestDive(alloc) {
  tree.root = new Tree::Node();
  tree.current = QacZTRRevAny(m, tree.root);
}

QacIntBranchTrackerI::~QacIntBranchTrackerI() {
  deleteTree(tree.root);
  branches.reset();
  dive.reset();
  deepestDive.reset();
}

void QacIntBranchTrackerI::deleteTree(Tree::Node* node) {
  if (!node) return;
  deleteTree(node->left);
  deleteTree(node->right);
  delete node;
}

void QacIntBranchTrackerI::useIndex(QacZTRExtArray<QacIntBranch>& a, long i) { a.useIndex(i, ZeroBranch); }

bool QacIntBranchTrackerI::isAnImplicitEqual(const QacIntUnaryCt& ct, QacIntUnaryCt& equal) {
  const long min = ct.var->getMin();
  const long max = ct.var->getMax();
  equal.var = ct.var;
  equal.relation = QacIntUnaryCt::Equal;
  switch (ct.relation) {
    case QacIntUnaryCt::LessOrEqual:
      if (ct.value != min) return false;
      equal.value = min;
      return true;
    case QacIntUnaryCt::GreaterOrEqual:
      if (ct.value != max) return false;
      equal.value = max;
      return true;
    case QacIntUnaryCt::Diff:
      if (ct.var->getSize() != 2) return false;
      if (ct.value == min) {
        equal.value = max;
        return true;
      }
      if (ct.value == max) {
        equal.value = min;
        return true;
      }
      return false;
    default:
      return false;
  }
}

void QacIntBranchTrackerI::addBranch(QacZTRIntVarI* var, QacIntUnaryCt::Relation relation, long value, long right) {
  const long u = unboundCounter ? unboundCounter->getNumberOfUnboundModelVariables() : 0;
  if (storeDeepestDive && diveLength > 0 && lastUnbound < u && lastUnbound < deepestUnbound) {
    deepestDive.clear();
    for (long i = 0; i < diveLength; ++i) deepestDive.add(dive[i]);
    deepestUnbound = lastUnbound;
  }
  const long d = static_cast<long>(depth.getValue());
  if (d < diveLength) {
    finishedDiveLengthSum += diveLength;
    finishedDiveCount += 1;
  }
  QacIntBranch b{var, relation, value, right};
  useIndex(branches, d);
  branches[d] = b;
  useIndex(dive, d);
  QacIntUnaryCt equal{};
  if (isAnImplicitEqual(QacIntUnaryCt{var, relation, value}, equal)) b = QacIntBranch{var, equal.relation, equal.value, 0};
  dive[d] = b;
  diveLength = d + 1;
  lastUnbound = u;
  depth.setValue(manager, d + 1);
  if (relation == QacIntUnaryCt::Equal) equalityCount.setValue(manager, equalityCount.getValue() + 1);
  if (u < minUnbound) minUnbound = u;
  if (d + 1 > maxDepth) maxDepth = d + 1;
  if (equalityCount.getValue() > maxEqualityCount) maxEqualityCount = static_cast<long>(equalityCount.getValue());
}

long QacIntBranchTrackerI::addFrontierConflictsInternal(QacFrontierConflictReceiverI* aggregator, long maxLength,
                                                         double objBound, long kind) {
  if (diveLength == 0) return 1;
  long n = 0;
  for (long i = diveLength - 1; i >= 0; --i)
    if (!branches[i].right) {
      n = i + 1;
      break;
    }
  if (n == 0) return 0;
  long pos = 0, leftCount = 0;
  for (;;) {
    while (pos < n && !branches[pos].right) {
      ++leftCount;
      ++pos;
    }
    if (leftCount >= maxLength) break;
    aggregator->resetConflictAddition();
    for (long i = 0; i < pos; ++i)
      if (!branches[i].right) aggregator->addConflictingBranch(branches[i]);
    if (pos < n) aggregator->addConflictingBranchNegation(branches[pos]);
    if (objBound <= DBL_MAX) aggregator->addConflictingUpperBoundOnObjective(objBound);
    aggregator->addConflict(kind);
    if (pos >= n) break;
    ++pos;
    if (pos >= n) break;
  }
  aggregator->resetConflictAddition();
  diveLength = 0;
  aggregator->broadcastAndReceive();
  return 1;
}

long QacIntBranchTrackerI::addLimitedFrontierConflictsOnFailure(QacFrontierConflictReceiverI* aggregator,
                                                                 double objBound, long maxNoGoodLength,
                                                                 long maxDivingNoGoodLength) {
  const long maxLength = maxNoGoodLength < maxDivingNoGoodLength ? maxNoGoodLength : maxDivingNoGoodLength;
  return addFrontierConflictsInternal(aggregator, maxLength, objBound, 0);
}

long QacIntBranchTrackerI::addUnlimitedFrontierConflictsOnFailure(QacFrontierConflictReceiverI* aggregator,
                                                                   double objBound, long maxDivingNoGoodLength) {
  return addFrontierConflictsInternal(aggregator, maxDivingNoGoodLength, objBound, 0);
}

long QacIntBranchTrackerI::addUnlimitedFrontierForRestartGoal(QacFrontierConflictReceiverI* aggregator,
                                                              double objBound, long maxDivingNoGoodLength) {
  return addFrontierConflictsInternal(aggregator, maxDivingNoGoodLength, objBound, 1);
}

void QacIntBranchTrackerI::clearState() {
  depth = QacZTRRevInt(manager, 0);
  equalityCount = QacZTRRevInt(manager, 0);
  diveLength = 0;
  lastUnbound = IntMax;
  finishedDiveLengthSum = 0;
  finishedDiveCount = 0;
  maxDepth = 0;
  maxEqualityCount = 0;
  minUnbound = IntMax;
  tree.current = QacZTRRevAny(manager, tree.root);
  tree.nodeCount = 0;
}

void QacIntBranchTrackerI::clearAndStoreDeepestDive() {
  clearState();
  storeDeepestDive = 1;
  deepestUnbound = IntMax;
  deepestDive.clear();
}

void QacIntBranchTrackerI::clearAndDontStoreDeepestDive() {
  clearState();
  storeDeepestDive = 0;
  deepestUnbound = IntMax;
  deepestDive.clear();
}

void QacIntBranchTrackerI::reset() {
  clearAndDontStoreDeepestDive();
  deleteTree(tree.root->left);
  deleteTree(tree.root->right);
  tree.root->left = tree.root->right = nullptr;
}

void QacIntBranchTrackerI::display(std::ostream& out, long mark) const {
  for (long i = 0; i < diveLength; ++i) {
    if (i == mark) out << " ----------------" << std::endl;
    const QacIntBranch& b = branches[i];
    out << " " << i << (b.right ? " R " : " L ");
    if (b.var) b.var->display(out);
    out << QacIntUnaryCt::RelationText(b.relation) << b.value << std::endl;
  }
}
