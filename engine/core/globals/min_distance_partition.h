// The value line cut into blocks of k values, for each shift of the cut:
// two variables at least k apart never share a block, so an abstract
// variable per variable (its block) goes through a distribute that uses
// every block at most once.
#pragma once

#include <iosfwd>

#include "engine/core/alldiff/filter_level.h"
#include "engine/core/arith/int_arrays.h"
#include "engine/core/globals/rev_hash_table.h"

class QacZTRMinDistancePartitionI : public QacZTRConstraintWithFilterI {
public:
  QacZTRMinDistancePartitionI(QacZTRIntVarArray vars, long k);

  void post() override;
  void propagate() override {}
  bool defineFilterLevel(QacFilterLevel level) override;

  QacZTRIntVarArray _vars;
  long _k;
};

class QacZTRMinDistanceEltOfPartitionI : public QacZTRConstraintWithFilterI {
public:
  using IndexTable = QacZTRHashBase<QacZTRManagerI*, long, QacZTRHashInteger<long>, long>;

  QacZTRMinDistanceEltOfPartitionI(QacZTRIntVarArray vars, QacZTRIntArray unionValues, long start, long k);

  void post() override;
  void propagate() override {}
  bool defineFilterLevel(QacFilterLevel level) override;
  void display(std::ostream& out) const override;
  void print() const;

  long getAbstrVal(long v) const;
  long getMinx(long code) const;
  long getMaxx(long code) const;
  void abstrPropagation(long i);
  void xPropagation(long i);
  void cardPropagation(long m);

  QacZTRIntVarArray _abstract;
  QacZTRIntVarArray _vars;
  QacZTRIntVarArray _cards;
  QacZTRIntArray _union;
  QacZTRIntArray _blocks;
  IndexTable* _index = nullptr;
  long _start;
  long _k;
  long* _supportMin = nullptr;
  long* _supportMax = nullptr;

private:
  // Whether x has a value in [lo, hi].
  static bool meets(const QacZTRIntVarI* x, long lo, long hi);
};
