// Every two variables of an array lie at least k apart; its negation (some
// two lie closer) with a first and a last supporting pair; and the
// partition into blocks of k values that the higher levels add.
#pragma once

#include <iosfwd>

#include "engine/core/alldiff/filter_level.h"
#include "engine/core/arith/int_arrays.h"

class QacZTRMinDistancePartitionI;

class QacZTRGlobalMinDistanceI : public QacZTRConstraintWithFilterI {
public:
  QacZTRGlobalMinDistanceI(QacZTRIntVarArray vars, long k);

  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
  bool defineFilterLevel(QacFilterLevel level) override;

  // Removes from the others the values closer than k to all of x_i.
  void rangePropagation(long i);

  QacZTRIntVarArray _vars;
  long _k;
  QacZTRMinDistancePartitionI* _partition = nullptr;
};

class QacZTROppositeGlobalMinDistanceI : public QacZTRConstraintI {
public:
  QacZTROppositeGlobalMinDistanceI(QacZTRIntVarArray vars, long k);

  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;

  bool seekFirstSupport();
  bool seekLastSupport();
  bool seekNextSupport();
  bool seekPreviousSupport();
  bool seekNextSupportValues(long i, long j, bool resume);
  bool seekPreviousSupportValues(long i, long j, bool resume);
  bool isSupportOk(long i, long j) const;
  void domainPropagation(long t);
  void pruneValues();

  // A support: positions i < j and values a, b closer than k.
  struct Support {
    long i, j, a, b;
  };

  QacZTRIntVarArray _vars;
  long _n;
  long _k;
  // Reversible: both move along a branch and come back on backtracking.
  Support _first;
  Support _last;

private:
  bool walkUp(long i, long j, long& a, long& b) const;
  bool walkDown(long i, long j, long& a, long& b) const;
  void store(Support& s, const Support& value);
  bool samePair() const { return _first.i == _last.i && _first.j == _last.j; }
};

// The all-minimum-distance constraint, unposted; k < 1 gives the true one.
QacZTRConstraintI* QacAllMinDistance(QacZTRIntVarArray vars, long k, QacFilterLevel level);
QacZTRConstraintI* QacAllMinDistance(QacZTRIntVarArray vars, long k);
