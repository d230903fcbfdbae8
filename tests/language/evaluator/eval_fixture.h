// Small nodes for driving the evaluator's node framework in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/evaluator/leaf_nodes.h"
#include "modelling/collections/iterator.h"
#include "modelling/expr/num_var.h"
#include "modelling/env/env.h"

// A leaf that stores what it is narrowed to.
class TestIntLeaf : public QorEvalIntExprI {
  QOR_RTTI_DECL(TestIntLeaf, QorEvalIntExprI)
 public:
  TestIntLeaf(QorAdvModelEvaluatorI* ev, long lo, long hi) : QorEvalIntExprI(ev, nullptr, lo, hi) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeRange() override { ++computed; }
  void setRangeInternal(long lo, long hi) override { min = lo; max = hi; }
  long computed = 0;
};

class TestFloatLeaf : public QorEvalFloatExprI {
  QOR_RTTI_DECL(TestFloatLeaf, QorEvalFloatExprI)
 public:
  TestFloatLeaf(QorAdvModelEvaluatorI* ev, double lo, double hi) : QorEvalFloatExprI(ev, nullptr, lo, hi) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeRange() override {}
  void setRangeInternal(double lo, double hi) override { lb = lo; ub = hi; }
};

// a + b by interval arithmetic; keeps no range of its own and narrows its operands.
class TestIntSum : public QorEvalIntExprI {
  QOR_RTTI_DECL(TestIntSum, QorEvalIntExprI)
 public:
  TestIntSum(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* x, QorEvalIntExprI* y)
      : QorEvalIntExprI(ev, nullptr), a(x), b(y) {
    a->addObserver(this);
    b->addObserver(this);
  }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override {
    v->visit(this);
    v->visitChildren(this, a);
    v->visitChildren(this, b);
  }
  void computeRange() override {
    ++computed;
    double lo = static_cast<double>(a->getMin()) + static_cast<double>(b->getMin());
    double hi = static_cast<double>(a->getMax()) + static_cast<double>(b->getMax());
    if (lo < -QorEvalIntInf || hi > QorEvalIntInf) throw QorAdvModelEvaluator::Overflow();
    min = static_cast<long>(lo);
    max = static_cast<long>(hi);
  }
  void setRangeInternal(long lo, long hi) override {
    a->setRange(lo - b->getMax(), hi - b->getMin());
    b->setRange(lo - a->getMax(), hi - a->getMin());
    min = lo;
    max = hi;
  }
  QorEvalIntExprI* a;
  QorEvalIntExprI* b;
  long computed = 0;
};

// x <= y, with x > y as its opposite; records each propagation in a log.
class TestIntLe : public QorEvalConstraintI {
  QOR_RTTI_DECL(TestIntLe, QorEvalConstraintI)
 public:
  TestIntLe(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* x, QorEvalIntExprI* y, std::string name,
            std::vector<std::string>* log, bool strictGreater = false)
      : QorEvalConstraintI(ev, nullptr), x(x), y(y), name(std::move(name)), log(log), gt(strictGreater) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeRange() override {
    long xmin = x->getMin(), xmax = x->getMax(), ymin = y->getMin(), ymax = y->getMax();
    bool sure = gt ? xmin > ymax : xmax <= ymin;
    bool never = gt ? xmax <= ymin : xmin > ymax;
    min = sure ? 1 : 0;
    max = never ? 0 : 1;
  }
  void propagate() override {
    if (log) log->push_back(name);
    if (gt) {
      x->setMin(y->getMin() + 1);
      y->setMax(x->getMax() - 1);
    } else {
      x->setMax(y->getMax());
      y->setMin(x->getMin());
    }
  }
  void post() override { metaPost(this); }
  void metaPost(QorEvalExprI* observer) override {
    x->addObserver(observer);
    y->addObserver(observer);
  }
  QorEvalConstraintI* makeOpposite() override {
    return QorEvalNew<TestIntLe>(evaluator->nodeAllocator, evaluator, x, y, name + "!", log, !gt);
  }
  QorEvalIntExprI* x;
  QorEvalIntExprI* y;
  std::string name;
  std::vector<std::string>* log;
  bool gt;
};

// A generator whose filters are given; binds the integer index to [lo, hi].
class TestGenerator : public QorEvalGeneratorI {
  QOR_RTTI_DECL(TestGenerator, QorEvalGeneratorI)
 public:
  TestGenerator(QorAdvModelEvaluatorI* ev, void* key, QorEvalIntExprI* index, long lo, long hi)
      : QorEvalGeneratorI(ev, new (ev->nodeAllocator->allocate(sizeof(QorDummyIntDataIterator)))
                                  QorDummyIntDataIterator(ev->getNodeGenAlloc())),
        index(index), lo(lo), hi(hi) {
    indexKey = key;
  }
  void push() override {}
  void pop() override {}
  bool substitute() override { return false; }
  void accept(QorEvalExprVisitor*) const override {}
  void updateIndexStamp(unsigned long s) override {
    ++stamped;
    if (index) index->updateStamp(s);
  }
  void postFilters() const override {
    for (QorEvalConstraintI* f : testFilters) {
      f->post();
      f->posted = 1;
    }
  }
  bool getIndexIntRange(long& l, long& h) const override {
    l = lo;
    h = hi;
    return true;
  }
  QorEvalIntExprI* index;
  long lo, hi;
  long stamped = 0;
  std::vector<QorEvalConstraintI*> testFilters;
};

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  template <class T, class... Args>
  T* make(Args&&... args) {
    return QorEvalNew<T>(ev->nodeAllocator, ev, static_cast<Args&&>(args)...);
  }
  TestIntLeaf* leaf(long lo, long hi) { return make<TestIntLeaf>(lo, hi); }
  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};
