// The search phases a solver object keeps for its next searches, and its
// table of named evaluators.
#include "engine/api/eval_list.h"
#include "engine/api/phase_extractor.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_phases.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "modelling/env/env.h"

void QorCPI::createSearchPhaseParts() {
  QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
  _userSearchPhases = new (alloc) QorArrayI(alloc, 0, sizeof(void*));
  try {
    _evalList = new QacEvalList(this);
  } catch (const std::bad_alloc&) {
    QacThrowExceptionNoMoreMemory();
  }
  _evalList->init();
}

// Before the persistent allocator goes: the table and the extractor live in it.
void QorCPI::releaseSearchPhaseParts() {
  if (_phaseExtractor) QacDestroyIn(_persistentAllocator, _phaseExtractor);
  _phaseExtractor = nullptr;
  delete _evalList;
  _evalList = nullptr;
  if (_userSearchPhases) delete _userSearchPhases;
  _userSearchPhases = nullptr;
}

void QorCPI::setDefaultSearchPhases(QorSearchPhaseI* phase, const QorArray<QorSearchPhase>* phases) {
  if (!_userSearchPhases) return;
  _userSearchPhases->setSize(0);
  if (phase) {
    _userSearchPhases->add(phase);
  } else if (phases) {
    for (long i = 0; i < phases->getSize(); ++i) _userSearchPhases->add((*phases)[i].getImpl());
  }
}

long QorCPI::getNumberOfUserPhases() const { return _userSearchPhases ? _userSearchPhases->getSize() : 0; }

QorSearchPhaseI* QorCPI::getUserPhase(long i) const { return _userSearchPhases->at<QorSearchPhaseI*>(i); }

namespace {
QorCPI* checked(const QorCP& cp) {
  if (!cp.getImpl()) throw QorCP::EmptyHandle("QorCP::setSearchPhases - empty handle");
  return cp.getImpl();
}
}  // namespace

void QorCP::_setSearchPhases() const { checked(*this)->setDefaultSearchPhases(nullptr, nullptr); }

void QorCP::_setSearchPhases(const QorSearchPhase& phase) const {
  QorCPI* cp = checked(*this);
  if (!phase.getImpl()) throw QorCP::EmptyHandle("QorCP::setSearchPhases - empty QorSearchPhase handle");
  cp->setDefaultSearchPhases(phase.getImpl(), nullptr);
}

void QorCP::_setSearchPhases(const QorArray<QorSearchPhase>& phases) const {
  QorCPI* cp = checked(*this);
  if (!phases.getImpl()) throw QorCP::EmptyHandle("QorCP::setSearchPhases - empty QorSearchPhaseArray handle");
  for (long i = 0; i < phases.getSize(); ++i)
    if (!phases[i].getImpl()) throw QorCP::EmptyHandle("QorCP::setSearchPhases - empty QorSearchPhase handle");
  cp->setDefaultSearchPhases(nullptr, &phases);
}
