// Search monitors and the monitor list of one search.
#pragma once

#include "engine/core/manager/engine_handle.h"
#include "engine/core/manager/goals.h"

class QacZTRManagerI;

class QacZTRSearchMonitorI {
public:
  virtual ~QacZTRSearchMonitorI() = default;
  virtual void whenSuccess() {}
  virtual void whenChoicePoint() {}
  virtual void whenBranch(long direction) {}
  virtual void whenBeforeFail() {}
  virtual void whenAfterFail() {}
  virtual void whenRestartSearch() {}
  virtual void whenResumeSearch() {}
  virtual void whenStartSearch(long fresh) {}
  virtual void whenEndSearch() {}
  virtual void whenBeforeInitialPropagation() {}
  virtual void whenAfterInitialPropagation() {}
  virtual void whenBacktrackOneLevel(QacCPEngine engine) {}
  virtual void whenBeginGoal(QacZTRGoal goal) {}
  virtual void whenEndGoal(QacZTRGoal goal) {}
  // Whether nested searches take this monitor too.
  virtual bool isRecursive() const { return false; }
};

// The monitors of one search, told of each event in the order they were
// added. Nodes live on the manager's reversible heap; appending is trailed.
class QacSearchMonitorWrapper {
public:
  struct Node {
    QacZTRSearchMonitorI* _monitor;
    Node* _next;
  };

  explicit QacSearchMonitorWrapper(QacZTRManagerI* manager) : _manager(manager) {}
  QacSearchMonitorWrapper* getList() { return this; }
  Node* getHead() const { return _head; }
  void add(QacZTRSearchMonitorI* monitor);

  template <class F>
  void forEach(F f) const {
    for (Node* n = _head; n; n = n->_next) f(n->_monitor);
  }
  void whenSuccessWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenSuccess(); }); }
  void whenChoicePointWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenChoicePoint(); }); }
  void whenBranchWrapper(long d) const { forEach([d](QacZTRSearchMonitorI* m) { m->whenBranch(d); }); }
  void whenBeforeFailWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenBeforeFail(); }); }
  void whenAfterFailWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenAfterFail(); }); }
  void whenStartSearchWrapper(long f) const { forEach([f](QacZTRSearchMonitorI* m) { m->whenStartSearch(f); }); }
  void whenEndSearchWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenEndSearch(); }); }
  void whenRestartSearchWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenRestartSearch(); }); }
  void whenResumeSearchWrapper() const { forEach([](QacZTRSearchMonitorI* m) { m->whenResumeSearch(); }); }
  void whenBeforeInitialPropagationWrapper() const {
    forEach([](QacZTRSearchMonitorI* m) { m->whenBeforeInitialPropagation(); });
  }
  void whenAfterInitialPropagationWrapper() const {
    forEach([](QacZTRSearchMonitorI* m) { m->whenAfterInitialPropagation(); });
  }
  void whenBacktrackOneLevelWrapper(QacCPEngine e) const {
    forEach([e](QacZTRSearchMonitorI* m) { m->whenBacktrackOneLevel(e); });
  }
  void whenBeginGoalWrapper(QacZTRGoal g) const { forEach([g](QacZTRSearchMonitorI* m) { m->whenBeginGoal(g); }); }
  void whenEndGoalWrapper(QacZTRGoal g) const { forEach([g](QacZTRSearchMonitorI* m) { m->whenEndGoal(g); }); }

private:
  Node* _head = nullptr;
  Node* _tail = nullptr;
  QacZTRManagerI* _manager;
};
