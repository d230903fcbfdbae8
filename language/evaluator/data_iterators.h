// Data iterators of the evaluator: open iterators are told the engine that
// drives them; closed ones wrap a plain iterator and mirror its state.
#pragma once

#include "modelling/collections/iterator.h"

class QorEvalHomomorphismI;

class QorEvalOpenIntIterator : public QorIntDataIterator {
 public:
  QorEvalOpenIntIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection, QorInt min, QorInt max)
      : QorIntDataIterator(alloc, collection, min, max) {}
  bool isOpen() const override { return true; }
  virtual void attachHomomorphism(QorEvalHomomorphismI* h) = 0;
};

class QorEvalOpenNumIterator : public QorNumDataIterator {
 public:
  QorEvalOpenNumIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection)
      : QorNumDataIterator(alloc, collection) {}
  bool isOpen() const override { return true; }
  virtual void attachHomomorphism(QorEvalHomomorphismI* h) = 0;
};

class QorEvalOpenAnyIterator : public QorAnyDataIterator {
 public:
  QorEvalOpenAnyIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection)
      : QorAnyDataIterator(alloc, collection) {}
  bool isOpen() const override { return true; }
  virtual void attachHomomorphism(QorEvalHomomorphismI* h) = 0;
};

// The inner iterator is not owned.
class QorEvalClosedIntIterator : public QorEvalOpenIntIterator {
 public:
  QorEvalClosedIntIterator(QorGenAlloc* alloc, QorIntDataIterator* inner);
  bool isOpen() const override { return false; }
  void attachHomomorphism(QorEvalHomomorphismI*) override {}
  void reset(bool flag = false) override;
  using QorEvalOpenIntIterator::reset;
  bool next() override;
  QorIntDataIterator* inner;
};

class QorEvalClosedNumIterator : public QorEvalOpenNumIterator {
 public:
  QorEvalClosedNumIterator(QorGenAlloc* alloc, QorNumDataIterator* inner);
  bool isOpen() const override { return false; }
  void attachHomomorphism(QorEvalHomomorphismI*) override {}
  void reset(bool flag = false) override;
  using QorEvalOpenNumIterator::reset;
  bool next() override;
  QorNumDataIterator* inner;
};

class QorEvalClosedAnyIterator : public QorEvalOpenAnyIterator {
 public:
  QorEvalClosedAnyIterator(QorGenAlloc* alloc, QorAnyDataIterator* inner);
  bool isOpen() const override { return false; }
  void attachHomomorphism(QorEvalHomomorphismI*) override {}
  void reset(bool flag = false) override;
  using QorEvalOpenAnyIterator::reset;
  bool next() override;
  QorAnyDataIterator* inner;
};

// Integers lo..hi counted without a collection (constant ranges).
class QorEvalIntCounterIterator : public QorIntDataIterator {
 public:
  QorEvalIntCounterIterator(QorGenAlloc* alloc, QorInt lo, QorInt hi);
  void reset(bool flag = false) override;
  using QorIntDataIterator::reset;
  bool next() override;
  QorInt recomputeMin() override { return first; }
  QorInt recomputeMax() override { return last; }
  QorInt first;
  QorInt last;
};
