// Library runs through stack handles, and the solve statuses.
#include <cstdio>

#include "mip/callbacks/callback_manager.h"
#include "mip/solver/solver.h"

// ---- Handles ----

QorAbstractHandle::~QorAbstractHandle() {
  try {
    finit();
  } catch (...) {
  }
  if (deleterInstalled == 1) {
    deleterInstalled = 0;
    deleterOwner->unsetDeleter();
  }
}

void QorAbstractHandle::init(int parts) {
  if (parts & 1) {
    solver->getCallbackManager()->initCallbacks();
    installed |= 1;
  }
  if (parts & 2) {
    solver->initGoals(goalSave1, goalSave2);
    installed |= 2;
  }
  if (parts & 4) {
    deleterOwner = solver;
    if (!solver->getEnv()->getDeleter()) {
      solver->setEmptyDeleter(0);
      deleterInstalled = 1;
    }
    installed |= 4;
  }
}

void QorAbstractHandle::finit() {
  while (nUndo > 0) {
    --nUndo;
    VRXLsetintparam(solver->getVoraxEnv(), undoParamIds[nUndo], undoValues[nUndo]);
  }
  if (installed & 2) {
    installed &= ~2;
    solver->finitGoals(goalSave1, goalSave2);
  }
  if (installed & 1) {
    installed &= ~1;
    solver->getCallbackManager()->doneCallbacks();
  }
  if (installed & 4) {
    installed &= ~4;
    if (deleterInstalled == 1) {
      deleterInstalled = 0;
      deleterOwner->unsetDeleter();
    }
  }
}

void QorAbstractHandle::undoParam(int id, int value) {
  undoParamIds[nUndo] = id;
  undoValues[nUndo] = value;
  ++nUndo;
}

QorSolve::~QorSolve() {
  if (solver && solver->getVoraxEnv()) {
    for (long k = 0; k < paramSets.num; ++k)
      if (paramSets[k]) VRXLparamsetfree(solver->getVoraxEnv(), &paramSets[k]);
  }
}

void QorSolve::setParams(QorVorax::ParameterSetI* const* sets, long n) {
  if (!solver->isMultiObj())
    throw QorVorax::Exception("the paramsets argument can only be specified for a multi-objective model",
                              VRXERR_BAD_ARGUMENT);
  int prios = solver->getNumPrios();
  if (n > 0 && n != prios) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "the length of paramsets (%ld) must be equalto the number of priorities (%d)", n, prios);
    throw QorVorax::Exception(buffer, VRXERR_BAD_ARGUMENT);
  }
  if (n == 0) return;
  paramSets.setMinSize(n);
  for (long j = 0; j < n; ++j) paramSets[j] = nullptr;
  for (long j = 0; j < n; ++j) {
    if (!sets[j]) continue;
    if (int st = QorVoraxI::makeParSet(solver->getVoraxEnv(), paramSets[j], sets[j])) solver->vrxthrow(st);
  }
}

void QorSolve::start() {
  vrxenv* env = solver->getVoraxEnv();
  vrxlp* lp = solver->getVoraxLP();
  init(4);
  solver->invalidate();
  solver->flush(1);
  init(1);
  solver->fixProbType();
  probType = VRXLgetprobtype(env, lp);
  if (solver->isMultiObj()) {
    result = VRXLmultiobjopt(env, lp, paramSets.num ? paramSets.data : nullptr);
    if (result) solver->vrxthrow(result);
  } else if (probType == 1 || probType == 7 || probType == 11) {
    init(2);
    result = VRXLmipopt(env, lp);
  } else if (probType == 10) {
    int alg = 0;
    VRXLgetintparam(env, VRXPARAM_LPMethod, &alg);
    result = (alg == 0 || alg == 4) ? VRXLhybbaropt(env, lp, -1) : VRXLqpopt(env, lp);
  } else if (probType == 5 || probType == 8) {
    VRXLgetintparam(env, VRXPARAM_LPMethod, &rootAlg);
    int qp = 0;
    VRXLgetintparam(env, VRXPARAM_QPMethod, &qp);
    if (rootAlg == 5) {
      int sift = 0;
      VRXLgetintparam(env, VRXPARAM_SiftAlg, &sift);
      VRXLsetintparam(env, VRXPARAM_QPMethod, sift);
      undoParam(VRXPARAM_QPMethod, qp);
    }
    result = VRXLqpopt(env, lp);
  } else {
    result = VRXLlpopt(env, lp);
  }
}

bool QorSolve::stop() {
  finit();
  solver->voraxStatus = QorVoraxI::handleSolveStatus(VRXLgetstat(solver->getVoraxEnv(), solver->getVoraxLP()));
  if (result != 0) solver->vrxthrow(result);
  feasible = solver->isPrimalFeasible() ? 1 : 0;
  return feasible != 0;
}

// ---- Solver object ----

long QorVoraxI::solve() { return solve(nullptr, 0, false) ? 1 : 0; }

bool QorVoraxI::solve(QorVorax::ParameterSetI* const* sets, long n, bool hasSets) {
  QorSolve s(this);
  if (hasSets) s.setParams(sets, n);
  s.start();
  return s.stop();
}

int QorVoraxI::handleSolveStatus(int code) {
  switch (code) {
    case 101: return 1;
    case 103: return 3;
    case 115: return 5;
    case 118: return 2;
    case 119: return 4;
    case 41: return 6;
    case 107: case 108: return 11;
    case 113: case 114: return 13;
    case 131: case 132: return 25;
    case 120: case 121: case 122: case 123: case 124: case 125: return code - 106;
    case 127: return 23;
    default: return code;
  }
}

QorAlgorithm::Status QorVoraxI::VoraxToAlgorithmStatus(int status, int primal, int dual) {
  unsigned s = static_cast<unsigned>(status);
  if (s > 306) return QorAlgorithm::Error;
  switch (s) {
    case 0: case 106: case 110: case 112: case 117:
      if (primal == 1) return dual == 1 ? QorAlgorithm::Optimal : QorAlgorithm::Feasible;
      return dual == 1 ? static_cast<QorAlgorithm::Status>(7) : QorAlgorithm::Unknown;
    case 1: case 5: case 102: case 129: case 130: case 301: case 305:
      return QorAlgorithm::Optimal;
    case 2: case 133: case 304:
      return QorAlgorithm::Unbounded;
    case 3: case 15: case 17: case 19: case 31: case 302:
      return QorAlgorithm::Infeasible;
    case 4: case 303:
      return QorAlgorithm::InfeasibleOrUnbounded;
    case 6: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 306:
      return QorAlgorithm::Unknown;
    case 10: case 11: case 12: case 13: case 21: case 22: case 24: case 25: case 126:
      return primal == 1 ? QorAlgorithm::Feasible : QorAlgorithm::Unknown;
    case 14: case 16: case 18: case 30:
      return QorAlgorithm::Feasible;
    case 23: case 104: case 105: case 109: case 111: case 116: case 128:
      return dual != 0 ? QorAlgorithm::Optimal : QorAlgorithm::Feasible;
    default:
      return QorAlgorithm::Error;
  }
}

QorAlgorithm::Status QorVoraxI::getStatus() const {
  flush(1);
  return VoraxToAlgorithmStatus(getVoraxStatus(), isPrimalFeasible() ? 1 : 0, isDualFeasible() ? 1 : 0);
}

QorVorax::VoraxStatus QorVoraxI::getVoraxStatus() const {
  flush(1);
  return static_cast<QorVorax::VoraxStatus>(voraxStatus);
}

QorVorax::VoraxStatus QorVoraxI::getVoraxSubStatus() const {
  flush(1);
  if (isMIP()) return static_cast<QorVorax::VoraxStatus>(handleSolveStatus(VRXLgetsubstat(env, lp)));
  return static_cast<QorVorax::VoraxStatus>(voraxStatus);
}

bool QorVoraxI::isPrimalFeasible() const {
  flush(1);
  int primal = 0;
  if (int st = VRXLsolninfo(env, lp, nullptr, nullptr, &primal, nullptr)) vrxthrow(st);
  return primal != 0;
}

bool QorVoraxI::isDualFeasible() const {
  flush(1);
  int dual = 0;
  if (int st = VRXLsolninfo(env, lp, nullptr, nullptr, nullptr, &dual)) vrxthrow(st);
  return dual != 0;
}

QorVorax::Algorithm QorVoraxI::getAlgorithm() const {
  flush(1);
  unsigned m = static_cast<unsigned>(VRXLgetmethod(env, lp));
  static const int table[13] = {0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1, 11, 12};
  return static_cast<QorVorax::Algorithm>(m > 12 ? -1 : table[m]);
}
