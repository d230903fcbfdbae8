// Nodes of the set-valued indexes: the set of the tuple field that the
// pattern bound in the current instantiation, shared with the tuple, not owned.
#pragma once

#include "language/evaluator/extract_common.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/set_nodes.h"
#include "language/tuples/tuple_object.h"

class QorIntCollectionIndexI;
class QorNumCollectionIndexI;
class QorSymbolCollectionIndexI;

// What the three kinds share: the index key, the binding from a tuple's
// field, and the visit and normalisation as an index.
template <class Base>
class QorEvalCollectionIndexI : public Base {
 public:
  QorEvalCollectionIndexI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* index) : Base(evaluator, index) {
    this->indexKey = index;
  }
  void normalize(QorEvalNormalizer& normalizer) override {
    if (!bound()) normalizer.accept(this->indexKey);
  }
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visitIndex(this); }
  bool isCollectionBound() override { return bound(); }
  void computeValue() override {}
  void substituteTo(QorTupleI* tuple, long column) override {
    QorEvalExprI::updateStamp();
    void* set = tuple ? tuple->getCollectionValue(column) : nullptr;
    if (set == currentSet()) return;
    bind(set);
    this->notifyObservers();
  }
  using Base::substituteTo;
  // Not owned: the tuple keeps its set.
  void releaseResources() override {
    QorEvalExprI::releaseResources();
    bind(nullptr);
  }

 protected:
  virtual bool bound() const = 0;
  virtual void* currentSet() const = 0;
  virtual void bind(void* set) = 0;
};

class QorEvalIntCollectionIndexI : public QorEvalCollectionIndexI<QorEvalIntCollectionExprI> {
  QOR_RTTI_DECL(QorEvalIntCollectionIndexI, QorEvalIntCollectionExprI)
 public:
  using QorEvalCollectionIndexI::QorEvalCollectionIndexI;
  void computeRange() override {}
  void setRangeInternal(long, long) override {}

 protected:
  bool bound() const override { return value != nullptr; }
  void* currentSet() const override { return value; }
  void bind(void* set) override { value = static_cast<QorIntCollectionI*>(set); }
};

class QorEvalNumCollectionIndexI : public QorEvalCollectionIndexI<QorEvalFloatCollectionExprI> {
  QOR_RTTI_DECL(QorEvalNumCollectionIndexI, QorEvalFloatCollectionExprI)
 public:
  using QorEvalCollectionIndexI::QorEvalCollectionIndexI;
  void computeRange() override {}
  void setRangeInternal(double, double) override {}

 protected:
  bool bound() const override { return value != nullptr; }
  void* currentSet() const override { return value; }
  void bind(void* set) override { value = static_cast<QorDataCollectionI*>(set); }
};

class QorEvalSymbolCollectionIndexI : public QorEvalCollectionIndexI<QorEvalSymbolCollectionExprI> {
  QOR_RTTI_DECL(QorEvalSymbolCollectionIndexI, QorEvalSymbolCollectionExprI)
 public:
  using QorEvalCollectionIndexI::QorEvalCollectionIndexI;
  void setValueInternal(void* v) override {
    if (v != value) this->fail();
  }

 protected:
  bool bound() const override { return value != nullptr; }
  void* currentSet() const override { return value; }
  void bind(void* set) override { value = set; }
};

void QorEvalRegisterCollectionIndexExtractors(QorEvalExtractorTable& table);
