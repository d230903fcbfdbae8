// Arrays of constraints, and the constraint that runs a user's propagator
// inside the engine: the solver that owns the propagator clones it for the
// engine, attaches it to its variables and calls it back.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

class QacCPEngineI;

// One pointer to the elements; the engine, size, name and user object sit
// just before them.
class QacZTRConstraintArray {
public:
  QacZTRConstraintArray(QacZTRConstraintI** elements = nullptr) : _elements(elements) {}
  // n empty elements.
  QacZTRConstraintArray(QacCPEngineI* engine, long n);
  QacZTRConstraintArray(QacCPEngineI* engine, long n, const QacZTRConstraint* values);
  // One to ten given constraints.
  template <class... C>
  QacZTRConstraintArray(QacCPEngineI* engine, QacZTRConstraint first, C... rest)
      : QacZTRConstraintArray(engine, long(1 + sizeof...(C))) {
    static_assert(sizeof...(C) < 10, "at most ten constraints");
    long i = 0;
    _elements[i++] = first.getImpl();
    ((_elements[i++] = QacZTRConstraint(rest).getImpl()), ...);
  }

  QacZTRConstraintI*& operator[](long i) const { return _elements[i]; }
  QacZTRConstraintI** getImpl() const { return _elements; }
  long getSize() const { return header()->size; }
  QacCPEngineI* getEngine() const { return header()->engine; }
  // Both kept on the trail: backtracking brings the old ones back.
  const char* _setName(const char* name);
  void _setObject(void* object);
  const char* _getName() const { return header()->name; }
  void* _getObject() const { return header()->object; }
  void _display(std::ostream& out) const;

private:
  struct Header {
    void* object;
    const char* name;
    QacCPEngineI* engine;
    long size;
  };
  Header* header() const { return reinterpret_cast<Header*>(_elements) - 1; }

  QacZTRConstraintI** _elements;
};

std::ostream& operator<<(std::ostream& out, const QacZTRConstraintArray& array);

// A user propagator: its clone for this engine when the solver made one,
// else the object itself.
class QacPropagatorConstraintI : public QacZTRConstraintI {
public:
  QacPropagatorConstraintI(QacCPEngineI* engine, void* propagator);
  // Hands the propagator to the solver, which attaches this constraint to
  // its variables.
  void post() override;
  // Runs the user code and applies the changes it asked for.
  void propagate() override;
  // Not usable inside a logical combination or as an expression.
  void metaPostDemon(QacZTRDemonI* demon) override;
  void metaPost(QacZTRGoalI* goal) override;
  // Queued once, however often woken before its turn.
  void delay() { push(); }

  QacCPEngineI* _engine;
  void* _propagator;
  long _cloned;
};

// Wakes the constraint through the queue rather than at once.
class QacPropagatorConstraintDemonI : public QacZTRDemonI {
public:
  QacPropagatorConstraintDemonI(QacZTRManagerI* manager, QacPropagatorConstraintI* constraint)
      : QacZTRDemonI(manager, constraint), _constraint(constraint) {}
  void propagate() override { _constraint->delay(); }
  void display(std::ostream& out) const override;

  QacPropagatorConstraintI* _constraint;
};

QacPropagatorConstraintI* QacCustomConstraint(QacCPEngineI* engine, void* propagator);
QacPropagatorConstraintDemonI* QacPropagatorConstraintDemon(QacZTRManagerI* manager,
                                                            QacPropagatorConstraintI* constraint);
