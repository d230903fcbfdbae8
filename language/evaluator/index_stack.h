// Index stacks of the evaluator and of the normalizer.
#pragma once

class QorAdvModelEvaluatorI;
class QorEvalGeneratorI;
struct QorEvalExprCell;

struct QorEvalIndexStackEntry {
  long key;
  QorEvalGeneratorI* generator;
  void* third;  // filters on the normalizer stack; unused on the evaluator's
};

class QorEvalIndexStackBase {
 public:
  QorEvalIndexStackBase(QorAdvModelEvaluatorI* evaluator, long capacity);
  long getTop() const { return top; }
  void setTop(long t) { top = t; }
  long getCapacity() const { return capacity; }
  const QorEvalIndexStackEntry& getEntry(long i) const { return items[i]; }
  long getLevel(long key) const;

  QorAdvModelEvaluatorI* evaluator;
  QorEvalIndexStackEntry* items;
  long capacity;
  long top;

 protected:
  void pushEntry();
};

class QorEvaluatorIndexStack : public QorEvalIndexStackBase {
 public:
  using QorEvalIndexStackBase::QorEvalIndexStackBase;
  void push(long key, QorEvalGeneratorI* generator);
  void updateStamps(unsigned long stamp);
  QorEvalGeneratorI* findGeneratorByKey(long key) const;
};

class QorNormalizerIndexStack : public QorEvalIndexStackBase {
 public:
  using QorEvalIndexStackBase::QorEvalIndexStackBase;
  void push(long key, QorEvalGeneratorI* generator, QorEvalExprCell* filters);
  QorEvalExprCell* getFilters(long i) const { return static_cast<QorEvalExprCell*>(items[i].third); }
};
