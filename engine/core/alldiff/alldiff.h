// All-different over an array of integer variables: value removal at the
// basic level, Hall intervals on bounds from the medium level.
#pragma once

#include <iosfwd>

#include "engine/core/alldiff/filter_level.h"

class QacZTRAllDiffRangeI;

class QacZTRAllDiffConstraintI : public QacZTRConstraintWithFilterI {
public:
  // `vars` is the working array, reordered in place; it is not copied.
  QacZTRAllDiffConstraintI(QacZTRManagerI* manager, long n, QacZTRIntVarI** vars);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
  bool defineFilterLevel(QacFilterLevel level) override;

  // x became fixed: its value leaves every variable not processed yet.
  void processFixed(QacZTRIntVarI* x);

  long getSize() const { return _n; }
  QacZTRIntVarI* const* getVars() const { return _savedOrder; }

  long _n;
  QacZTRRevInt _fixedCount;
  QacZTRRevInt _initialized;
  QacZTRIntVarI** _vars;
  QacZTRIntVarI** _savedOrder;
  // The propagators the medium and extended levels added.
  QacZTRAllDiffRangeI* _range = nullptr;
  QacZTRConstraintI* _domain = nullptr;
};

// Bounds propagation by Hall intervals: an interval holding the whole
// domains of as many variables as it has values is closed to the others.
class QacZTRAllDiffRangeI : public QacZTRConstraintI {
public:
  struct DM {
    QacZTRIntVarI* var;
    long min;
    long max;
  };

  QacZTRAllDiffRangeI(QacZTRManagerI* manager, QacZTRIntVarI** vars, long n);
  void post() override;
  void propagate() override;

  long _sortStamp = 0;
  DM* _records;
  long _n;
  long* _bounds;
  long* _hallLows;

private:
  // One pass over every distinct upper bound; true when a domain changed.
  bool filterOnce();
  void refresh();
};

// The constraint over vars[0..n-1], not posted; the level is left to the
// manager's default. It works in the caller's array itself and reorders it
// while it propagates: a caller that still reads the array in its own order
// uses the form below, which copies it.
QacZTRAllDiffConstraintI* QacAllDiff(QacZTRManagerI* manager, long n, QacZTRIntVarI** vars);
// The same over a copy of the array with a chosen level; a level outside
// 0..3 raises the wrong-level exception.
QacZTRAllDiffConstraintI* QacAllDiff(QacZTRManagerI* manager, long n, QacZTRIntVarI* const* vars, long level);
QacZTRAllDiffRangeI* QacDiffRangeI(QacZTRManagerI* manager, QacZTRIntVarI** vars, long n);
// Whether one variable occurs twice.
bool QacDuplicateExists(long n, QacZTRIntVarI* const* vars);
