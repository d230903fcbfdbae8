// The default extractor's special ordered sets and semi-continuous variables.
#include <cmath>

#include "mip/extraction/default_extractor.h"
#include "mip/extraction/special_columns.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/sos.h"

void QorDefaultLPExtractor::registerSpecial() {
  using X = QorDefaultLPExtractor;
  auto lp = [this](long t, QorLPExtractFn e, QorLPRemoveFn r) { registerLPMethods(t, this, e, r); };
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  lp(QorSemiContVarI::GetTypeIndex(), &extractThunk<&X::extractSemiContVar>, &removeThunk<&X::removeSemiContVar>);
  lp(QorSOS1I::GetTypeIndex(), &extractThunk<&X::extractSOS1>, &removeThunk<&X::removeSOS1>);
  lp(QorSOS2I::GetTypeIndex(), &extractThunk<&X::extractSOS2>, &removeThunk<&X::removeSOS2>);
  ch(QorSetSemiContBound::GetTypeIndex(), &changeThunk<&X::applySetScBound>);
  ch(QorAddVarToSOS1::GetTypeIndex(), &changeThunk<&X::applyAddVarToSOS1>);
  ch(QorAddVarToSOS2::GetTypeIndex(), &changeThunk<&X::applyAddVarToSOS2>);
  ch(QorSOS1RemoveVar::GetTypeIndex(), &changeThunk<&X::applySOS1RemoveVar>);
  ch(QorSOS2RemoveVar::GetTypeIndex(), &changeThunk<&X::applySOS2RemoveVar>);
}

// ---- Semi-continuous variables ----

long QorDefaultLPExtractor::extractSemiContVar(const QorSemiContVarI* v, void**) {
  QorSpecialColumnExtractor::install(manager);
  return takeColumn(v) != nullptr;
}

long QorDefaultLPExtractor::removeSemiContVar(const QorSemiContVarI* v, void*) {
  if (v->getId() < 0) return 1;
  return releaseColumn(v);
}

long QorDefaultLPExtractor::applySetScBound(const QorSetSemiContBound*, void**) {
  manager->checkLabelCB();
  return 1;
}

// ---- Special ordered sets ----

long QorDefaultLPExtractor::addSOSFrom(const QorExtractableI* set, QorArrayI* varArray, QorArrayI* weightArray,
                                       int type, void** slot, bool take) {
  QorNumVarArray vars(varArray);
  QorNumArray weights(weightArray);
  long n = vars.getSize();
  QorCarray<int*> cells(n + 1);
  QorCarray<double> wts(n + 1);
  for (long i = 0; i < n; ++i) {
    QorNumVarI* x = vars.get(i);
    int* cell = take ? takeColumn(x) : readColumn(x);
    if (!cell) cell = takeColumn(x);
    cells.add(cell);
  }
  // Weights only when there is one per variable; the order otherwise.
  bool own = weights.getImpl() && weights.getSize() == n;
  for (long i = 0; i < n; ++i) wts.add(own ? weights[i] : (double)(i + 1));
  int* cell = solver->addSOS(set, type, cells, wts, set->getName());
  if (slot) *slot = cell;
  return 1;
}

long QorDefaultLPExtractor::extractSOS1(const QorSOS1I* s, void** slot) {
  return addSOSFrom(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '1', slot, true);
}

long QorDefaultLPExtractor::extractSOS2(const QorSOS2I* s, void** slot) {
  return addSOSFrom(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '2', slot, true);
}

namespace {
template <class Set>
void releaseSetColumns(QorDefaultLPExtractor* x, const Set* s) {
  QorNumVarArray vars = s->getVarArray();
  for (long i = 0; i < vars.getSize(); ++i)
    if (QorNumVarI* v = vars.get(i); v && v->getId() >= 0) x->releaseColumn(v);
}
}  // namespace

long QorDefaultLPExtractor::removeSOS1(const QorSOS1I* s, void* cell) {
  if (cell) solver->removeSOS(static_cast<int*>(cell));
  releaseSetColumns(this, s);
  return 1;
}

long QorDefaultLPExtractor::removeSOS2(const QorSOS2I* s, void* cell) {
  if (cell) solver->removeSOS(static_cast<int*>(cell));
  releaseSetColumns(this, s);
  return 1;
}

// The set as the library holds it no longer matches: it goes and comes back
// whole. Only the variable added or removed changes its column's uses.
long QorDefaultLPExtractor::rebuildSOS(const QorExtractableI* set, QorArrayI* vars, QorArrayI* weights, int type,
                                       void** slot, const QorNumVarI* added, const QorNumVarI* removed) {
  int* cell = slot ? static_cast<int*>(*slot) : nullptr;
  if (!cell) return 0;
  QorVoraxIndexManager* sets = solver->sosIndexManager;
  if (!(*cell >= 0 && *cell < solver->getNSOS() && *cell < sets->getSize() && sets->getObject(*cell) == set)) return 0;
  solver->removeSOS(cell);
  if (added) takeColumn(added);
  if (removed && removed->getId() >= 0) releaseColumn(removed);
  return addSOSFrom(set, vars, weights, type, slot, false);
}

long QorDefaultLPExtractor::applyAddVarToSOS1(const QorAddVarToSOS1* c, void** slot) {
  const QorSOS1I* s = c->getSet();
  return rebuildSOS(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '1', slot, c->getVar(), nullptr);
}

long QorDefaultLPExtractor::applyAddVarToSOS2(const QorAddVarToSOS2* c, void** slot) {
  const QorSOS2I* s = c->getSet();
  return rebuildSOS(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '2', slot, c->getVar(), nullptr);
}

long QorDefaultLPExtractor::applySOS1RemoveVar(const QorSOS1RemoveVar* c, void** slot) {
  const QorSOS1I* s = c->getSet();
  return rebuildSOS(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '1', slot, nullptr, c->getVar());
}

long QorDefaultLPExtractor::applySOS2RemoveVar(const QorSOS2RemoveVar* c, void** slot) {
  const QorSOS2I* s = c->getSet();
  return rebuildSOS(s, s->getVarArray().getImpl(), s->getValArray().getImpl(), '2', slot, nullptr, c->getVar());
}
