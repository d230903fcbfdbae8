// The engine handle given to user evaluators and choosers: the solver object
// and the engine state they read the current domains from.
#pragma once

class QorCPI;
class QacEngineState;
class QorIntVar;

class QorCPEngine {
 public:
  QorCPEngine(QorCPI* cp = nullptr, const QacEngineState* state = nullptr) : _cp(cp), _state(state) {}
  QorCPI* getCP() const { return _cp; }
  const QacEngineState* getState() const { return _state; }
  // Current bounds of an extracted variable.
  long getMin(const QorIntVar& x) const;
  long getMax(const QorIntVar& x) const;

 private:
  QorCPI* _cp;
  const QacEngineState* _state;
};
