// result = values[index] and result != values[index] over a constant integer
// array shared by the manager (its count stands just before the first value;
// null for an empty array). Positions count from 0.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;
class QacDomainIndexerI;

inline long QacConstArraySize(const long* values) { return values ? values[-1] : 0; }

// Recomputes both domains at every wake-up: for short arrays.
class QacZTRStaticElementEqI : public QacZTRExprEventHandlerConstraintI {
public:
  QacZTRStaticElementEqI(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index, const char* name, long);
  void propagate() override { directPropagate(); }
  void display(std::ostream& out) const override;
  void post() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;

  void directPropagate();
  // The smallest position strictly between a and b that is in the index's
  // domain with its value in the result's domain; -1 when none.
  long searchSupport(long a, long b) const;
  long size() const { return QacConstArraySize(_values); }

  QacZTRIntVarI* _result;
  const long* _values;
  QacZTRIntVarI* _index;
};

// Works on removed values through rings of positions holding one value.
class QacZTRIncrementalStaticElementEqI : public QacZTRStaticElementEqI {
public:
  QacZTRIncrementalStaticElementEqI(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                    const char* name, long);
  void propagate() override { directPropagate(); }
  void prepropagate() override { directPropagate(); }
  void post() override;
  bool isViolated() const override;

  void init();
  void resultChanged();
  void indexChanged();
  // The support slot of a value of the result, null when the value was not
  // numbered at posting.
  long* supportOf(long v) const;

  QacDomainIndexerI* _indexer = nullptr;
  const long* _sameValueNext = nullptr;
  long* _supports = nullptr;
  long _supportCount = 0;
  mutable long _lastSupport = 0;
};

// Acts only once one of its variables is fixed.
class QacZTRStaticElementNEqI : public QacZTRConstraintI {
public:
  QacZTRStaticElementNEqI(QacZTRIntVarI* index, const long* values, QacZTRIntVarI* result);
  void propagate() override;
  void post() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;

  void whenVarValue();
  void whenIndexValue();

  QacZTRIntVarI* _index;
  const long* _values;
  QacZTRIntVarI* _result;
};

struct QacZTRIntPair {
  long _position;
  long _value;
};
int QacZTRIntCompareElemPair(const void* a, const void* b);

// result = values[index] over the manager's shared copy of the values:
// recomputed from scratch up to 6 values, incremental from 7. Unposted.
QacZTRConstraintI* QacElementEqInternal(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                        const char* name);
QacZTRConstraintI* QacElementNEqInternal(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                         const char* name);
// The same over n values of the caller's, copied to the shared store.
QacZTRConstraintI* QacElementEq(QacZTRIntVarI* result, long n, const long* values, QacZTRIntVarI* index,
                                const char* name);
QacZTRConstraintI* QacElementNEq(QacZTRIntVarI* result, long n, const long* values, QacZTRIntVarI* index,
                                 const char* name);
