// Integer and float variable nodes.
#pragma once

#include <iosfwd>

#include "engine/model/nodes.h"

class QacLaIntVar final : public QacLaNodeBase<QacLaIntVar> {
 public:
  enum IntVarType : unsigned { IntVarPublic = 0, IntVarInternal = 1, BoolVarPublic = 2, BoolVarInternal = 3 };
  QacLaIntVar(QacLaModel* m, long lower, long upper, bool isBool, long count, long* values, const char* name = nullptr);
  ~QacLaIntVar() override;

  long getLB() const { return _lb; }
  long getUB() const { return _ub; }
  long getValueCount() const { return _count; }
  const long* getValues() const { return _values; }
  bool hasList() const { return _count > 0; }
  bool isFixed() const { return _lb == _ub; }

  void freeDomain();
  void sizeDomain(long n);
  long getIndex(long v) const;
  void remove(long v);
  void remove(long count, const long* values);
  void removeInterval(long a, long b);
  void setDomain(long lower, long upper);
  void setDomain(long count, const long* values);
  void intersect(long count, const long* values);
  void intersect(const QacLaIntVar* other);
  void lowerBound(long v);
  void upperBound(long v);
  bool isInDomain(long v) const;
  bool canBeEqualTo(const QacLaIntVar* other) const;
  bool containsValueInInterval(long a, long b) const;
  void display(std::ostream& out) const;

  uint64_t hashArgs() const override { return QacLaFnvBasis; }
  bool hasIdenticalArgs(const QacLaObject*) const override { return false; }
  void copyOwnedData(QacLaModel* target) override;

 private:
  void materialize();
  void emptied();
  long _lb;
  long _ub;
  long _count;
  long* _values;
};

class QacLaFloatVar final : public QacLaNodeBase<QacLaFloatVar> {
 public:
  QacLaFloatVar(QacLaModel* m, double lower, double upper, const char* name = nullptr)
      : QacLaNodeBase(m, QacLaType::FloatVar, 1u, name), _lb(lower), _ub(upper) {}
  double getLB() const { return _lb; }
  double getUB() const { return _ub; }
  void setLB(double v) { _lb = v; }
  void setUB(double v) { _ub = v; }
  void display(std::ostream& out) const;
  uint64_t hashArgs() const override { return QacLaFnvBasis; }
  bool hasIdenticalArgs(const QacLaObject*) const override { return false; }

 private:
  double _lb;
  double _ub;
};
