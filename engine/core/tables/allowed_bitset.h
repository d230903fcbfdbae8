// Allowed-tuple table constraints on bit sets of tuple numbers: the valid
// tuples of the set are numbered when first propagated, each (variable,
// value) pair gets its support set, and a value leaves its domain when its
// support no longer meets the current table. Up to 64 valid tuples fit one
// word (the tiny form).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/propagation/constraint.h"
#include "engine/core/manager/rev_values.h"

class QacZTRIntVarI;
class QacZTRNewHashTable;
class QacZTRECSetOfSharedTupleI;
class QacAbstractStaticBitSet;
class QacMonotonicSetI;

// What both forms share: the tuple set, the variables and the value indexes.
class QacZTRAllowedTableBaseI : public QacZTRConstraintI {
public:
  QacZTRAllowedTableBaseI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n, QacZTRECSetOfSharedTupleI* set);
  QacZTRConstraintI* makeOpposite() override { return nullptr; }

  long getIndexOfValue(long i, long v) const;
  void prepropagateRanges();
  void prepropagateHoles();
  long isTupleValid(const long* tuple) const;
  static long IsTupleValid(QacZTRIntVarI* const* vars, long n, const long* tuple);

  QacZTRECSetOfSharedTupleI* _set;
  QacZTRIntVarI** _vars;
  long _n;
  long** _sortedValues = nullptr;
  QacZTRNewHashTable** _hashes = nullptr;
  long* _offsets = nullptr;
  long* _valueCounts = nullptr;
  long _entailed = 0;

protected:
  // Numbers the valid tuples (fails when there is none), builds each
  // variable's value index and reduces its domain to the values of the
  // valid tuples.
  void numberValidTuples(std::vector<const long*>& valid);
  // Whether the valid tuples cover every combination of the domains; a
  // tuple listed twice in the set is counted once.
  bool coversAllCombinations(const std::vector<const long*>& valid) const;
};

class QacZTRAllowedBitSetCtI : public QacZTRAllowedTableBaseI {
public:
  QacZTRAllowedBitSetCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n, QacZTRECSetOfSharedTupleI* set);
  void propagate() override;
  void prepropagate() override;
  void post() override;

  void varDemon(long i);
  long touch(long i);
  long updateTable();
  void updateTableFirstPropag();
  void reduceDomains();
  void firstPropagate(long flag);
  void initDeltaStructures();

  static constexpr long ResetMode = INT64_MAX;

  uint64_t _lastBacktrack = 0;
  long* _recorded;
  long** _buffers = nullptr;
  QacZTRRevBool _firstPropagation;
  QacMonotonicSetI* _table = nullptr;
  QacAbstractStaticBitSet*** _supports = nullptr;
  long** _residues = nullptr;
  long* _lastSizes;
  long* _keep;
  long _sharesVariables = 0;

private:
  // The mask := union of the supports of the values f visits.
  template <class Values>
  void maskOfSupports(long i, Values values);
  void addSupportToMask(const QacAbstractStaticBitSet* support);
};

class QacZTRAllowedTinyBitSetCtI : public QacZTRAllowedTableBaseI {
public:
  QacZTRAllowedTinyBitSetCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n,
                             QacZTRECSetOfSharedTupleI* set);
  void propagate() override;
  void prepropagate() override;
  void post() override;

  void varDemon(long i);
  long updateTable(long i);
  void updateTableFirstPropag();
  void reduceDomainsExcept(long e);
  void firstPropagate(long flag);
  // Keeps the bits of m; fails when none is left. 1 when the table shrank.
  long intersect(uint64_t m);

  uint64_t _table = 0;
  uint64_t _tableStamp = 0;
  uint64_t** _supports = nullptr;
};

QacIDemonI* QacZTRAllowedBitSetCtIVarDomain(QacZTRManagerI* manager, QacZTRAllowedBitSetCtI* constraint, long i);
QacIDemonI* QacZTRAllowedTinyBitSetCtIVarDomain(QacZTRManagerI* manager, QacZTRAllowedTinyBitSetCtI* constraint,
                                                long i);
