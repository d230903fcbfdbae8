#include "engine/core/manager/manager_handle.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"
#include "engine/core/util/usage_error.h"

QacZTRManager::QacZTRManager(int create) : _impl(nullptr) {
  if (!create) return;
  _impl = new (std::nothrow) QacZTRManagerI(create, nullptr);
  if (!_impl) QacThrowExceptionNoMoreMemory();
}

void QacZTRManager::end() {
  delete _impl;
  _impl = nullptr;
}

QacZTRManagerI* QacZTRManager::checked(const char* operation) const {
  if (!_impl) QacZTRReportError(39, "empty manager", (std::string("QacManager::") + operation).c_str());
  return _impl;
}

QacZTRManagerI* QacZTRGetManager(QacZTRManager manager) { return manager.getImpl(); }

void QacZTRManager::clearStatistics() { checked("clearStatistics")->clearStatistics(); }
void QacZTRManager::reset() { checked("")->reset(); }
void QacZTRManager::fail(const void* label) { checked("")->fail(label); }
void QacZTRManager::exitSearch() { checked("")->exitSearch(); }
void QacZTRManager::printInformation(std::ostream& out) const { checked("printInformation")->printInformation(out); }
void QacZTRManager::printPortableInformation(std::ostream& out) const {
  checked("printPortableInformation")->printPortableInformation(out);
}
long QacZTRManager::getMemoryUsage() const { return checked("getMemoryUsage")->getMemoryUsage(); }
void QacZTRManager::add(QacZTRGoalI* goal) { checked("add")->add(goal); }
void QacZTRManager::addLast(QacZTRGoalI* goal) { checked("addLast")->addLast(goal); }
void QacZTRManager::add(QacZTRConstraintI* constraint) { checked("add")->add(constraint, nullptr); }
bool QacZTRManager::nextSolution() { return _impl->nextSolution(); }
void QacZTRManager::freeze() { checked("")->_queue->freeze(); }
void QacZTRManager::unfreeze() { checked("")->_queue->unfreeze(); }
bool QacZTRManager::isFrozen() const { return checked("")->_queue->isFrozen(); }
void QacZTRManager::pushState(const void* label) { checked("")->pushState(label); }
void QacZTRManager::popState() { checked("")->popState(); }
void QacZTRManager::addReversibleAction(QacZTRGoalI* action) {
  checked("addReversibleAction")->addReversibleAction(action);
}
void QacZTRManager::saveValue(void** address) { checked("saveValue")->saveValue(address); }
void QacZTRManager::saveValue(double* address) { checked("saveValue")->saveValue(address); }
void QacZTRManager::saveValue(long* address) { checked("saveValue")->saveValue(address); }
void QacZTRManager::saveValue(unsigned long* address) { checked("saveValue")->saveValue(address); }
long QacZTRManager::getNumberOfFails() const { return checked("getNumberOfFails")->_numberOfFails; }
long QacZTRManager::getNumberOfChoicePoints() const {
  return checked("getNumberOfChoicePoints")->getNumberOfChoicePoints();
}
long QacZTRManager::getNumberOfBranches() const { return checked("getNumberOfBranches")->_numberOfBranches; }
long QacZTRManager::getNumberOfVariables() const { return checked("getNumberOfVariables")->_numberOfVariables; }
long QacZTRManager::getNumberOfConstraints() const {
  return checked("getNumberOfConstraints")->_numberOfConstraints;
}
long QacZTRManager::getSolveDepth() const { return checked("getSolveDepth")->_solveDepth; }
long QacZTRManager::getSearchDepth() const { return checked("getSearchDepth")->_searchDepth; }
long QacZTRManager::getSearchLeftDepth() const { return checked("getSearchLeftDepth")->_searchLeftDepth; }
unsigned long QacZTRManager::getStamp() const { return checked("getStamp")->_stamp; }
unsigned long QacZTRManager::getFailStamp() const { return checked("getFailStamp")->_failStamp; }
bool QacZTRManager::isInEditMode() const { return checked("isInEditMode")->isInEditMode(); }
double QacZTRManager::getDefaultPrecision() const { return checked("getDefaultPrecision")->_defaultPrecision; }
long QacZTRManager::getFloatDisplay() const { return checked("getFloatDisplay")->_floatDisplay; }
const void* QacZTRManager::getLabel() const { return checked("getLabel")->_label; }
void QacZTRManager::setOut(std::ostream* out) { checked("setOut")->setOut(out); }
std::ostream& QacZTRManager::getStream() const { return checked("getStream")->getStream(); }
void QacZTRManager::setName(const char* name) { checked("setName")->_name = name; }
const char* QacZTRManager::getName() const { return checked("getName")->_name; }
void QacZTRManager::setObject(void* object) { checked("setObject")->_object = object; }
void* QacZTRManager::getObject() const { return checked("getObject")->_object; }
void QacZTRManager::setFloatDisplay(long mode) { checked("setFloatDisplay")->setFloatDisplay(mode); }
void QacZTRManager::setDefaultPrecision(double p) { checked("setDefaultPrecision")->setDefaultPrecision(p); }
void QacZTRManager::setPackApproximationSize(long n) {
  checked("setPackApproximationSize")->setPackApproximationSize(n);
}
long QacZTRManager::getPackApproximationSize() const {
  return checked("getPackApproximationSize")->_packApproximationSize;
}

void* QacZTRManager::lockAnyArray(long n) { return checked("lockAnyArray")->lockAnyArray(n); }
void* QacZTRManager::getAnyTmpArray(long n) { return checked("getAnyTmpArray")->getAnyTmpArray(n); }
void QacZTRManager::returnTmpArray(void** array) { checked("returnTmpArray")->returnAnyTmpArray(array); }
void QacZTRManager::unlockArray() { checked("unlockArray")->unlockArray(); }
bool QacZTRManager::isArrayLocked() const { return checked("isArrayLocked")->isArrayLocked(); }
void QacZTRManager::setPropagationLimit(long limit) { checked("setPropagationLimit")->_queue->setLimit(limit, 0); }
QacZTRAllocationStack* QacZTRManager::getHeap() const { return checked("getHeap")->getHeap(); }
QacZTRAllocationStack* QacZTRManager::getGlobalHeap() const { return checked("getGlobalHeap")->getGlobalHeap(); }

void QacZTRManager::startNewSearch(QacZTRGoalI* goal) { _impl->startSearch(goal); }
bool QacZTRManager::searchNext() { return _impl->searchNext(); }
void QacZTRManager::restartSearch() { _impl->restartSearch(); }
void QacZTRManager::endSearch() { _impl->endSearch(); }
void QacZTRManager::addMonitor(QacZTRSearchMonitorI* monitor) { _impl->addMonitor(monitor); }
bool QacZTRManager::solve(QacZTRGoalI* goal, long restore) { return _impl->solve(goal, restore); }
