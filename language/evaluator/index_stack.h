// Index stacks of the evaluator and of the normalizer.
#pragma once

class QorAdvModelEvaluatorI;
class QorAllocationStack;
class QorEvalGeneratorI;
struct QorEvalExprCell;
struct QorEvalAnyCell;

// Growable array over an allocator (allocator, capacity, size, data): the
// path arrays and the evaluator's registration tables.
template <class T, class A>
class QorInternalArray {
 public:
  explicit QorInternalArray(A* a) : allocator(a), capacity(0), size(0), data(nullptr) {}
  A* allocator;
  long capacity;
  long size;
  T* data;
};

typedef QorInternalArray<long, QorAllocationStack> QorEvalPathArray;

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

// Tuple-pattern elements being normalized: for each element its generator,
// the generator's level, its depth, its position and its enclosing element.
class QorEvalPatternStack : public QorEvalIndexStackBase {
 public:
  QorEvalPatternStack(QorAdvModelEvaluatorI* evaluator, long capacity)
      : QorEvalIndexStackBase(evaluator, capacity), stateLevel(0) {}
  void push(long key, QorEvalGeneratorI* generator, long generatorLevel, long depth, long position,
            QorEvalAnyCell* parent);
  long getGeneratorLevel(long entry) const;
  QorEvalAnyCell* getListForSons() const;
  QorEvalPathArray* buildPathArray(long entry) const;
  QorEvalAnyCell* getCells(long entry) const { return static_cast<QorEvalAnyCell*>(items[entry].third); }
  void clear();

  long stateLevel;
};
