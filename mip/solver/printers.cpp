// Words for the solver object's enumerations.
#include <ostream>

#include "mip/solver/solver.h"

std::ostream& operator<<(std::ostream& os, QorVorax::Algorithm a) {
  switch (static_cast<int>(a)) {
    case 0: return os << "AutoAlg";
    case 1: return os << "Primal";
    case 2: return os << "Dual";
    case 3: return os << "Network";
    case 4: return os << "Barrier";
    case 5: return os << "Sifting";
    case 6: return os << "Concurrent";
    case 11: return os << "FeasOpt";
    case 12: return os << "MIP";
    default: return os << "NoAlg";
  }
}

std::ostream& operator<<(std::ostream& os, QorVorax::BasisStatus s) {
  switch (static_cast<int>(s)) {
    case 0: return os << "AtLower";
    case 1: return os << "Basic";
    case 2: return os << "AtUpper";
    case 3: return os << "FreeOrSuperbasic";
    default: return os << "NotABasisStatus";
  }
}

std::ostream& operator<<(std::ostream& os, QorVorax::BranchDirection d) {
  switch (static_cast<int>(d)) {
    case 0: return os << "BranchGlobal";
    case 1: return os << "BranchUp";
    case -1: return os << "BranchDown";
    default: return os << "BranchError";
  }
}

static const char* statusName(int s) {
  switch (s) {
    case 0: return "Unknown";
    case 1: return "Optimal";
    case 2: return "Unbounded";
    case 3: return "Infeasible";
    case 4: return "InfOrUnbd";
    case 5: return "OptimalInfeas";
    case 6: return "NumBest";
    case 10: return "AbortItLim ";
    case 11: return "AbortTimeLim";
    case 12: return "AbortObjLim";
    case 13: return "AbortUser";
    case 14: return "FeasibleRelaxedSum ";
    case 15: return "OptimalRelaxedSum";
    case 16: return "FeasibleRelaxedInf";
    case 17: return "OptimalRelaxedInf";
    case 18: return "FeasibleRelaxedQuad";
    case 19: return "OptimalRelaxedQuad";
    case 20: return "OptimalFaceUnbounded";
    case 21: return "AbortPrimObjLim";
    case 22: return "AbortDualObjLim";
    case 23: return "Feasible";
    case 24: return "FirstOrder";
    case 25: return "AbortDetTimeLim";
    case 30: return "ConflictFeasible";
    case 31: return "ConflictMinimal";
    case 32: return "ConflictAbortContradiction";
    case 33: return "ConflictAbortTimeLim";
    case 34: return "ConflictAbortItLim ";
    case 35: return "ConflictAbortNodeLim ";
    case 36: return "ConflictAbortObjLim";
    case 37: return "ConflictAbortMemLim";
    case 38: return "ConflictAbortUser";
    case 39: return "ConflictAbortDetTimeLim";
    case 102: return "OptimalTol";
    case 104: return "SolLim";
    case 105: return "NodeLimFeas";
    case 106: return "NodeLimInfeas";
    case 109: return "FailFeas";
    case 110: return "FailInfeas";
    case 111: return "MemLimFeas";
    case 112: return "MemLimInfeas";
    case 116: return "FailFeasNoTree ";
    case 117: return "FailInfeasNoTree";
    case 126: return "AbortRelaxed";
    case 128: return "PopulateSolLim";
    case 129: return "OptimalPopulated";
    case 130: return "OptimalPopulatedTol";
    case 133: return "Unbounded";
    case 301: return "MultiObjOptimal";
    case 302: return "MultiObjInfeasible";
    case 303: return "MultiObjInfOrUnbd";
    case 304: return "MultiObjUnbounded";
    case 305: return "MultiObjNonOptimal";
    case 306: return "MultiObjStopped";
    default: return "";
  }
}

std::ostream& operator<<(std::ostream& os, QorVorax::VoraxStatus s) { return os << statusName(static_cast<int>(s)); }
