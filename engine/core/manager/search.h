// One open search of the core manager; searches nest.
#pragma once

#include <cstdint>

#include "engine/core/manager/monitors.h"

#if defined(__SANITIZE_ADDRESS__)
#include <csetjmp>
// The sanitizer follows only the library's jumps.
using QacRecoveryPoint = jmp_buf;
#define QAC_ARM_RECOVERY(point) _setjmp(point)
#define QAC_JUMP_RECOVERY(point) _longjmp(point, 1)
#else
// The compiler's own jump saves three words and no signal mask.
using QacRecoveryPoint = void* [5];
#define QAC_ARM_RECOVERY(point) __builtin_setjmp(point)
#define QAC_JUMP_RECOVERY(point) __builtin_longjmp(point, 1)
#endif

class QacZTRManagerI;
class QacObjective;
class QacObjectiveValue;

// Called when the search that carries it ends.
class QacZTRSearchEndHookI {
public:
  virtual ~QacZTRSearchEndHookI() = default;
  virtual void searchEnded() = 0;
};

class QacZTRSearchI {
public:
  enum State : int32_t { Idle = 0, Started = 1, Exhausted = 2, OnSolution = 3 };

  QacZTRSearchI(QacZTRManagerI* manager, QacZTRSearchI* parent);
  ~QacZTRSearchI() = default;
  void end() {}

  bool next();
  void restart();
  void endSearch();

  void addMonitor(QacZTRSearchMonitorI* monitor);
  QacSearchMonitorWrapper* getMonitors() const { return _monitors; }
  long setExternalBound(const QacObjectiveValue* bound);
  const QacObjectiveValue* getExternalBoundPointer() const { return _externalBound; }
  // Reads the fresh flag and clears it.
  long isInInitialState() {
    long f = _fresh;
    _fresh = 0;
    return f;
  }
  long setLimitsStatus(long status);
  long getLimitsStatus() const { return _limitsStatus; }
  void setOptFilterActive(long active);
  long isOptFilterActive() const { return _optFilterActive; }
  void setObjective(const QacObjective* objective);
  void setTestOnlyObjective(const QacObjective* objective);

  State getState() const { return static_cast<State>(_state); }
  QacZTRSearchI* getParent() const { return _parent; }
  QacZTRManagerI* getManager() const { return _manager; }
  void setEndHook(QacZTRSearchEndHookI* hook) { _endHook = hook; }

  QacZTRSearchI* _parent;
  QacZTRSearchI* _child = nullptr;
  QacZTRManagerI* _manager;
  int64_t _savedRecording = 0;
  int32_t _state = Idle;
  QacZTRGoalI* _rootGoal = nullptr;
  QacSearchMonitorWrapper* _monitors = nullptr;
  int64_t _fresh = 1;
  QacRecoveryPoint _recovery;
  QacZTRSearchEndHookI* _endHook = nullptr;
  int64_t _limitsStatus = 1;
  int64_t _optFilterActive = 1;
  const QacObjectiveValue* _externalBound = nullptr;
  double _bestBound;
  int64_t _firstNext = 1;
  // The goal loop skips the first backtrack of a fresh call.
  int64_t _freshCall = 0;
  // Whether the goal loop of the current next() was entered.
  int64_t _loopEntered = 0;
};
