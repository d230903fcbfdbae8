// Rows, columns, column types, the branching order and flush.
#include <cmath>

#include "mip/solver/solver.h"

namespace {
constexpr double NEG = -1e20;
constexpr double POS = 1e20;
}  // namespace

void QorVoraxI::invalidate() const {
  for (QorVoraxSolnCache* c : {&lbCache, &ubCache, &qcSlackCache, &slackCache, &xCache, &piCache, &djCache})
    c->valid = 0;
  rowStatusCache.valid = colStatusCache.valid = 0;
  for (QorVoraxPoolCache* c : {&poolXCache, &poolSlackCache, &poolQCSlackCache}) {
    c->valid = 0;
    c->solnIndex = -1;
  }
  for (auto& c : objSACache) c.valid = 0;
  for (auto& c : rhsSACache) c.valid = 0;
  for (auto& c : rangeSACache) c.valid = 0;
  for (auto& c : boundSACache) c.valid = 0;
}

int* QorVoraxI::makeCol(QorExtractableI* object, double lb, double ub, int type, const char* name) {
  invalidate();
  bool lbNaN = std::isnan(lb), ubNaN = std::isnan(ub);
  if ((dataCheck == 1 || dataCheck == 2) && (lbNaN || ubNaN))
    throw QorVorax::Exception("Numeric entry is not a double precision number (NAN)", VRXERR_NAN);
  if (lbNaN || lb < NEG) lb = NEG;
  if (ubNaN || ub > POS) ub = POS;
  if (int st = cache->newCol(env, lp, 0.0, lb, ub, name)) vrxthrow(st);
  ++nCols;
  char code = type == 2 ? 'C' : type == 1 ? 'I' : 'B';
  ctype.add(code);
  ctypeFlushed = 0;
  convType.add(0);
  if (code != 'C') ++nIntCols;
  return colIndexManager->newIndex(object);
}

int* QorVoraxI::makeRow(QorExtractableI* object, double lb, double ub, const char* name) {
  invalidate();
  bool lbNaN = std::isnan(lb), ubNaN = std::isnan(ub);
  if ((dataCheck == 1 || dataCheck == 2) && (lbNaN || ubNaN))
    throw QorVorax::Exception("Numeric entry is not a double precision number (NAN)", VRXERR_NAN);
  // A NaN lower bound counts as above POS; a NaN upper bound as above POS under a free lower side.
  bool lbAbove = lbNaN || lb > POS;
  bool lbBelow = !lbNaN && lb < NEG;
  bool ubAbove = ubNaN ? lbBelow : ub > POS;
  bool ubBelow = ubNaN ? !lbBelow : ub < NEG;
  char sense = 0;
  double rhs = 0, rng = 0;
  if (lbBelow) {
    sense = 'L';
    rhs = ubBelow ? NEG : ubAbove ? POS : ub;
  } else if (!lbAbove) {
    if (ubBelow) {
      if (lb == NEG) sense = 'L', rhs = NEG;
    } else if (ubAbove) {
      if (lb == NEG)
        sense = 'L', rhs = POS;
      else
        sense = 'G', rhs = lb;
    } else if (lb == NEG) {
      sense = 'L', rhs = ub;
    } else if (ub == POS) {
      sense = 'G', rhs = lb;
    } else if (lb == ub) {
      sense = 'E', rhs = lb;
    } else if (lb < ub) {
      sense = 'R';
      if (std::fabs(lb) <= std::fabs(ub))
        rhs = lb, rng = ub - lb;
      else
        rhs = ub, rng = lb - ub;
    }
  } else if (ubAbove || (!ubNaN && ub >= POS)) {
    sense = 'G', rhs = POS;
  }
  if (!sense) return nullptr;
  if (int st = cache->newRow(env, lp, sense, rhs, rng, name)) vrxthrow(st);
  ++nRows;
  return rowIndexManager->newIndex(object);
}

bool QorVoraxI::hasGeneralConstraints() const {
  for (int k = 6; k <= 9; ++k)
    if (gcIndexManagers[k] && gcIndexManagers[k]->getSize() > 0) return true;
  return false;
}

bool QorVoraxI::isMIP() const {
  if (nIntCols > 0 || nSOS > 0 || hasGeneralConstraints()) return true;
  return VRXLgetnumusercuts(env, lp) > 0 || VRXLgetnumlazyconstraints(env, lp) > 0;
}

void QorVoraxI::fixProbType() const {
  int t;
  if (isMIP())
    t = nQCs > 0 ? 11 : hasQuadObj ? 7 : 1;
  else if (nQCs > 0)
    t = 10;
  else if (hasQuadObj) {
    int v = 0;
    VRXLgetintparam(env, VRXPARAM_SolutionTarget, &v);
    t = v == 3 ? 7 : 5;
  } else {
    t = 0;
  }
  if (int st = VRXLchgprobtype(env, lp, t)) vrxthrow(st);
}

void QorVoraxI::flush(long force) const {
  if (!force && !externalCache) return;
  if (cache) {
    if (int st = cache->getHook()->flush(env, lp)) vrxthrow(st);
  }
  if (!ctypeFlushed || orderPending) doflush();
  if (filters.num > 0 && isMIP()) flushFilters();
}

void QorVoraxI::doflush() const {
  flushCtype();
  flushOrder();
}

void QorVoraxI::flushCtype() const {
  if (ctypeFlushed) return;
  if (isMIP()) {
    int t = VRXLgetprobtype(env, lp);
    int nt = (t == 0 || t == 3) ? 1 : (t == 5 || t == 8) ? 7 : t == 10 ? 11 : t;
    if (nt != t) {
      if (int st = VRXLchgprobtype(env, lp, nt)) vrxthrow(st);
    }
    if (ctype.num > 0) {
      if (int st = VRXLcopyctype(env, lp, ctype.data)) vrxthrow(st);
    }
  } else {
    int want = nQCs > 0 ? 10 : hasQuadObj ? 5 : 0;
    if (VRXLgetprobtype(env, lp) != want) {
      if (int st = VRXLchgprobtype(env, lp, want)) vrxthrow(st);
    }
  }
  ctypeFlushed = 1;
}

void QorVoraxI::flushOrder() const {
  if (!orderPending || !isMIP()) return;
  tmpInt.num = 0;
  QorCarray<int> dirs(nCols > 0 ? nCols : 1), prios(nCols > 0 ? nCols : 1);
  for (long i = 0; i < direction.num; ++i) {
    int d = direction[i], p = i < priority.num ? priority[i] : 0;
    if (d != 0 || p != 0) {
      tmpInt.add(static_cast<int>(i));
      dirs.add(d);
      prios.add(p);
    }
  }
  if (int st = VRXLcopyorder(env, lp, static_cast<int>(tmpInt.num), tmpInt.data, prios.data, dirs.data))
    vrxthrow(st);
  orderPending = 0;
}

void QorVoraxI::unflushOrder() {
  priority.setMinSize(priority.num > nCols ? priority.num : nCols);
  direction.setMinSize(direction.num > nCols ? direction.num : nCols);
  for (int i = 0; i < nCols; ++i) priority[i] = direction[i] = 0;
  int cnt = 0, surplus = 0;
  int st = VRXLgetorder(env, lp, &cnt, nullptr, nullptr, nullptr, 0, &surplus);
  if (st && st != VRXERR_NEGATIVE_SURPLUS) vrxthrow(st);
  if (surplus < 0) {
    int room = -surplus;
    QorCarray<int> ind(room), pr(room), dir(room);
    if ((st = VRXLgetorder(env, lp, &cnt, ind.data, pr.data, dir.data, room, &surplus))) vrxthrow(st);
    for (int k = 0; k < cnt; ++k) {
      int j = ind[k];
      if (j >= 0 && j < priority.num) {
        priority[j] = pr[k];
        direction[j] = dir[k];
      }
    }
  }
  orderPending = 0;
}

