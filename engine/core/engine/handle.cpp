// The members of the engine handle: checks for an empty handle, then forward.
#include <limits>

#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/info/info_catalog.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/params/catalog.h"
#include "engine/model/errors/reporter.h"

namespace {
constexpr long IntMax = (long{1} << 53) - 1;

QacCPEngineI* checked(QacCPEngineI* impl, const char* text = "QacCPEngine is an empty handle") {
  if (!impl) throw QacException(-1, text);
  return impl;
}
}  // namespace

QacZTRManagerI* QacCPEngine::_getManagerI() const { return checked(_impl)->getManager(); }
QacZTRAllocationStack* QacCPEngine::_getHeap() const { return checked(_impl)->getManager()->getHeap(); }
QacAllocator* QacCPEngine::_getPersistentAllocator() const { return checked(_impl)->getPersistentAllocator(); }
QacAllocator* QacCPEngine::_getReversibleAllocator() const { return checked(_impl)->getManagerAllocator(); }
void QacCPEngine::_saveValue(void** address) const { checked(_impl)->getManager()->saveValue(address); }
void QacCPEngine::_saveValue(double* address) const { checked(_impl)->getManager()->saveValue(address); }
std::ostream& QacCPEngine::_out() const { return checked(_impl)->out(); }
void QacCPEngine::_fail(const void* label) const { checked(_impl)->getManager()->fail(label); }
bool QacCPEngine::_hasObjective() const { return checked(_impl)->hasObjective(); }
void QacCPEngine::startNewSearch(QacZTRGoalI* goal) const { checked(_impl)->startNewSearch(goal); }
bool QacCPEngine::_next() const { return checked(_impl)->searchNext() != 0; }
void QacCPEngine::_endSearch() const { checked(_impl)->endSearch(); }
long QacCPEngine::_getIntInfo(long id) const { return checked(_impl)->getIntInfo(id); }
double QacCPEngine::_getNumInfo(long id) const { return checked(_impl)->getNumInfo(id); }
void QacCPEngine::_exportModel(std::ostream& stream) const { checked(_impl)->exportModel(stream); }
void QacCPEngine::_dumpModel(std::ostream& stream) const { checked(_impl)->dumpModel(stream); }

double QacCPEngine::_getInfo(const char* name) const {
  QacCPEngineI* engine = checked(_impl);
  const QacInfoCatalog::Descriptor* d =
      name ? QacCPEngineI::GetDefaultCatalog()->getInfoCatalog()->getDescriptorByName(name) : nullptr;
  if (!d) throw QacLaErrorReporter::exceptionUnknownInfoName(name ? name : "");
  if (!d->isScalar()) throw QacLaErrorReporter::exceptionNonScalarInfo(name);
  return engine->getNumInfo(long(d->id));
}

double QacCPEngine::_getParameter(const char* name) const {
  QacCPEngineI* engine = checked(_impl);
  const QacParameterCatalog::Descriptor* d = name ? engine->getParameterCatalog()->getDescriptorByName(name) : nullptr;
  if (!d) throw QacLaErrorReporter::exceptionUnknownParameterName(name ? name : "");
  if (d->type != QacCommon::Int && d->type != QacCommon::Num) throw QacLaErrorReporter::exceptionNonScalarParameter(name);
  return engine->getParameterValue(long(d->id));
}

long QacCPEngine::_getIntParameter(long id) const { return checked(_impl)->getIntParameter(id); }
double QacCPEngine::_getNumParameter(long id) const { return checked(_impl)->getNumParameter(id); }
long QacCPEngine::_getRandomInt(long n) const { return checked(_impl)->getRandomInt(n); }
double QacCPEngine::_getRandomNum() const { return checked(_impl)->getRandomNum(); }

bool QacCPEngine::solve(QacZTRGoalI* goal, long restore) const {
  return checked(_impl, "QorCP is an empty handle")->solve(goal, restore) != 0;
}

void QacCPEngine::add(QacZTRConstraintI* constraint) const {
  QacCPEngineI* engine = checked(_impl);
  if (!constraint) throw QacException(-1, "QacConstraint is an empty handle");
  engine->add(constraint);
}

void QacCPEngine::addReversibleAction(QacZTRGoalI* goal) const {
  QacCPEngineI* engine = checked(_impl);
  if (!goal) throw QacException(-1, "QacGoal is an empty handle");
  engine->getManager()->addReversibleAction(goal);
}

QacSearchLimit QacFailLimit(QacCPEngine engine, long failLimit) {
  return QacManagerLimit(engine._getManagerI(), std::numeric_limits<double>::infinity(), failLimit, IntMax, IntMax);
}
