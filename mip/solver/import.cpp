// Model import: a problem file read through the library into a scratch
// problem and rebuilt as modelling objects (variables, objective, sets,
// quadratic, piecewise-linear and indicator constraints, rows, lazy
// constraints and user cuts).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/objective_criteria.h"
#include "modelling/objects/sos.h"

namespace {

constexpr int kSpaceTooSmall = 1207;
constexpr int kNoName = 1219;

// Marks of the columns (see the fold of free columns into piecewise-linear
// expressions): -3 keeps its variable, -2 free and not seen yet, -1 free and
// in at most one row, p >= 0 folded into piecewise-linear constraint p.
constexpr int kKeep = -3, kFree = -2, kFoldable = -1;

struct ImportState {
  const QorVoraxI* solver;
  vrxenv* env;
  vrxlp* lp = nullptr;
  bool ownEnv = false;
  QorEnv modelEnv{static_cast<QorEnvI*>(nullptr)};  // the model's, set by importModel
  std::vector<QorNumVar> columnVars;
  std::vector<QorRange> columnProxies;
  std::vector<int> columnMarks;
  char nameBuffer[256] = {};

  ~ImportState() {
    if (lp) VRXLfreeprob(env, &lp);
    if (ownEnv) VRXLcloseVORAX(&env);
  }
  void check(int status) const {
    if (status) solver->vrxthrow(status);
  }
  // Status 0 and "space too small" are the answers of a size query.
  void checkSized(int status) const {
    if (status != 0 && status != kSpaceTooSmall) solver->vrxthrow(status);
  }
  // Column j as a term: its variable, or the constraint that stands for it.
  QorNumExprArg term(int j) const {
    if (columnVars[j].getImpl()) return columnVars[j];
    return QorNumExprArg(columnProxies[j].getImpl());
  }
  QorNumExprArg pwlExpr(int p) const;
};

QorNumExprArg ImportState::pwlExpr(int p) const {
  int y = -1, x = -1, nbreaks = 0, nslopes = 0, surplus = 0;
  double a = 0, fa = 0;
  checkSized(VRXLgetpwl(env, lp, p, &y, &x, &a, &fa, &nbreaks, nullptr, &nslopes, nullptr, 0, &surplus));
  int room = surplus < 0 ? -surplus : 0;
  std::vector<double> breaks(room > 0 ? room : 1), slopes(room > 0 ? room : 1);
  check(VRXLgetpwl(env, lp, p, &y, &x, &a, &fa, &nbreaks, breaks.data(), &nslopes, slopes.data(), room, &surplus));
  QorNumArray points(modelEnv, 0), slopeArray(modelEnv, 0);
  for (int k = 0; k < nbreaks; ++k) points.add(breaks[k]);
  for (int k = 0; k < nslopes; ++k) slopeArray.add(slopes[k]);
  // The library keeps a function as its breakpoints, slopes and one point it passes through.
  return QorPiecewiseLinear(x >= 0 ? term(x) : QorNumExprArg(), points, slopeArray, a, fa);
}

QorRange makeRange(const QorEnv& env, const QorNumExprArg& e, char sense, double rhs) {
  const double inf = QorGetInfinity();
  if (sense == 'L') return QorRange(env, -inf, e, rhs);
  if (sense == 'G') return QorRange(env, rhs, e, inf);
  return QorRange(env, rhs, e, rhs);
}

// Lazy constraints or user cuts at the library's index widths.
template <class Index, class Begin>
void fillCuts(ImportState& s, long long n, long long z, const double* rhs, const char* sense, const void* begins,
              const void* indices, const double* values,
              int (*nameOf)(const vrxenv*, const vrxlp*, char*, int, int*, int), QorExtractableArray& out) {
  out.clear();
  if (n <= 0) return;
  auto* beg = static_cast<const Begin*>(begins);
  auto* ind = static_cast<const Index*>(indices);
  std::vector<QorRange> made;
  for (long long i = 0; i < n; ++i) {
    long long first = (long long)beg[i], last = i + 1 < n ? (long long)beg[i + 1] : z;
    QorExpr e(s.modelEnv, 0.0);
    for (long long k = first; k < last; ++k) {
      int j = (int)ind[k];
      e += values[k] * s.term(j);
      s.columnMarks[j] = kKeep;
    }
    QorRange r = makeRange(s.modelEnv, e, sense[i], rhs[i]);
    out.add(r);
    made.push_back(r);
  }
  for (long long i = 0; i < n && i <= 2147483647LL; ++i) {
    int surplus = 0;
    if (nameOf(s.env, s.lp, s.nameBuffer, 256, &surplus, (int)i) != 0) break;
    made[i].setName(s.nameBuffer);
  }
}

}  // namespace

namespace {

// Indicator constraints (run after the variables exist, before anything uses them).
void importIndicators(ImportState& s, QorModel& model, QorExtractableArray& ranges, QorExtractableArray& implications,
                      bool keepImplications) {
  const int n = VRXLgetnumindconstrs(s.env, s.lp);
  if (n <= 0) return;
  struct Head {
    int type = 0, y = -1, complemented = 0, nz = 0;
    double rhs = 0;
    char sense = 'L';
  };
  auto head = [&](int k, Head& h, int& surplus) {
    int beg = 0;
    s.checkSized(VRXgetindconstraints(s.env, s.lp, &h.type, &h.y, &h.complemented, &h.nz, &h.rhs, &h.sense, &beg,
                                      nullptr, nullptr, 0, &surplus, k, k));
  };
  // Pass 1: a column whose uncomplemented equivalence comes first is stood for by its constraint.
  QorExpr shared(s.modelEnv, 0.0);
  std::vector<QorNumVar> setAside;
  for (int k = 0; k < n; ++k) {
    Head h;
    int surplus = 0;
    head(k, h, surplus);
    if (h.y < 0) continue;
    if (s.columnProxies[h.y].getImpl()) {
      if (!s.columnVars[h.y].getImpl())
        s.columnVars[h.y] = QorBoolVar(s.modelEnv, s.columnProxies[h.y].getName());
      s.columnMarks[h.y] = kKeep;
    } else if (!h.complemented && h.type == 3) {
      s.columnProxies[h.y] = makeRange(s.modelEnv, shared, h.sense == 'E' || h.sense == 'G' ? h.sense : 'L', h.rhs);
      s.columnProxies[h.y].setName(s.columnVars[h.y].getName());
      setAside.push_back(s.columnVars[h.y]);
      s.columnVars[h.y] = QorNumVar();
    }
  }
  for (QorNumVar& v : setAside) v.end();
  // Pass 2: each constraint over the final variables and proxies.
  std::vector<int> beg(1), ind;
  std::vector<double> val;
  for (int k = 0; k < n; ++k) {
    Head h;
    int surplus = 0;
    head(k, h, surplus);
    int room = surplus < 0 ? -surplus : 0;
    ind.resize(room > 0 ? room : 1);
    val.resize(room > 0 ? room : 1);
    s.check(VRXgetindconstraints(s.env, s.lp, &h.type, &h.y, &h.complemented, &h.nz, &h.rhs, &h.sense, beg.data(),
                                 ind.data(), val.data(), room, &surplus, k, k));
    QorExpr L(s.modelEnv, 0.0);
    for (int t = 0; t < h.nz; ++t) {
      L += val[t] * s.term(ind[t]);
      s.columnMarks[ind[t]] = kKeep;
    }
    if (h.y >= 0) {
      if (!s.columnVars[h.y].getImpl()) {
        s.columnProxies[h.y].setExpr(L);
        continue;
      }
      if (s.columnProxies[h.y].getImpl()) {
        s.columnProxies[h.y].end();
        s.columnProxies[h.y] = QorRange();
      }
    }
    QorRange c = makeRange(s.modelEnv, L, h.sense == 'E' || h.sense == 'G' ? h.sense : 'L', h.rhs);
    QorNumExprArg cv(c.getImpl());
    QorExtractable result;
    bool isImplication = false;
    if (h.y < 0) {
      bool odd = h.type % 2 != 0;
      result = (odd != (h.complemented != 0)) ? QorExtractable(QorRange(s.modelEnv, 0, cv, 0)) : QorExtractable(c);
    } else {
      QorNumExprArg x = s.columnVars[h.y];
      const double inf = QorGetInfinity();
      if (!h.complemented) {
        if (h.type == 1 && keepImplications) {
          result = QorIfThen(s.modelEnv, x == 1.0, c);
          isImplication = true;
        } else if (h.type == 1) {
          result = QorRange(s.modelEnv, -inf, x - cv, 0);
        } else if (h.type == 2) {
          result = QorRange(s.modelEnv, 0, x - cv, inf);
        } else if (h.type == 3) {
          result = QorRange(s.modelEnv, 0, x - cv, 0);
        }
      } else {
        if (h.type == 1 && keepImplications) {
          result = QorIfThen(s.modelEnv, x == 0.0, c);
          isImplication = true;
        } else if (h.type == 1) {
          result = QorRange(s.modelEnv, 1, x + cv, inf);
        } else if (h.type == 2) {
          result = QorRange(s.modelEnv, -inf, x + cv, 1);
        } else if (h.type == 3) {
          result = QorRange(s.modelEnv, 1, x + cv, 1);
        }
      }
    }
    if (!result.getImpl()) continue;
    int nameSurplus = 0;
    VRXgetindconstrname(s.env, s.lp, nullptr, 0, &nameSurplus, k);
    if (nameSurplus < 0) {
      std::string name(-nameSurplus, '\0');
      s.check(VRXgetindconstrname(s.env, s.lp, name.data(), -nameSurplus, &nameSurplus, k));
      result.setName(name.c_str());
    }
    model.add(result);
    (isImplication ? implications : ranges).add(result);
  }
}

}  // namespace

void QorVoraxI::importModel(QorModel& model, const char* file, QorObjective& objective, QorNumVarArray variables,
                            QorExtractableArray ranges, QorExtractableArray sos1, QorExtractableArray sos2,
                            QorExtractableArray implications, QorExtractableArray lazy,
                            QorExtractableArray cuts) const {
  // 1. Set-up.
  if (!model.getImpl()) model = QorModel(QorEnv(getEnv()));
  QorEnv menv(model.getImpl()->getEnv());
  const bool keepImplications = implications.getImpl() != nullptr;
  QorNumVarArray ownVars;
  QorExtractableArray ownRanges, ownSos1, ownSos2, ownImplications;
  if (!variables.getImpl()) variables = ownVars = QorNumVarArray(menv, 0);
  if (!ranges.getImpl()) ranges = ownRanges = QorExtractableArray(menv, 0);
  if (!sos1.getImpl()) sos1 = ownSos1 = QorExtractableArray(menv, 0);
  if (!sos2.getImpl()) sos2 = ownSos2 = QorExtractableArray(menv, 0);
  if (!implications.getImpl()) implications = ownImplications = QorExtractableArray(menv, 0);
  variables.clear();
  ranges.clear();
  sos1.clear();
  sos2.clear();
  struct EndOwn {
    std::vector<QorExtractableArray*> arrays;
    ~EndOwn() {
      for (QorExtractableArray* a : arrays)
        if (a->getImpl()) a->end();
    }
  } endOwn{{&ownVars, &ownRanges, &ownSos1, &ownSos2, &ownImplications}};

  // 2. Reading into a scratch problem.
  ImportState s{this, env};
  s.modelEnv = menv;
  int st = 0;
  if (!s.env) {
    s.env = VRXLopenVORAX(&st);
    s.check(st);
    s.ownEnv = true;
  }
  s.lp = VRXLcreateprob(s.env, &st, "read");
  s.check(st);
  s.check(VRXLreadcopyprob(s.env, s.lp, file, nullptr));

  // 3, 4. Counts, type and name.
  const int nRowsRead = VRXLgetnumrows(s.env, s.lp), nColsRead = VRXLgetnumcols(s.env, s.lp);
  const int type = VRXLgetprobtype(s.env, s.lp);
  const bool mip = type == 1 || type == 7 || type == 11;
  int surplus = 0;
  s.nameBuffer[0] = 0;
  VRXLgetprobname(s.env, s.lp, s.nameBuffer, 256, &surplus);
  model.setName(s.nameBuffer);

  // 5. Size of the quadratic objective.
  vrxlong qnz = 0, qsurplus = 0;
  if (nColsRead > 0) {
    std::vector<vrxlong> qbeg(nColsRead + 1);
    s.checkSized(VRXLgetquad(s.env, s.lp, &qnz, qbeg.data(), nullptr, nullptr, 0, &qsurplus, 0, nColsRead - 1));
  }
  const vrxlong quadCount = qsurplus < 0 ? -qsurplus : 0;

  // 6. Columns.
  const double inf = QorGetInfinity();
  std::vector<double> obj(nColsRead), lb(nColsRead), ub(nColsRead);
  std::vector<char> ctype(nColsRead, 'C');
  s.columnVars.resize(nColsRead);
  s.columnProxies.resize(nColsRead);
  s.columnMarks.assign(nColsRead, kKeep);
  if (nColsRead > 0) {
    s.check(VRXLgetobj(s.env, s.lp, obj.data(), 0, nColsRead - 1));
    s.check(VRXLgetlb(s.env, s.lp, lb.data(), 0, nColsRead - 1));
    s.check(VRXLgetub(s.env, s.lp, ub.data(), 0, nColsRead - 1));
    if (mip) s.check(VRXLgetctype(s.env, s.lp, ctype.data(), 0, nColsRead - 1));
    QorNumVarArray made(menv, 0);
    for (int j = 0; j < nColsRead; ++j) {
      char* name = nullptr;
      vrxlong nameSurplus = 0;
      bool named = VRXLgetcolname(s.env, s.lp, &name, s.nameBuffer, 256, &nameSurplus, j, j) == 0;
      const char* text = named ? s.nameBuffer : nullptr;
      if (lb[j] <= -1e20) lb[j] = -inf;
      if (ub[j] >= 1e20) ub[j] = inf;
      char t = mip ? ctype[j] : 'C';
      QorNumVar v;
      if (t == 'S' || t == 'N') {
        QorSemiContVar sc(menv, lb[j], ub[j], t == 'N' ? QORINT : QORFLOAT);
        if (text) sc.setName(text);
        v = sc;
      } else if (t == 'B') {
        v = QorNumVar(menv, lb[j], ub[j], QORBOOL, text);
      } else if (t == 'C') {
        v = QorNumVar(menv, lb[j], ub[j], QORFLOAT, text);
        if (lb[j] == -inf && ub[j] == inf) s.columnMarks[j] = kFree;
      } else {
        v = QorNumVar(menv, lb[j], ub[j], QORINT, text);
      }
      made.add(v);
      s.columnVars[j] = v;
    }
    model.add(made);
    made.end();
  }

  // 7. Indicator constraints.
  importIndicators(s, model, ranges, implications, keepImplications);

  // 8. Objective.
  auto objectiveName = [&]() {
    int need = 0;
    int stn = VRXLgetobjname(s.env, s.lp, nullptr, 0, &need);
    if (stn == kNoName || need >= 0) return std::string();
    s.checkSized(stn);
    std::string name(-need, '\0');
    s.check(VRXLgetobjname(s.env, s.lp, name.data(), -need, &need));
    return std::string(name.c_str());
  };
  const QorObjective::Sense sense = VRXLgetobjsen(s.env, s.lp) == -1 ? QorObjective::Maximize : QorObjective::Minimize;
  if (!VRXEismultiobj(s.env, s.lp)) {
    QorExpr e(menv, 0.0);
    for (int j = 0; j < nColsRead; ++j)
      if (obj[j] != 0) {
        e += obj[j] * s.term(j);
        s.columnMarks[j] = kKeep;
      }
    double offset = 0;
    s.check(VRXLgetobjoffset(s.env, s.lp, &offset));
    e += offset;
    std::string name = objectiveName();
    objective = QorObjective(menv, e, sense, name.empty() ? nullptr : name.c_str());
  } else {
    const int count = VRXLgetnumobjs(s.env, s.lp);
    QorNumExprArray exprs(menv, 0);
    QorNumArray weights(menv, 0), absTols(menv, 0), relTols(menv, 0);
    QorIntArray priorities(menv, 0);
    std::vector<double> coef(nColsRead > 0 ? nColsRead : 1);
    for (int i = 0; i < count; ++i) {
      double offset = 0, weight = 0, abstol = 0, reltol = 0;
      int priority = 0;
      s.check(VRXmultiobjgetobj(s.env, s.lp, i, coef.data(), 0, nColsRead - 1, &offset, nullptr, nullptr, nullptr,
                                nullptr));
      QorExpr e(menv, 0.0);
      for (int j = 0; j < nColsRead; ++j)
        if (coef[j] != 0) {
          e += coef[j] * s.term(j);
          s.columnMarks[j] = kKeep;
        }
      e += offset;
      s.check(VRXmultiobjgetobj(s.env, s.lp, i, nullptr, 0, -1, nullptr, &weight, &priority, &abstol, &reltol));
      exprs.add(e);
      weights.add(weight);
      priorities.add(priority);
      absTols.add(abstol);
      relTols.add(reltol);
    }
    std::string name = objectiveName();
    QorMultiCriterionExpr lex = QorStaticLex(menv, exprs, weights, priorities, absTols, relTols);
    objective = sense == QorObjective::Maximize ? QorMaximize(menv, lex, name.empty() ? nullptr : name.c_str())
                                                : QorMinimize(menv, lex, name.empty() ? nullptr : name.c_str());
  }

  // 9. Quadratic objective part.
  if (quadCount > 0) {
    std::vector<vrxlong> qbeg(nColsRead + 1);
    std::vector<int> qind(quadCount);
    std::vector<double> qval(quadCount);
    s.check(VRXLgetquad(s.env, s.lp, &qnz, qbeg.data(), qind.data(), qval.data(), quadCount, &qsurplus, 0,
                        nColsRead - 1));
    qbeg[nColsRead] = qnz;
    QorNumExprArg e = objective.getExpr();
    for (int j = 0; j < nColsRead; ++j)
      for (vrxlong k = qbeg[j]; k < qbeg[j + 1]; ++k) {
        e = e + 0.5 * qval[k] * s.term(j) * s.term(qind[k]);
        s.columnMarks[j] = s.columnMarks[qind[k]] = kKeep;
      }
    objective.setExpr(e);
  }
  model.add(objective);

  // 10. Special ordered sets.
  if (int nsos = VRXLgetnumsos(s.env, s.lp); nsos > 0) {
    vrxlong nz = 0, room = 0, ssurplus = 0;
    std::vector<char> stype(nsos);
    std::vector<vrxlong> sbeg(nsos + 1);
    s.checkSized(VRXLgetsos(s.env, s.lp, &nz, stype.data(), sbeg.data(), nullptr, nullptr, 0, &ssurplus, 0, nsos - 1));
    room = ssurplus < 0 ? -ssurplus : 0;
    std::vector<int> sind(room > 0 ? room : 1);
    std::vector<double> swt(room > 0 ? room : 1);
    s.check(VRXLgetsos(s.env, s.lp, &nz, stype.data(), sbeg.data(), sind.data(), swt.data(), room, &ssurplus, 0,
                       nsos - 1));
    sbeg[nsos] = nz;
    QorExtractableArray list1(menv, 0), list2(menv, 0);
    for (int k = 0; k < nsos; ++k) {
      QorNumVarArray members(menv, 0);
      QorNumArray wts(menv, 0);
      for (vrxlong t = sbeg[k]; t < sbeg[k + 1]; ++t) {
        int j = sind[t];
        if (s.columnVars[j].getImpl()) {
          members.add(s.columnVars[j]);
        } else {
          // a column that a constraint stands for: a 0-1 variable tied to it
          QorNumVar tied(menv, 0, 1, QORBOOL);
          model.add(QorRange(menv, 0, tied - QorNumExprArg(s.columnProxies[j].getImpl()), 0));
          members.add(tied);
        }
        wts.add(swt[t]);
        s.columnMarks[j] = kKeep;
      }
      QorExtractable set = stype[k] == '1' ? QorExtractable(new (menv.getImpl()) QorSOS1I(menv.getImpl(), members, wts))
                                           : QorExtractable(new (menv.getImpl()) QorSOS2I(menv.getImpl(), members, wts));
      char* name = nullptr;
      vrxlong nameSurplus = 0;
      if (VRXLgetsosname(s.env, s.lp, &name, s.nameBuffer, 256, &nameSurplus, k, k) == 0) set.setName(s.nameBuffer);
      (stype[k] == '1' ? list1 : list2).add(set);
    }
    if (list1.getSize() > 0) model.add(list1);
    if (list2.getSize() > 0) model.add(list2);
    sos1.add(list1);
    sos2.add(list2);
    list1.end();
    list2.end();
  }

  // 11. Quadratic constraints.
  if (int nqc = VRXLgetnumqconstrs(s.env, s.lp); nqc > 0) {
    QorExtractableArray made(menv, 0);
    for (int q = 0; q < nqc; ++q) {
      int linnz = 0, linSurplus = 0;
      vrxlong quadnz = 0, quadSurplus = 0;
      double rhs = 0;
      char qsense = 'L';
      s.checkSized(VRXLgetqconstr(s.env, s.lp, &linnz, &quadnz, &rhs, &qsense, nullptr, nullptr, 0, &linSurplus,
                                  nullptr, nullptr, nullptr, 0, &quadSurplus, q));
      int linRoom = linSurplus < 0 ? -linSurplus : 0;
      vrxlong quadRoom = quadSurplus < 0 ? -quadSurplus : 0;
      std::vector<int> li(linRoom + 1), qi(quadRoom + 1), qj(quadRoom + 1);
      std::vector<double> lv(linRoom + 1), qv(quadRoom + 1);
      s.check(VRXLgetqconstr(s.env, s.lp, &linnz, &quadnz, &rhs, &qsense, li.data(), lv.data(), linRoom, &linSurplus,
                             qi.data(), qj.data(), qv.data(), quadRoom, &quadSurplus, q));
      QorExpr e(menv, 0.0);
      QorNumExprArg sum = e;
      for (int t = 0; t < linnz; ++t) {
        sum = sum + lv[t] * s.term(li[t]);
        s.columnMarks[li[t]] = kKeep;
      }
      for (vrxlong t = 0; t < quadnz; ++t) {
        sum = sum + qv[t] * s.term(qi[t]) * s.term(qj[t]);
        s.columnMarks[qi[t]] = s.columnMarks[qj[t]] = kKeep;
      }
      made.add(makeRange(menv, sum, qsense == 'G' || qsense == 'L' ? qsense : 'E', rhs));
    }
    for (int q = 0; q < nqc; ++q) {
      if (VRXLgetqconstrname(s.env, s.lp, s.nameBuffer, 256, &surplus, q) == 0) made[q]->setName(s.nameBuffer);
    }
    model.add(made);
    ranges.add(made);
    made.end();
  }

  // 12. Lazy constraints and user cuts of a mixed-integer problem.
  if (mip) {
    struct Kind {
      int (*get)(vrxenv*, vrxlp*, int*, vrxlong*, vrxlong*, const double**, const char**, const void**,
                 const void**, const double**);
      int (*name)(const vrxenv*, const vrxlp*, char*, int, int*, int);
      QorExtractableArray* out;
      const char* ignored;
    } kinds[] = {
        {VRXEgetlazyconstraints, VRXEgetlazyconstraintname, &lazy, "imported file contains lazy constraints which are ignored"},
        {VRXEgetusercuts, VRXEgetusercutname, &cuts, "imported file contains user cuts which are ignored"},
    };
    for (Kind& k : kinds) {
      int width = 0;
      vrxlong count = 0, nz = 0;
      const double *rhs = nullptr, *val = nullptr;
      const char* csense = nullptr;
      const void *beg = nullptr, *ind = nullptr;
      s.check(k.get(s.env, s.lp, &width, &count, &nz, &rhs, &csense, &beg, &ind, &val));
      if (!k.out->getImpl()) {
        if (count > 0) warning() << k.ignored << std::endl;
        continue;
      }
      switch (width) {
        case 10: fillCuts<int, int>(s, count, nz, rhs, csense, beg, ind, val, k.name, *k.out); break;
        case 11: fillCuts<long long, int>(s, count, nz, rhs, csense, beg, ind, val, k.name, *k.out); break;
        case 14: fillCuts<int, long long>(s, count, nz, rhs, csense, beg, ind, val, k.name, *k.out); break;
        case 15: fillCuts<long long, long long>(s, count, nz, rhs, csense, beg, ind, val, k.name, *k.out); break;
        default: break;
      }
    }
  }

  // 13. Free columns in at most one row fold into the piecewise-linear constraint they are the output of.
  const int npwl = VRXLgetnumpwl(s.env, s.lp);
  if (npwl <= 0) {
    for (int& m : s.columnMarks) m = kKeep;
  } else {
    for (int j = 0; j < nColsRead; ++j) {
      vrxlong cnz = 0, cbeg = 0, csurplus = 0;
      int stc = VRXLgetcols(s.env, s.lp, &cnz, &cbeg, nullptr, nullptr, 0, &csurplus, j, j);
      if (stc == kSpaceTooSmall)
        cnz = cnz - csurplus;
      else
        s.check(stc);
      if (s.columnMarks[j] == kFree) s.columnMarks[j] = cnz <= 1 ? kFoldable : kKeep;
    }
    for (int p = 0; p < npwl; ++p) {
      int y = -1, x = -1, nbreaks = 0, nslopes = 0, psurplus = 0;
      double a = 0, fa = 0;
      s.checkSized(VRXLgetpwl(s.env, s.lp, p, &y, &x, &a, &fa, &nbreaks, nullptr, &nslopes, nullptr, 0, &psurplus));
      if (y < 0 || x < 0) continue;
      if (s.columnMarks[y] == kFoldable) {
        s.columnVars[y].end();
        s.columnVars[y] = QorNumVar();
        s.columnMarks[y] = p;
        continue;
      }
      QorRange eq(menv, 0, s.term(y) - s.pwlExpr(p), 0);
      if (VRXLgetpwlname(s.env, s.lp, s.nameBuffer, 256, &psurplus, p) == 0) eq.setName(s.nameBuffer);
      model.add(eq);
      ranges.add(eq);
      s.columnMarks[y] = kKeep;
    }
  }

  // 14. Rows.
  if (nRowsRead > 0) {
    std::vector<double> rhs(nRowsRead);
    std::vector<char> rsense(nRowsRead);
    s.check(VRXLgetrhs(s.env, s.lp, rhs.data(), 0, nRowsRead - 1));
    s.check(VRXLgetsense(s.env, s.lp, rsense.data(), 0, nRowsRead - 1));
    vrxlong nz = 0, rsurplus = 0;
    std::vector<vrxlong> rbeg(nRowsRead + 1);
    s.checkSized(VRXLgetrows(s.env, s.lp, &nz, rbeg.data(), nullptr, nullptr, 0, &rsurplus, 0, nRowsRead - 1));
    vrxlong room = rsurplus < 0 ? -rsurplus : 0;
    std::vector<int> rind(room + 1);
    std::vector<double> rval(room + 1);
    s.check(VRXLgetrows(s.env, s.lp, &nz, rbeg.data(), rind.data(), rval.data(), room, &rsurplus, 0, nRowsRead - 1));
    rbeg[nRowsRead] = nz;
    QorExtractableArray rows(menv, 0);
    for (int i = 0; i < nRowsRead; ++i) {
      double L = -inf, U = inf, r = rhs[i];
      switch (rsense[i]) {
        case 'L': U = r; break;
        case 'G': L = r; break;
        case 'E': L = U = r; break;
        default: {
          double v = 0;
          s.check(VRXLgetrngval(s.env, s.lp, &v, i, i));
          L = v < 0 ? r + v : r;
          U = v >= 0 ? r + v : r;
        }
      }
      QorExpr e(menv, 0.0);
      for (vrxlong k = rbeg[i]; k < rbeg[i + 1]; ++k) {
        int j = rind[k];
        e += rval[k] * (s.columnMarks[j] >= 0 ? s.pwlExpr(s.columnMarks[j]) : s.term(j));
      }
      rows.add(QorRange(menv, L, e, U));
    }
    for (int i = 0; i < nRowsRead; ++i) {
      char* name = nullptr;
      vrxlong nameSurplus = 0;
      if (VRXLgetrowname(s.env, s.lp, &name, s.nameBuffer, 256, &nameSurplus, i, i) != 0) break;
      rows[i]->setName(s.nameBuffer);
    }
    ranges.add(rows);
    model.add(rows);
    rows.end();
  }

  // 15. The variables that stay, in column order.
  for (QorNumVar& v : s.columnVars)
    if (v.getImpl()) variables.add(v);
}

void QorVoraxI::importModel(QorModel& model, const char* file) const {
  QorObjective objective;
  importModel(model, file, objective, QorNumVarArray(), QorExtractableArray(), QorExtractableArray(),
              QorExtractableArray(), QorExtractableArray(), QorExtractableArray(), QorExtractableArray());
}

void QorVoraxI::importModel(QorModel& model, const char* file, QorObjective& objective, QorNumVarArray variables,
                            QorExtractableArray ranges, QorExtractableArray lazy, QorExtractableArray cuts) const {
  importModel(model, file, objective, variables, ranges, QorExtractableArray(), QorExtractableArray(),
              QorExtractableArray(), lazy, cuts);
}
