// The one-pointer handle of a core manager.
#pragma once

#include <iosfwd>

#include "engine/core/manager/engine_handle.h"

class QacZTRManagerI;
class QacZTRGoalI;
class QacZTRConstraintI;
class QacZTRSearchMonitorI;
class QacAllocator;
class QacZTRAllocationStack;

class QacZTRManager {
public:
  QacZTRManager(QacZTRManagerI* impl = nullptr) : _impl(impl) {}
  // Non-zero: builds a standalone manager without owner.
  explicit QacZTRManager(int create);
  // Destroys the manager; the handle becomes empty.
  void end();
  QacZTRManagerI* getImpl() const { return _impl; }
  // The manager, or a fatal report naming the operation when empty.
  QacZTRManagerI* checked(const char* operation) const;

  void clearStatistics();
  void reset();
  void fail(const void* label = nullptr);
  void exitSearch();
  void printInformation(std::ostream& out) const;
  void printPortableInformation(std::ostream& out) const;
  long getMemoryUsage() const;
  void add(QacZTRGoalI* goal);
  void addLast(QacZTRGoalI* goal);
  void add(QacZTRConstraintI* constraint);
  bool nextSolution();
  void freeze();
  void unfreeze();
  bool isFrozen() const;
  void pushState(const void* label = nullptr);
  void popState();
  void addReversibleAction(QacZTRGoalI* action);
  void saveValue(void** address);
  void saveValue(double* address);
  void saveValue(long* address);
  void saveValue(unsigned long* address);
  long getNumberOfFails() const;
  long getNumberOfChoicePoints() const;
  long getNumberOfBranches() const;
  long getNumberOfVariables() const;
  long getNumberOfConstraints() const;
  long getSolveDepth() const;
  long getSearchDepth() const;
  long getSearchLeftDepth() const;
  unsigned long getStamp() const;
  unsigned long getFailStamp() const;
  bool isInEditMode() const;
  double getDefaultPrecision() const;
  long getFloatDisplay() const;
  const void* getLabel() const;
  void setOut(std::ostream* out);
  std::ostream& getStream() const;
  void setName(const char* name);
  const char* getName() const;
  void setObject(void* object);
  void* getObject() const;
  void setFloatDisplay(long mode);
  void setDefaultPrecision(double p);
  void setPackApproximationSize(long n);
  long getPackApproximationSize() const;

  void* lockAnyArray(long n);
  void* lockIntArray(long n) { return lockAnyArray(n); }
  void* lockFloatArray(long n) { return lockAnyArray(n); }
  void* getAnyTmpArray(long n);
  void* getIntTmpArray(long n) { return getAnyTmpArray(n); }
  void returnTmpArray(void** array);
  void unlockArray();
  bool isArrayLocked() const;
  void setPropagationLimit(long limit);
  QacZTRAllocationStack* getHeap() const;
  QacZTRAllocationStack* getGlobalHeap() const;

  // Searches: no check of the handle.
  void startNewSearch(QacZTRGoalI* goal);
  bool searchNext();
  void restartSearch();
  void endSearch();
  void addMonitor(QacZTRSearchMonitorI* monitor);
  bool solve(QacZTRGoalI* goal, long restore);

private:
  QacZTRManagerI* _impl;
};

QacZTRManagerI* QacZTRGetManager(QacZTRManager manager);
