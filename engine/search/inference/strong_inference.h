// Strong inference: costly propagation run at chosen choice points. A search
// phase's manager holds a list of inferencers; before each choice point it
// builds, every inferencer decides from the choice points passed since its
// last run and the cost of a run whether to run now.
#pragma once

#include <cstdint>

#include "engine/core/manager/goals.h"
#include "engine/core/propagation/constraint.h"

class QacZTRManagerI;
class QacCPEngineI;
class QacStrongInferenceManager;
class QacZTRIntVarArray;
struct QacDynamicProbingParameters;

class QacStrongInferencer {
public:
  virtual ~QacStrongInferencer() = default;
  virtual bool shouldExecute() = 0;
  virtual void execute() = 0;
  virtual void beforeRestart() = 0;
  virtual void hasBeenAddedTo(QacStrongInferenceManager* manager) = 0;
  virtual long getVarToSet() const { return -1; }
  virtual QacZTRGoalI* setPutStateInDownFail(long) { return nullptr; }
  virtual QacZTRGoalI* setPutStateInAdequateDown() { return nullptr; }
  virtual bool isActive() const { return false; }

  QacStrongInferenceManager* _manager = nullptr;
  QacStrongInferencer* _next = nullptr;
};

// The extension point: a user's inference, run at scheduled choice points.
class QacCustomInferencerI {
public:
  QacCustomInferencerI(QacCPEngineI* engine, long fixedPeriod, long period)
      : _fixedPeriod(fixedPeriod), _period(period), _engine(engine) {}
  virtual void incrementalExecute() { execute(); }
  virtual ~QacCustomInferencerI() = default;
  // Reduces domains or fails like any propagation.
  virtual void execute() = 0;
  virtual double estimateCost(double) { return 0.0; }

  double _effort = 0;
  long _fixedPeriod;
  long _period;
  QacCPEngineI* _engine;
};

// The wrapper that schedules one custom inferencer: a master per
// registration, a copy per search phase.
class QorInferencer : public QacStrongInferencer {
public:
  // A master: points to itself.
  explicit QorInferencer(QacCustomInferencerI* inferencer);
  // A copy of master.
  explicit QorInferencer(QorInferencer* master);
  bool shouldExecute() override;
  void execute() override;
  void beforeRestart() override;
  void hasBeenAddedTo(QacStrongInferenceManager* manager) override;
  void adaptParameters();
  bool isMaster() const { return _master == this; }

  long _running = 0;
  double _cost = 0;
  long _lastRunCount = 0;
  QacCustomInferencerI* _inferencer;
  double _costFactor = 1.0;
  double _frequencyRatio = 10.0;
  double _minFrequencyRatio = 0.01;
  double _maxFrequencyRatio = 20.0;
  long _failedRuns = 0;
  QorInferencer* _master;
};

// The engine's registered custom inferencers, as a reversible list of masters.
class QacCustomInferencerList {
public:
  explicit QacCustomInferencerList(QacZTRManagerI* manager) : _manager(manager) {}
  // Registers a master; undone on backtrack when made during search.
  QorInferencer* add(QacCustomInferencerI* inferencer);
  long getSize() const;
  template <class F>
  void forEach(F f) const {
    for (Cell* c = _head; c; c = c->_next) f(c->_master);
  }

  struct Cell {
    QorInferencer* _master;
    Cell* _next;
  };

private:
  QacZTRManagerI* _manager;
  Cell* _head = nullptr;
  Cell* _tail = nullptr;
};

// Registers its custom inferencer with the list when posted; propagates
// nothing. Added during search, the registration goes with the branch.
class QacInferencerConstraintI : public QacZTRConstraintI {
public:
  QacInferencerConstraintI(QacZTRManagerI* m, QacCustomInferencerList* list, QacCustomInferencerI* inferencer)
      : QacZTRConstraintI(m), _list(list), _inferencer(inferencer) {}
  void post() override { _list->add(_inferencer); }
  void propagate() override {}

private:
  QacCustomInferencerList* _list;
  QacCustomInferencerI* _inferencer;
};

QacZTRConstraintI* QacInferencerConstraint(QacZTRManagerI* m, QacCustomInferencerList* list,
                                           QacCustomInferencerI* inferencer);

class QacStrongInferenceManager {
public:
  explicit QacStrongInferenceManager(QacZTRManagerI* manager) : _searchManager(manager) {}
  void add(QacStrongInferencer* inferencer);
  // Runs the inferencers that ask to, then the or-goal of g1 and g2.
  QacZTRGoalI* buildor(QacZTRGoalI* g1, QacZTRGoalI* g2);
  void execute();
  void beforeRestart();
  long getVarToSet() const;
  bool isActive() const;
  QacZTRGoalI* setPutStateInDownFail(long index);
  QacZTRGoalI* setPutStateInAdequateDown();
  QacStrongInferencer* getILPInferencer(QacCPEngineI*) { return nullptr; }
  // A copy of every registered master, latest registered first.
  void addCustomInferencers(const QacCustomInferencerList& list);
  static void finalExecuteCustomInferencers(const QacCustomInferencerList& list);
  // The bound constructive disjunction over the phase's variables, added.
  QacStrongInferencer* createBoundConstructiveDisjunction(const QacZTRIntVarArray& vars,
                                                          const QacDynamicProbingParameters& p);

  long getOrCount() const { return _orCount; }
  QacStrongInferencer* getHead() const { return _head; }
  QacZTRManagerI* getSearchManager() const { return _searchManager; }

private:
  QacStrongInferencer* _head = nullptr;
  long _orCount = 0;
  QacZTRManagerI* _searchManager;
};
