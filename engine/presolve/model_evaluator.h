// The values that the nodes of an engine model take, on a solution or on the
// model alone: one value record per node id, children evaluated first, each
// node through its signature's evaluate.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/model/node.h"

class QacLaModel;
class QacLaIntVar;
class QacLaFloatVar;

struct QacIntRange {
  int64_t min;
  int64_t max;
};
// "min..max", an unbounded end written IntMin or IntMax.
std::ostream& operator<<(std::ostream& out, const QacIntRange& range);
struct QacFloatRange {
  double min;
  double max;
};

// Where the variables' values come from: a search state or a stored solution.
class QacLaModelEvaluatorTarget {
 public:
  virtual bool isEvaluable(const QacLaObject* node) const = 0;
  virtual QacIntRange getIntVarBounds(const QacLaIntVar* var) const = 0;
  virtual QacFloatRange getBounds(const QacLaFloatVar* var) const = 0;

 protected:
  ~QacLaModelEvaluatorTarget() = default;
};

class QacLaModelEvaluator : public QacMassAllocator {
 public:
  enum ErrorCode : int32_t {
    DivisionByZero = 0,
    NegativeArgument = 1,
    EmptyDomain = 2,
    NoSignature = 3,
    ParamOutOfRange = 4,
    InvalidArithmeticOperation = 5
  };
  // Value kinds are flavor codes.
  enum Kind : int32_t { NoValue = 0, IntRangeKind = 3, TruthKind = 4, FloatRangeKind = 6 };
  struct Error {
    const QacLaObject* node;
    ErrorCode code;
  };

  explicit QacLaModelEvaluator(QacMemoryMeter* meter = nullptr);
  // Sized for the model and every node evaluated, as evaluate(model, target).
  QacLaModelEvaluator(const QacLaModel* model, const QacLaModelEvaluatorTarget* target,
                      QacMemoryMeter* meter = nullptr);

  void prepare(const QacLaModel* model, const QacLaModelEvaluatorTarget* target);
  void resize();
  // Every node of the model, children first.
  void evaluate(const QacLaModel* model, const QacLaModelEvaluatorTarget* target);
  // The node and those below it that have no value yet.
  void evaluate(const QacLaObject* node);
  void visit(const QacLaObject* node);
  void evaluateOne(const QacLaObject* node);

  void setDefaultEval(const QacLaObject* node);
  void setError(const QacLaObject* node, ErrorCode code);
  // A float result; max below min is error 2.
  void setEval(const QacLaObject* node, QacFloatRange range);
  void setIntEval(const QacLaObject* node, QacIntRange range);
  void setTruthEval(const QacLaObject* node, int32_t truth);

  QacFloatRange getFloatRange(const QacLaObject* node) const;
  QacIntRange getIntRange(const QacLaObject* node) const;
  // 0 false, 1 true, 2 undetermined (also without a truth value).
  int32_t getTruth(const QacLaObject* node) const;
  bool hasValue(const QacLaObject* node) const { return _values[node->getId()] != nullptr; }
  int32_t getKind(const QacLaObject* node) const { return _kinds[node->getId()]; }
  bool isFixed(const QacLaObject* node) const {
    long id = node->getId();
    return (_fixed[id >> 6] >> (id & 63)) & 1u;
  }

  // Whether the node's value lies among the values: 0 no, 1 yes, 2 not
  // known yet.
  int32_t intMember(const QacLaObject* node, long n, const long* values);

  // Orders integer ranges by lower bound (for the engine's merge sort).
  static int CompareIntRangeMin(const void* a, const void* b);

  const QacLaModelEvaluatorTarget* getTarget() const { return _target; }
  const QacLaModel* getModel() const { return _model; }
  // The model's node of that id, or null past its node table.
  QacLaObject* getModelObject(long id) const;
  const std::vector<Error>& getErrors() const { return _errors; }

 private:
  template <class V>
  void store(const QacLaObject* node, int32_t kind, const V& value, bool fixed);
  void setFixed(long id, bool fixed) {
    uint64_t bit = uint64_t(1) << (id & 63);
    _fixed[id >> 6] = fixed ? (_fixed[id >> 6] | bit) : (_fixed[id >> 6] & ~bit);
  }
  void grow(long n);
  // Children first from the node, descending only where walk answers true.
  template <class Walk>
  void postfix(const QacLaObject* node, Walk walk);

  const QacLaModel* _model = nullptr;
  const QacLaModelEvaluatorTarget* _target = nullptr;
  std::vector<void*> _values;
  std::vector<int32_t> _kinds;
  std::vector<uint64_t> _fixed;
  std::vector<Error> _errors;
  std::vector<std::pair<const QacLaObject*, long>> _stack;
  std::vector<long> _scratch;
};
