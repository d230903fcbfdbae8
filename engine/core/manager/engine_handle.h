// The tree-search engine's one-pointer handle. Its members forward to the
// engine and check for an empty handle (defined with the engine).
#pragma once

#include <iosfwd>

class QacCPEngineI;
class QacZTRManagerI;
class QacZTRGoalI;
class QacZTRConstraintI;
class QacZTRAllocationStack;
class QacAllocator;
class QacSearchLimit;

class QacCPEngine {
public:
  QacCPEngine(QacCPEngineI* impl = nullptr) : _impl(impl) {}
  QacCPEngineI* getImpl() const { return _impl; }

  QacZTRManagerI* _getManagerI() const;
  QacZTRAllocationStack* _getHeap() const;
  QacAllocator* _getPersistentAllocator() const;
  QacAllocator* _getReversibleAllocator() const;
  void _saveValue(void** address) const;
  void _saveValue(double* address) const;
  std::ostream& _out() const;
  [[noreturn]] void _fail(const void* label = nullptr) const;
  bool _hasObjective() const;
  void startNewSearch(QacZTRGoalI* goal) const;
  bool _next() const;
  void _endSearch() const;
  bool solve(QacZTRGoalI* goal, long restore) const;
  void add(QacZTRConstraintI* constraint) const;
  void addReversibleAction(QacZTRGoalI* goal) const;
  long _getIntInfo(long id) const;
  double _getNumInfo(long id) const;
  // A scalar information by name; 1081 for an unknown name, 1111 for a
  // non-scalar one.
  double _getInfo(const char* name) const;
  // A scalar parameter by name; 1082 for an unknown name, 1110 for a
  // non-scalar one.
  double _getParameter(const char* name) const;
  void _exportModel(std::ostream& stream) const;
  void _dumpModel(std::ostream& stream) const;
  long _getIntParameter(long id) const;
  double _getNumParameter(long id) const;
  long _getRandomInt(long n) const;
  double _getRandomNum() const;

private:
  QacCPEngineI* _impl;
};

// A limit on the number of fails alone.
QacSearchLimit QacFailLimit(QacCPEngine engine, long failLimit);
