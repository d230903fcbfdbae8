// Progress and size counters, and the sensitivity ranges of the last LP solve.
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/objects/extractable_array.h"

namespace {
using Value = int (*)(vrxenv*, vrxlp*, double*);
}  // namespace

#define QOR_VRX_COUNT(Member, call) \
  long long QorVoraxI::Member() const { return static_cast<long long>(call(env, lp)); }

QOR_VRX_COUNT(getNnodes, VRXLgetnodecnt)
QOR_VRX_COUNT(getNnodesLeft, VRXLgetnodeleftcnt)
QOR_VRX_COUNT(getIncumbentNode, VRXLgetnodeint)
QOR_VRX_COUNT(getNbarrierIterations, VRXLgetbaritcnt)
QOR_VRX_COUNT(getNcrossDExch, VRXLgetcrossdexchcnt)
QOR_VRX_COUNT(getNcrossDPush, VRXLgetcrossdpushcnt)
QOR_VRX_COUNT(getNcrossPExch, VRXLgetcrosspexchcnt)
QOR_VRX_COUNT(getNcrossPPush, VRXLgetcrossppushcnt)
QOR_VRX_COUNT(getNdualSuperbasics, VRXLgetdsbcnt)
QOR_VRX_COUNT(getNprimalSuperbasics, VRXLgetpsbcnt)
QOR_VRX_COUNT(getNphaseOneIterations, VRXLgetphase1cnt)
QOR_VRX_COUNT(getNsiftingIterations, VRXLgetsiftitcnt)
QOR_VRX_COUNT(getNsiftingPhaseOneIterations, VRXLgetsiftphase1cnt)
QOR_VRX_COUNT(getSolnPoolNreplaced, VRXLgetsolnpoolnumreplaced)
QOR_VRX_COUNT(getSolnPoolNsolns, VRXLgetsolnpoolnumsolns)
#undef QOR_VRX_COUNT

// Size counters read the problem as it stands, pending changes included.
#define QOR_VRX_SIZE(Member, call)                   \
  long long QorVoraxI::Member() const {            \
    flush(1);                                        \
    return static_cast<long long>(call(env, lp));    \
  }
QOR_VRX_SIZE(getNNZs, VRXLgetnumnz)
QOR_VRX_SIZE(getNbinVars, VRXLgetnumbin)
QOR_VRX_SIZE(getNsemiContVars, VRXLgetnumsemicont)
QOR_VRX_SIZE(getNsemiIntVars, VRXLgetnumsemiint)
#undef QOR_VRX_SIZE

long long QorVoraxI::getNiterations() const {
  return static_cast<long long>(isMIP() ? VRXLgetmipitcnt(env, lp) : VRXLgetitcnt(env, lp));
}

long long QorVoraxI::getNumCores() const {
  int n = 0;
  if (int st = VRXLgetnumcores(env, &n)) vrxthrow(st);
  return n;
}

namespace {
double readValue(const QorVoraxI* s, Value read) {
  double v = 0;
  if (int st = read(s->getVoraxEnv(), s->getVoraxLP(), &v)) s->vrxthrow(st);
  return v;
}
}  // namespace

double QorVoraxI::getBestObjValue() const { return readValue(this, VRXLgetbestobjval); }
double QorVoraxI::getCutoff() const { return readValue(this, VRXLgetcutoff); }
double QorVoraxI::getSolnPoolMeanObjValue() const { return readValue(this, VRXLgetsolnpoolmeanobjval); }

double QorVoraxI::getVoraxTime() const {
  double t = 0;
  if (int st = VRXLgettime(env, &t)) vrxthrow(st);
  return t;
}

double QorVoraxI::getDetTime() const {
  double t = 0;
  if (int st = VRXLgetdettime(env, &t)) vrxthrow(st);
  return t;
}

namespace {
// Reads per-column or per-row ranges of all library indexes, then picks the
// entries of the objects given.
template <class Read>
void pickRanges(const QorVoraxI* s, int count, QorExtractableArray objects, bool columns,
                std::initializer_list<QorNumArray*> outs, Read read) {
  const size_t k = outs.size();
  std::vector<std::vector<double>> all(k, std::vector<double>(count > 0 ? count : 1));
  if (count > 0) {
    std::vector<double*> ptrs;
    for (auto& v : all) ptrs.push_back(v.data());
    if (int st = read(count, ptrs)) s->vrxthrow(st);
  }
  size_t j = 0;
  for (QorNumArray* out : outs) {
    out->clear();
    for (long i = 0; i < objects.getSize(); ++i) {
      int index = columns ? *s->getVarIndexOrException(objects[i]) : *s->getConIndexOrException(objects[i]);
      out->add(all[j][index]);
    }
    ++j;
  }
}
}  // namespace

void QorVoraxI::getObjSA(QorNumArray lows, QorNumArray highs, QorExtractableArray vars) const {
  flush(1);
  pickRanges(this, nCols, vars, true, {&lows, &highs}, [&](int n, std::vector<double*>& p) {
    return VRXLobjsa(env, lp, 0, n - 1, p[0], p[1]);
  });
}

void QorVoraxI::getRHSSA(QorNumArray lows, QorNumArray highs, QorExtractableArray ranges) const {
  flush(1);
  pickRanges(this, nRows, ranges, false, {&lows, &highs}, [&](int n, std::vector<double*>& p) {
    return VRXLrhssa(env, lp, 0, n - 1, p[0], p[1]);
  });
}

void QorVoraxI::getRangeSA(QorNumArray lbLows, QorNumArray lbHighs, QorNumArray ubLows, QorNumArray ubHighs,
                           QorExtractableArray ranges) const {
  flush(1);
  pickRanges(this, nRows, ranges, false, {&lbLows, &lbHighs, &ubLows, &ubHighs}, [&](int n, std::vector<double*>& p) {
    return VRXErangesa(env, lp, 0, n - 1, p[0], p[1], p[2], p[3]);
  });
}

void QorVoraxI::getBoundSA(QorNumArray lbLows, QorNumArray lbHighs, QorNumArray ubLows, QorNumArray ubHighs,
                           QorExtractableArray vars) const {
  flush(1);
  pickRanges(this, nCols, vars, true, {&lbLows, &lbHighs, &ubLows, &ubHighs}, [&](int n, std::vector<double*>& p) {
    return VRXLboundsa(env, lp, 0, n - 1, p[0], p[1], p[2], p[3]);
  });
}

// ---- Fixed re-solve ----

bool QorVoraxI::solveFixed(long soln) {
  int index = soln > 2147483647L ? 2147483647 : soln < -2147483648L ? -2147483647 - 1 : static_cast<int>(soln);
  invalidate();
  flush(1);
  if (nQCs > 0) throw QorVorax::Exception("solveFixed not allowed for models with quadratic constraints", 1811);
  bool useLP = true;
  if (hasQuadObj) {
    if (int st = VRXLchgprobtypesolnpool(env, lp, VRXPROB_FIXEDMIQP, index)) vrxthrow(st);
    useLP = false;
  } else if (isMIP()) {
    if (int st = VRXLchgprobtypesolnpool(env, lp, VRXPROB_FIXEDMILP, index)) vrxthrow(st);
  }
  QorSolve run(this);
  run.init(1);
  run.result = useLP ? VRXLlpopt(env, lp) : VRXLqpopt(env, lp);
  return run.stop();
}
