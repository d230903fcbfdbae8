// values[index] over constant integers as a computed expression: bounds
// scanned from the index's domain, narrowing passed to the index.
#pragma once

#include <iosfwd>

#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"

class QacZTRIntArray;

class QacZTRElemCst : public QacRealIntExpI {
public:
  // The values are not copied and must outlive the expression.
  QacZTRElemCst(long size, const long* values, QacZTRIntExp index);

  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  QacZTRConstraintI* getConstraintEq(QacZTRIntExp y) override;
  void markDependency(QacIDemonI* demon) override;
  QacZTRIntVarI* createVariable() override;

  long _size;
  const long* _values;
  QacZTRIntVarI* _index;

private:
  // The values in the manager's shared store, with their size before them.
  const long* sharedValues() const;
  // Fails when the index's range misses [0, n-1].
  void checkIndexMeetsArray(long& lo, long& hi) const;
  bool fits(long p, long a, long b) const { return a <= _values[p] && _values[p] <= b; }
};

QacZTRIntExpI* QacElem(QacZTRConstIntArray values, QacZTRIntExp index);
QacZTRIntExpI* QacElem(QacZTRIntArray values, QacZTRIntExp index);
QacZTRIntExpI* QacShiftedIntElement(QacZTRIntArray array, QacZTRIntExp index, long offset);
