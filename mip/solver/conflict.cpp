// Conflict refinement, feasibility relaxation and the infeasibility of a
// constraint: each candidate becomes a group of the library elements it was
// extracted into (rows, column bounds, special rows).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/logical.h"

bool QorVoraxHasSolution(const QorVoraxI* s);

namespace {

// Element type codes of a group.
constexpr char kLowerBound = 1, kUpperBound = 2, kRow = 3;

// A run that asks the library for a conflict or a relaxation; the status is
// stored, and a library error raised, once the callbacks are removed.
class QorConflictRun : public QorAbstractHandle {
public:
  explicit QorConflictRun(QorVoraxI* s) : QorAbstractHandle(s) {}
  int stop(int& status) {
    finit();
    status = QorVoraxI::handleSolveStatus(VRXLgetstat(solver->getVoraxEnv(), solver->getVoraxLP()));
    if (result != 0) solver->vrxthrow(result);
    return status;
  }
};

int mapConflictStatus(int s) {
  if (s >= 0 && s <= 2) return QorVorax::ConflictPossibleMember;
  if (s >= 3 && s <= 5) return QorVorax::ConflictMember;
  return QorVorax::ConflictExcluded;
}

}  // namespace

bool QorVoraxI::fillElement(const QorExtractableI* ext, QorCarray<int>& indices, QorCarray<char>& types) const {
  ExtractionRecord* r = extractorManager->objectRecord(ext->getId());
  if (!r || !r->data || !r->data->result) return false;
  int kind = getGCType(ext);
  types.add(kind == -1 ? kRow : static_cast<char>(kind));
  indices.add(*static_cast<const int*>(r->data->result));
  return true;
}

void QorVoraxI::fillGroup(const QorExtractableI* ext, QorCarray<int>& indices, QorCarray<char>& types,
                          long withSubs) const {
  if (!ext) return;
  if (ext->isType(QorAndI::GetTypeInfo())) {
    const QorAndI* conj = static_cast<const QorAndI*>(ext);
    for (QorExtractableList::Cell* c = conj->getList().getFirst(); c; c = c->next)
      if (c->elem) fillGroup(c->elem, indices, types, withSubs);
    return;
  }
  if (fillElement(ext, indices, types) && !withSubs) return;
  QorExtractableArray subs(QorEnv(getEnv()), 0);
  extractorManager->getSubExtractables(ext, subs);
  for (long i = 0; i < subs.getSize(); ++i)
    if (subs[i] != ext) fillGroup(subs[i], indices, types, withSubs);
  subs.end();
}

bool QorVoraxI::refineConflict(QorConstraintArray cts, QorNumArray prefs) {
  return refineMIPStartConflict(-1, cts, prefs);
}

// A start index of -1 refines the conflict of the problem itself.
bool QorVoraxI::refineMIPStartConflict(long mipStart, QorConstraintArray cts, QorNumArray prefs) {
  flush(1);
  tmpInt.num = 0;
  tmpChar.num = 0;
  conflictIds.num = 0;
  // Groups in ascending identifier order: a binary search finds them later.
  std::vector<long> positions;
  for (long i = 0; i < cts.getSize(); ++i)
    if (cts[i]) positions.push_back(i);
  std::sort(positions.begin(), positions.end(),
            [&](long a, long b) { return cts[a]->getId() < cts[b]->getId(); });
  std::vector<vrxlong> starts;
  std::vector<double> groupPrefs;
  for (long pos : positions) {
    conflictIds.add(cts[pos]->getId());
    starts.push_back(tmpInt.num);
    groupPrefs.push_back(pos < prefs.getSize() ? prefs[pos] : 1.0);
    fillGroup(cts[pos], tmpInt, tmpChar, 1);
  }
  QorConflictRun run(this);
  run.init(1);
  const vrxlong groups = static_cast<vrxlong>(starts.size());
  if (mipStart < 0)
    run.result = VRXLrefineconflictext(env, lp, groups, tmpInt.num, groupPrefs.data(), starts.data(), tmpInt.data,
                                       tmpChar.data);
  else
    run.result = VRXLrefinemipstartconflictext(env, lp, mipStart > 2147483647L ? 2147483647 : (int)mipStart, groups,
                                               tmpInt.num, groupPrefs.data(), starts.data(), tmpInt.data,
                                               tmpChar.data);
  int status = 0;
  run.stop(status);
  voraxStatus = status;
  invalidate();
  return status != QorVorax::ConflictFeasible;
}

QorVorax::ConflictStatus QorVoraxI::getConflict(const QorConstraintI* ct) const {
  long id = ct ? ct->getId() : -1;
  long n = conflictIds.num;
  long group = 0;
  if (n > 0) {
    const long* first = conflictIds.data;
    const long* it = std::lower_bound(first, first + n, id);
    if (it == first + n || *it != id) throw QorVorax::UnknownExtractableException(ct);
    group = it - first;
  }
  int st = 0;
  if (int r = VRXLgetconflictext(env, lp, &st, group, group)) vrxthrow(r);
  return static_cast<QorVorax::ConflictStatus>(mapConflictStatus(st));
}

void QorVoraxI::getConflict(QorCarray<int>& statuses, QorConstraintArray cts) const {
  statuses.num = 0;
  for (long i = 0; i < cts.getSize(); ++i) statuses.add(getConflict(cts.get(i)));
}

bool QorVoraxI::feasOpt(QorExtractableArray rngs, QorNumArray rnglb, QorNumArray rngub, QorExtractableArray vars,
                        QorNumArray varlb, QorNumArray varub) {
  invalidate();
  flush(1);
  const int rows = nRows, cols = nCols;
  std::vector<double> rhsPref, rngPref, lbPref, ubPref;
  if (rngs.getSize() > 0 && (rnglb.getImpl() || rngub.getImpl())) {
    rhsPref.assign(rows + 1, 0.0);
    rngPref.assign(rows, 0.0);
    std::vector<char> senses(rows > 0 ? rows : 1);
    if (rows > 0)
      if (int st = VRXLgetsense(env, lp, senses.data(), 0, rows - 1)) vrxthrow(st);
    std::vector<int> toRange;
    std::vector<double> toRangeRhs;
    for (long j = 0; j < rngs.getSize(); ++j) {
      int i = *getConIndexOrException(rngs[j]);
      double lo = rnglb.getImpl() && j < rnglb.getSize() ? rnglb[j] : 0.0;
      double hi = rngub.getImpl() && j < rngub.getSize() ? rngub[j] : 0.0;
      char& s = senses[i];
      if (s == 'E') {
        // both ends of an equality move apart: it becomes a range of width 0
        double rhs = 0;
        if (int st = VRXLgetrhs(env, lp, &rhs, i, i)) vrxthrow(st);
        toRange.push_back(i);
        toRangeRhs.push_back(rhs);
        s = 'R';
      }
      if (s == 'L') rhsPref[i] = hi;
      else if (s == 'G') rhsPref[i] = lo;
      else {
        rhsPref[i] = lo;
        rngPref[i] = hi;
      }
    }
    if (!toRange.empty()) {
      std::vector<char> r(toRange.size(), 'R');
      std::vector<double> zero(toRange.size(), 0.0);
      setRangeRows((int)toRange.size(), toRange.data(), r.data(), toRangeRhs.data(), zero.data());
      flush(1);
    }
  }
  if (vars.getSize() > 0) {
    if (varlb.getImpl()) lbPref.assign(cols, 0.0);
    if (varub.getImpl()) ubPref.assign(cols, 0.0);
    for (long j = 0; j < vars.getSize(); ++j) {
      int c = *getVarIndexOrException(vars[j]);
      if (varlb.getImpl() && j < varlb.getSize()) lbPref[c] = varlb[j];
      if (varub.getImpl() && j < varub.getSize()) ubPref[c] = varub[j];
    }
  }
  auto dataOf = [](std::vector<double>& v) { return v.empty() ? nullptr : v.data(); };
  QorConflictRun run(this);
  run.init(4);
  run.init(3);
  run.result = VRXEfeasopt(env, lp, dataOf(rhsPref), dataOf(rngPref), dataOf(lbPref), dataOf(ubPref), nullptr);
  int status = 0;
  run.stop(status);
  voraxStatus = status;
  invalidate();
  return QorVoraxHasSolution(this);
}

bool QorVoraxI::feasOpt(QorConstraintArray cts, QorNumArray prefs) {
  invalidate();
  flush(1);
  tmpInt.num = 0;
  tmpChar.num = 0;
  tmpNum.num = 0;
  std::vector<vrxlong> starts;
  for (long i = 0; i < cts.getSize(); ++i) {
    starts.push_back(tmpInt.num);
    tmpNum.add(i < prefs.getSize() ? prefs[i] : 1.0);
    fillGroup(cts[i], tmpInt, tmpChar, 0);
  }
  QorConflictRun run(this);
  run.init(4);
  run.init(3);
  int groups = cts.getSize() > 2147483647L ? 2147483647 : (int)cts.getSize();
  run.result = VRXLfeasoptext(env, lp, groups, tmpInt.num, tmpNum.data, starts.data(), tmpInt.data, tmpChar.data);
  int status = 0;
  run.stop(status);
  voraxStatus = status;
  invalidate();
  return QorVoraxHasSolution(this);
}

double QorVoraxI::getInfeasibility(const QorConstraintI* ct) const {
  QorCarray<int> indices;
  QorCarray<char> types;
  fillGroup(ct, indices, types, 1);
  double result = 0;
  for (long k = 0; k < indices.num; ++k) {
    int i = indices[k];
    double v = 0;
    int st = 0;
    switch (types[k]) {
      case kLowerBound:
      case kUpperBound: st = VRXLgetcolinfeas(env, lp, nullptr, &v, i, i); break;
      case kRow: st = VRXLgetrowinfeas(env, lp, nullptr, &v, i, i); break;
      case 5: st = VRXLgetsosinfeas(env, lp, nullptr, &v, i, i); break;
      case 6: st = VRXLgetindconstrinfeas(env, lp, nullptr, &v, i, i); break;
      default: break;  // abs, piecewise, min and max give no value
    }
    if (st) vrxthrow(st);
    if (indices.num == 1) return v;
    if (std::fabs(v) > result) result = std::fabs(v);
  }
  return result;
}
