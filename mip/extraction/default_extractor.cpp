#include "mip/extraction/default_extractor.h"

#include "modelling/env/algorithm_profiler.h"
#include "modelling/objects/objective_criteria.h"

#include <vector>

#include "mip/extraction/expr_parser.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/semicont.h"
#include "mip/extraction/column_extractor.h"
#include "modelling/expr/column.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {
const double kInf = 1e20;
const double kMaxFinite = std::numeric_limits<double>::max();

[[noreturn]] void throwNaN() { QorLPExtractorManager::throwNaN(); }
}  // namespace

QorDefaultLPExtractor::QorDefaultLPExtractor(QorEnv env, QorCarray<Factory>* factories,
                                             QorCarray<Destroyer>* destroyers)
    : QorLPExtractor(env),
      addonFactories(factories ? factories : &ownFactories),
      addonDestroyers(destroyers ? destroyers : &ownDestroyers) {
  registerAll();
  for (long i = 0; i < addonFactories->num; ++i) addons.add((*addonFactories)[i](env, this));
}

QorDefaultLPExtractor::~QorDefaultLPExtractor() {
  for (long i = 0; i < addons.num; ++i) (*addonDestroyers)[i](addons[i]);
  delete parser;
}

QorExprParser* QorDefaultLPExtractor::getParser() {
  if (QorExprParser* p = solver->getCurrentBaseExprParser()) return p;
  if (!parser) parser = new QorExprParser(manager);
  return parser;
}

void QorDefaultLPExtractor::registerAll() {
  using X = QorDefaultLPExtractor;
  auto lp = [this](long t, QorLPExtractFn e, QorLPRemoveFn r) { registerLPMethods(t, this, e, r); };
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  lp(QorModelI::GetTypeIndex(), &extractThunk<&X::extractModel>, &removeThunk<&X::removeModel>);
  lp(QorAndI::GetTypeIndex(), &extractThunk<&X::extractAnd>, &removeThunk<&X::removeAnd>);
  lp(QorRangeI::GetTypeIndex(), &extractThunk<&X::extractRange>, &removeThunk<&X::removeRange>);
  lp(QorNumEqI::GetTypeIndex(), &extractThunk<&X::extractNumEq>, &removeThunk<&X::removeNumEq>);
  lp(QorNumLeI::GetTypeIndex(), &extractThunk<&X::extractNumLe>, &removeThunk<&X::removeNumLe>);
  lp(QorNumGeI::GetTypeIndex(), &extractThunk<&X::extractNumGe>, &removeThunk<&X::removeNumGe>);
  lp(QorObjectiveI::GetTypeIndex(), &extractThunk<&X::extractObj>, &removeThunk<&X::removeObj>);
  lp(QorConversionI::GetTypeIndex(), &extractThunk<&X::extractConversion>, &removeThunk<&X::removeConversion>);
  lp(QorNumVarI::GetTypeIndex(), &extractThunk<&X::extractNumVar>, &removeThunk<&X::removeNumVar>);

  ch(QorSetNameChange::GetTypeIndex(), &changeThunk<&X::applySetName>);
  ch(QorSetNameArrayChange::GetTypeIndex(), &changeThunk<&X::applySetNames>);
  ch(QorDestroyExtractable::GetTypeIndex(), &changeThunk<&X::applyDestroy>);
  ch(QorDestroyExtractableArray::GetTypeIndex(), &changeThunk<&X::applyDestroyArray>);
  ch(QorRemoveFromAllChange::GetTypeIndex(), &changeThunk<&X::applyRemoveFromAll>);
  ch(QorAddToModel::GetTypeIndex(), &changeThunk<&X::applyAddToModel>);
  ch(QorAddOneToModel::GetTypeIndex(), &changeThunk<&X::applyAddOneToModel>);
  ch(QorRemoveFromModel::GetTypeIndex(), &changeThunk<&X::applyRemoveFromModel>);
  ch(QorSetObjConst::GetTypeIndex(), &changeThunk<&X::applySetObjConst>);
  ch(QorSetObjCoef::GetTypeIndex(), &changeThunk<&X::applySetObjCoef>);
  ch(QorSetObjCoefs::GetTypeIndex(), &changeThunk<&X::applySetObjCoefs>);
  ch(QorAddValueToObj::GetTypeIndex(), &changeThunk<&X::applyAddValueToObj>);
  ch(QorAddNumColumn::GetTypeIndex(), &changeThunk<&X::applyAddNumColumn>);
  ch(QorSetObjQuadCoef::GetTypeIndex(), &changeThunk<&X::applySetObjQuadCoef>);
  ch(QorSetObjSense::GetTypeIndex(), &changeThunk<&X::applySetObjSense>);
  ch(QorSetObjExpr::GetTypeIndex(), &changeThunk<&X::applySetObjExpr>);
  ch(QorSetNumVarBounds::GetTypeIndex(), &changeThunk<&X::applySetNumVarBounds>);
  ch(QorSetNumVarArrayBounds::GetTypeIndex(), &changeThunk<&X::applySetNumVarArrayBounds>);
  ch(QorSetRangeBounds::GetTypeIndex(), &changeThunk<&X::applySetRangeBounds>);
  ch(QorSetRangeCoef::GetTypeIndex(), &changeThunk<&X::applySetRangeCoef>);
  ch(QorSetRangeCoefs::GetTypeIndex(), &changeThunk<&X::applySetRangeCoefs>);
  registerSpecial();
}

void QorDefaultLPExtractor::addAddon(QorEnv env, Factory factory, Destroyer destroyer) {
  for (long i = 0; i < addonFactories->num; ++i)
    if ((*addonFactories)[i] == factory) return;
  addonFactories->add(factory);
  addonDestroyers->add(destroyer);
  addons.add(factory(env, this));
}

void QorDefaultLPExtractor::clear() {
  solver->setObjName(nullptr);
  solver->setObjective(nullptr);
}

// ---- Shared column procedures ----

int* QorDefaultLPExtractor::takeColumn(const QorNumExprI* e) { return manager->takeColumn(e); }

int* QorDefaultLPExtractor::readColumn(const QorNumExprI* e) const { return manager->getExprCell(e->getId()); }

long QorDefaultLPExtractor::releaseColumn(const QorNumExprI* e) { return manager->releaseColumn(e) ? 1 : 0; }

bool QorDefaultLPExtractor::holdsRow(const QorExtractableI* o, const int* cell) const {
  if (!cell || *cell < 0) return false;
  QorVoraxIndexManager* rows = solver->rowIndexManager;
  return *cell < rows->getSize() && rows->getObject(*cell) == o;
}

bool QorDefaultLPExtractor::holdsQC(const QorExtractableI* o, const int* cell) const {
  if (!cell || *cell < 0) return false;
  QorVoraxIndexManager* qcs = solver->qcIndexManager;
  return *cell < solver->getVoraxNQCs() && *cell < qcs->getSize() && qcs->getObject(*cell) == o;
}

bool QorDefaultLPExtractor::parseLinear(const QorNumLinTermI* e, double factor, LinParse& out) {
  if (e->hasExprs()) return false;
  long first = out.cells.num;
  const QorNumLinExprTermI* t = e->getFirstTerm();
  try {
    for (; t; t = t->_next) {
      if (t->getCoef() == 0) continue;
      int* cell = takeColumn(t->getVar());
      out.coefs.add(factor * t->getCoef());
      out.cells.add(cell);
    }
  } catch (...) {
    for (const QorNumLinExprTermI* u = e->getFirstTerm(); u != t; u = u->_next)
      if (u->getCoef() != 0) releaseColumn(u->getVar());
    out.coefs.num = out.cells.num = first;
    throw;
  }
  out.constant += factor * e->getNumConstant();
  return true;
}

void QorDefaultLPExtractor::unparseLinear(const QorNumLinTermI* e) {
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next)
    if (t->getCoef() != 0) releaseColumn(t->getVar());
}

void QorDefaultLPExtractor::removeDuplicates(LinParse& p) {
  std::unordered_map<const int*, long> at;
  at.reserve(static_cast<size_t>(p.cells.num));
  long n = 0;
  for (long i = 0; i < p.cells.num; ++i) {
    auto [it, fresh] = at.emplace(p.cells[i], n);
    if (fresh) {
      p.cells[n] = p.cells[i];
      p.coefs[n++] = p.coefs[i];
    } else {
      p.duplicates = true;
      p.coefs[it->second] += p.coefs[i];
    }
  }
  p.cells.num = p.coefs.num = n;
}

// ---- Models and groups ----

namespace {

// A profiler's extraction callback around the extraction of one object.
class ProfiledExtraction {
 public:
  ProfiledExtraction(QorAlgorithmProfilerCallbackI* callback, const QorExtractableI* object)
      : _callback(callback), _object(object) {
    if (_callback) _callback->enterExtraction(_object);
  }
  ~ProfiledExtraction() {
    if (_callback) _callback->exitExtraction(_object);
  }

 private:
  QorAlgorithmProfilerCallbackI* _callback;
  const QorExtractableI* _object;
};

}  // namespace

long QorDefaultLPExtractor::extractModel(const QorModelI* m, void**) {
  manager->checkLabelCB();
  QorAlgorithmProfilerCallbackI* profiler = QorAlgorithmProfilerCallbackI::Of(solver);
  QorCarray<QorExtractableI*>& failed = manager->getFailedList();
  if (failed.num) {
    for (QorModelI::Iterator it(m); it.ok(); ++it) {
      QorExtractableI* x = *it;
      manager->setMaxId(x->getId());
      ProfiledExtraction profiled(profiler, x);
      if (++manager->objectRecord(x->getId())->useCount == 1) manager->doExtract(x);
    }
    return 1;
  }
  for (QorModelI::Iterator it(m); it.ok(); ++it) {
    QorExtractableI* x = *it;
    failed.add(x);
    long mark = failed.num;
    manager->setMaxId(x->getId());
    {
      ProfiledExtraction profiled(profiler, x);
      if (++manager->objectRecord(x->getId())->useCount == 1) manager->doExtract(x);
    }
    if (failed.num == mark) {
      --failed.num;
      if (m == solver->getModel() && m->getName()) solver->setName(m->getName());
    }
  }
  if (!failed.num) return 1;
  QorAlgorithm::CannotExtractException ex(solver);
  manager->endAdded();
  // The solver's clear also clears the manager, which takes stacked objects off
  // the failed list: copy the list first. Auxiliary objects are ended by that
  // clear: the object that made them stands for their failure.
  QorCarray<QorExtractableI*> list;
  for (long i = 0; i < failed.num; ++i) list.add(failed[i]);
  failed.num = 0;
  manager->dropAuxiliary(list);
  solver->clear();
  manager->clear();
  for (long i = 0; i < list.num; ++i) ex.add(list[i]);
  throw ex;
}

long QorDefaultLPExtractor::removeModel(const QorModelI* m, void*) {
  bool failedAny = false;
  for (QorModelI::Iterator it(m); it.ok(); ++it) {
    QorExtractableI* x = *it;
    ExtractionRecord* r = manager->objectRecord(x->getId());
    if (!r) continue;
    try {
      if (--r->useCount <= 0) manager->doRemove(x);
    } catch (QorAlgorithm::RemoveFailure& f) {
      f.end();
      failedAny = true;
    }
  }
  if (failedAny) throw QorAlgorithm::RemoveFailure();
  return 1;
}

long QorDefaultLPExtractor::extractAnd(const QorAndI* a, void**) {
  for (const QorExtractableList::Cell* c = a->getList().getFirst(); c; c = c->next) {
    manager->setMaxId(c->elem->getId());
    if (++manager->objectRecord(c->elem->getId())->useCount == 1) manager->doExtract(c->elem);
  }
  return 1;
}

long QorDefaultLPExtractor::removeAnd(const QorAndI* a, void*) {
  for (const QorExtractableList::Cell* c = a->getList().getFirst(); c; c = c->next) {
    ExtractionRecord* r = manager->objectRecord(c->elem->getId());
    if (!r) continue;
    try {
      if (--r->useCount <= 0) manager->doRemove(c->elem);
    } catch (QorAlgorithm::RemoveFailure& f) {
      f.end();
    }
  }
  return 1;
}

long QorDefaultLPExtractor::applyAddToModel(const QorAddToModel* c, void**) {
  manager->checkLabelCB();
  QorExtractableArray a = c->getArray();
  for (long i = 0; i < a.getSize(); ++i) {
    QorExtractableI* x = a[i];
    manager->setMaxId(x->getId());
    if (++manager->objectRecord(x->getId())->useCount == 1) manager->doExtract(x);
  }
  return 1;
}

long QorDefaultLPExtractor::applyAddOneToModel(const QorAddOneToModel* c, void**) {
  manager->checkLabelCB();
  QorExtractableI* x = c->getAdded();
  manager->setMaxId(x->getId());
  if (++manager->objectRecord(x->getId())->useCount == 1) return manager->doExtract(x);
  return 1;
}

long QorDefaultLPExtractor::applyRemoveFromModel(const QorRemoveFromModel* c, void**) {
  manager->checkLabelCB();
  QorExtractableArray a = c->getArray();
  bool failedAny = false;
  for (long i = 0; i < a.getSize(); ++i) {
    ExtractionRecord* r = manager->objectRecord(a[i]->getId());
    if (!r) continue;
    try {
      if (--r->useCount <= 0) manager->doRemove(a[i]);
    } catch (QorAlgorithm::RemoveFailure& f) {
      f.end();
      failedAny = true;
    }
  }
  if (failedAny) throw QorAlgorithm::RemoveFailure();
  return 1;
}

long QorDefaultLPExtractor::applyDestroy(const QorDestroyExtractable*, void**) {
  manager->checkLabelCB();
  return 1;
}

long QorDefaultLPExtractor::applyDestroyArray(const QorDestroyExtractableArray*, void**) {
  manager->checkLabelCB();
  return 1;
}

// ---- Rows ----

int* QorDefaultLPExtractor::makeRow(const QorExtractableI* o, double lb, double ub, const char* name) {
  QorExtractableI* x = const_cast<QorExtractableI*>(o);
  if (int* cell = solver->makeRow(x, lb, ub, name)) return cell;
  manager->getFailedList().add(x);
  return solver->makeRow(x, 0, 0, "failed_dummy");
}

long QorDefaultLPExtractor::extract2Row(int* row, const QorNumLinTermI* e, double factor) {
  if (!row) return 0;
  int r = *row;
  long level = solver->getDataCheck();
  const QorNumLinExprTermI* t = e->getFirstTerm();
  try {
    for (; t; t = t->_next) {
      double v = t->getCoef();
      if ((level == 1 || level == 2) && std::isnan(v)) throwNaN();
      if (v == 0) continue;
      int* col = takeColumn(t->getVar());
      try {
        QorVoraxColumn(solver, col).add(factor * v, r);
      } catch (...) {
        releaseColumn(t->getVar());
        throw;
      }
    }
  } catch (...) {
    for (const QorNumLinExprTermI* u = e->getFirstTerm(); u != t; u = u->_next)
      if (u->getCoef() != 0) releaseColumn(u->getVar());
    solver->removeRow(row);
    return 0;
  }
  return 1;
}

long QorDefaultLPExtractor::extract2Row(int* row, const QorCarray<double>& coefs, const QorCarray<int*>& cells,
                                        double factor) {
  if (!row) return 0;
  long level = solver->getDataCheck();
  for (long i = 0; i < coefs.num; ++i) {
    double v = coefs[i];
    if ((level == 1 || level == 2) && std::isnan(v)) throwNaN();
    if (v == 0) continue;
    try {
      QorVoraxColumn(solver, cells[i]).add(factor * v, *row);
    } catch (QorVorax::Exception&) {
      return 0;
    }
  }
  return 1;
}

long QorDefaultLPExtractor::extractRange(const QorRangeI* range, void** slot) {
  QorNumLinTermI* e = range->getExpr();
  double lb = range->getLB(), ub = range->getUB();
  long level = solver->getDataCheck();
  bool checking = level == 1 || level == 2;
  if (!e) {
    int* row = makeRow(range, lb, ub, range->getName());
    *slot = row;
    return row != nullptr;
  }
  if (!e->hasExprs() && env->isNormalizationOff() && !checking) {
    double c = e->getNumConstant();
    int* row = makeRow(range, lb - c, ub - c, range->getName());
    *slot = row;
    return extract2Row(row, e, 1.0);
  }
  if (e->hasExprs()) return extractQuadRange(range, slot);
  parse.reset();
  if (!parseLinear(e, 1.0, parse)) return 0;
  removeDuplicates(parse);
  if (checking && env->isNormalizationOff() && parse.duplicates) {
    unparseLinear(e);
    return 0;
  }
  if (lb >= -kMaxFinite) lb -= parse.constant;
  if (ub <= kMaxFinite) ub -= parse.constant;
  double factor = 1.0;
  if (lb <= -kInf && ub >= kInf) {
    lb = ub = 0;
    factor = 0;
  }
  // A refused bound or coefficient leaves neither a row nor column uses behind.
  int* row = nullptr;
  try {
    row = makeRow(range, lb, ub, range->getName());
    long ok = extract2Row(row, parse.coefs, parse.cells, factor);
    *slot = row;
    return ok;
  } catch (...) {
    if (row) solver->removeRow(row);
    unparseLinear(e);
    throw;
  }
}

long QorDefaultLPExtractor::removeRange(const QorRangeI* range, void* data) {
  int* cell = static_cast<int*>(data);
  if (holdsRow(range, cell))
    solver->removeRow(cell);
  else if (cell)
    solver->removeQC(cell);
  return removeRangeVars(range);
}

long QorDefaultLPExtractor::removeRangeVars(const QorRangeI* range) {
  QorNumLinTermI* e = range->getExpr();
  if (!e) return 1;
  if (e->hasExprs()) return getParser()->removeQ(e, nullptr);
  return removeExpr(e);
}

long QorDefaultLPExtractor::extractQuadRange(const QorRangeI* range, void** slot) {
  QorNumLinTermI* e = range->getExpr();
  QorExprParser* p = getParser();
  double lb = range->getLB(), ub = range->getUB();
  p->extractQ(e, nullptr);
  p->removeDuplicates();
  if (lb >= -kMaxFinite) lb -= p->constant;
  if (ub <= kMaxFinite) ub -= p->constant;
  if (p->quadCoefs.num == 0) {
    double factor = 1.0;
    if (lb <= -kInf && ub >= kInf) {
      lb = ub = 0;
      factor = 0;
    }
    int* row = makeRow(range, lb, ub, range->getName());
    *slot = row;
    return extract2Row(row, p->linCoefs, p->linCols, factor);
  }
  int sense;
  double rhs;
  if (lb <= -kInf && ub >= kInf) {
    p->scaleLin(0, 0, p->linCoefs.num);
    p->scaleQuad(0, 0, p->quadCoefs.num);
    sense = 'G';
    rhs = 0;
  } else if (ub >= kInf) {
    sense = 'G';
    rhs = lb;
  } else if (lb <= -kInf) {
    sense = 'L';
    rhs = ub;
  } else {
    p->remove(e);  // ranged quadratic constraints are not supported
    return 0;
  }
  *slot = solver->addQC(range, p->linCoefs, p->linCols, p->quadCoefs, p->quadFirst, p->quadSecond, sense, rhs,
                        range->getName());
  return 1;
}

long QorDefaultLPExtractor::removeExpr(const QorNumLinTermI* e) {
  long ok = 1;
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next)
    if (t->getCoef() != 0 && !releaseColumn(t->getVar())) ok = 0;
  for (const QorExprCellI* c = e->getFirstExpr(); c; c = c->_next)
    if (c->_expr->getId() >= 0 && !releaseColumn(c->_expr)) ok = 0;
  return ok;
}

long QorDefaultLPExtractor::extractNumEq(const QorNumEqI* c, void** slot) {
  return extractBinaryNumConstraint(c, 'E', slot);
}
long QorDefaultLPExtractor::extractNumLe(const QorNumLeI* c, void** slot) {
  return extractBinaryNumConstraint(c, 'L', slot);
}
long QorDefaultLPExtractor::extractNumGe(const QorNumGeI* c, void** slot) {
  return extractBinaryNumConstraint(c, 'G', slot);
}
long QorDefaultLPExtractor::removeNumEq(const QorNumEqI* c, void* cell) { return removeBinaryNumConstraint(c, cell); }
long QorDefaultLPExtractor::removeNumLe(const QorNumLeI* c, void* cell) { return removeBinaryNumConstraint(c, cell); }
long QorDefaultLPExtractor::removeNumGe(const QorNumGeI* c, void* cell) { return removeBinaryNumConstraint(c, cell); }

namespace {
// A side of a comparison: a variable, or a linear term when its flag bit is set.
const QorNumLinTermI* sideTerm(const QorBinaryNumConstraintI* c, bool left) {
  long bit = left ? 1 : 2;
  QorNumExprI* side = left ? c->getLeft() : c->getRight();
  if (!(c->getConversionFlags() & bit)) return nullptr;
  return side->toNumLinTermI();
}
const QorNumVarI* sideVar(const QorBinaryNumConstraintI* c, bool left) {
  long bit = left ? 1 : 2;
  if (c->getConversionFlags() & bit) return nullptr;
  return static_cast<const QorNumVarI*>(left ? c->getLeft() : c->getRight());
}
}  // namespace

long QorDefaultLPExtractor::extractBinaryNumConstraint(const QorBinaryNumConstraintI* c, int sense, void** slot) {
  const QorNumLinTermI* lt = sideTerm(c, true);
  const QorNumLinTermI* rt = sideTerm(c, false);
  const QorNumVarI* lv = sideVar(c, true);
  const QorNumVarI* rv = sideVar(c, false);
  double lb = sense == 'E' ? 0 : sense == 'L' ? -kInf : 0;
  double ub = sense == 'E' ? 0 : sense == 'L' ? 0 : kInf;
  if ((lt && lt->hasExprs()) || (rt && rt->hasExprs())) {
    QorExprParser* p = getParser();
    p->extractQ(lt, rt);
    if (lv) {
      p->linCols.add(takeColumn(lv));
      p->linCoefs.add(1.0);
    }
    if (rv) {
      p->linCols.add(takeColumn(rv));
      p->linCoefs.add(-1.0);
    }
    double k = p->constant;
    if (p->quadCoefs.num == 0) {
      int* row = makeRow(c, lb > -kInf ? lb - k : lb, ub < kInf ? ub - k : ub, c->getName());
      p->removeDuplicates();
      *slot = row;
      return extract2Row(row, p->linCoefs, p->linCols, 1.0);
    }
    try {
      *slot = solver->addQC(c, p->linCoefs, p->linCols, p->quadCoefs, p->quadFirst, p->quadSecond, sense, -k,
                            c->getName());
    } catch (QorException&) {
      p->removeQ(lt, rt);
      if (lv) releaseColumn(lv);
      if (rv) releaseColumn(rv);
      return 0;
    }
    return 1;
  }
  parse.reset();
  if (lt) parseLinear(lt, 1.0, parse);
  if (rt) parseLinear(rt, -1.0, parse);
  if (lv) {
    parse.cells.add(takeColumn(lv));
    parse.coefs.add(1.0);
  }
  if (rv) {
    parse.cells.add(takeColumn(rv));
    parse.coefs.add(-1.0);
  }
  double k = parse.constant;
  int* row = nullptr;
  try {
    row = makeRow(c, lb > -kInf ? lb - k : lb, ub < kInf ? ub - k : ub, c->getName());
    removeDuplicates(parse);
    long ok = extract2Row(row, parse.coefs, parse.cells, 1.0);
    *slot = row;
    return ok;
  } catch (...) {
    if (row) solver->removeRow(row);
    removeBinaryNumConstraintVars(c);
    throw;
  }
}

long QorDefaultLPExtractor::removeBinaryNumConstraint(const QorBinaryNumConstraintI* c, void* data) {
  int* cell = static_cast<int*>(data);
  if (holdsRow(c, cell))
    solver->removeRow(cell);
  else if (cell)
    solver->removeQC(cell);
  return removeBinaryNumConstraintVars(c);
}

long QorDefaultLPExtractor::removeBinaryNumConstraintVars(const QorBinaryNumConstraintI* c) {
  long ok = 1;
  const QorNumLinTermI* lt = sideTerm(c, true);
  const QorNumLinTermI* rt = sideTerm(c, false);
  if ((lt && lt->hasExprs()) || (rt && rt->hasExprs())) {
    for (bool left : {true, false})
      if (const QorNumVarI* v = sideVar(c, left))
        if (!releaseColumn(v)) ok = 0;
    if (!getParser()->removeQ(lt, rt)) ok = 0;
    return ok;
  }
  for (bool left : {true, false}) {
    if (const QorNumVarI* v = sideVar(c, left)) {
      if (!releaseColumn(v)) ok = 0;
    } else if (const QorNumLinTermI* t = sideTerm(c, left)) {
      if (!removeExpr(t)) ok = 0;
    }
  }
  return ok;
}

long QorDefaultLPExtractor::applyRemoveFromAll(const QorRemoveFromAllChange* c, void**) {
  manager->checkLabelCB();
  QorExtractableArray a = c->getChangedExtractableArray();
  QorCarray<int*> batch;
  for (long i = 0; i < a.getSize(); ++i) {
    QorExtractableI* o = a[i];
    long k = o ? o->getId() : -1;
    ExtractionRecord* r = k >= 0 ? manager->objectRecord(k) : nullptr;
    if (!r || r->extractor != this) continue;
    int* cell = r->data ? static_cast<int*>(r->data->result) : nullptr;
    long t = o->getTypeIndex();
    if (t == QorNumVarI::GetTypeIndex()) {
      manager->unuse(k);
      continue;
    }
    if (cell && *cell >= 0 && holdsRow(o, cell)) {
      bool known = true;
      if (t == QorRangeI::GetTypeIndex())
        removeRangeVars(static_cast<QorRangeI*>(o));
      else if (t == QorNumEqI::GetTypeIndex() || t == QorNumGeI::GetTypeIndex() || t == QorNumLeI::GetTypeIndex())
        removeBinaryNumConstraintVars(static_cast<QorBinaryNumConstraintI*>(o));
      else
        known = false;
      if (known) {
        batch.add(cell);
        manager->unuse(k);
        continue;
      }
    }
    if (--r->useCount <= 0) manager->doRemove(o);
  }
  if (batch.num) solver->removeRows(batch);
  return 1;
}

// ---- Objective ----

long QorDefaultLPExtractor::extractObj(const QorObjectiveI* o, void**) {
  if (solver->getObjective()) throw QorVoraxMultipleObjException(solver->getObjective());
  if (!doextractObj(o)) return 0;
  solver->setObjective(const_cast<QorObjectiveI*>(o));
  solver->setObjName(o->getName());
  return 1;
}

// Several criteria: each linear criterion becomes one objective of the
// library, the first of a static lexicographic order with the highest
// priority; weights and tolerances as given, else the library's own.
long QorDefaultLPExtractor::extractMultiCritObj(const QorObjectiveI* o) {
  QorMultiCriterionExprI* m = o->getMultiCriterionExpr();
  const long n = m->getNumCriteria();
  QorCarray<double> none;
  QorCarray<int*> noCells;
  solver->setObj(o->getSense() == 1 ? 1 : -1, none, noCells, 0.0);
  solver->clearQ();
  solver->setNumObjs(n);
  QorNumArray weights = m->getWeights(), absTols = m->getAbsTols(), relTols = m->getRelTols();
  QorIntArray prios = m->getPriorities();
  const double unset = std::numeric_limits<double>::quiet_NaN();
  for (long k = 0; k < n; ++k) {
    QorNumLinTermI* lin = m->getCriterion(k)->toNumLinTermI();
    lin->incrExprUsed();
    lin->normalize();
    // A criterion over decision expressions goes through the expression
    // parser; it must come out linear.
    QorCarray<double>* coefs = &parse.coefs;
    QorCarray<int*>* cells = &parse.cells;
    double constant = 0;
    bool linear;
    if (!lin->hasExprs()) {
      parse.reset();
      linear = parseLinear(lin, 1.0, parse);
      if (linear) removeDuplicates(parse);
      constant = parse.constant;
    } else {
      QorExprParser* p = getParser();
      linear = p->extractQ(lin, nullptr);
      if (linear) {
        p->removeDuplicates();
        linear = p->sortQ() <= 0;
      }
      coefs = &p->linCoefs;
      cells = &p->linCols;
      constant = p->constant;
    }
    QorReleaseExpr(solver->getEnv(), lin);
    if (!linear) return 0;
    double weight = weights.getImpl() && k < weights.getSize() ? weights[k] : unset;
    int priority = prios.getImpl() && k < prios.getSize() ? (int)prios[k] : (int)(n - k);
    double absTol = absTols.getImpl() && k < absTols.getSize() ? absTols[k] : unset;
    double relTol = relTols.getImpl() && k < relTols.getSize() ? relTols[k] : unset;
    solver->setMultiObj(k, *coefs, *cells, constant, weight, priority, absTol, relTol);
  }
  return 1;
}

long QorDefaultLPExtractor::doextractObj(const QorObjectiveI* o) {
  if (o->isMultiCrit()) return extractMultiCritObj(o);
  QorNumLinTermI* e = o->getExpr();
  if (!e) {
    QorCarray<double> none;
    QorCarray<int*> noCells;
    solver->setObj(o->getSense() == 1 ? 1 : -1, none, noCells, 0.0);
    solver->clearQ();
    return 1;
  }
  const_cast<QorObjectiveI*>(o)->normalize();
  if (e->hasExprs()) return extractQuadObj(o, e);
  parse.reset();
  if (!parseLinear(e, 1.0, parse)) return 0;
  removeDuplicates(parse);
  solver->setObj(o->getSense() == 1 ? 1 : -1, parse.coefs, parse.cells, parse.constant);
  solver->clearQ();
  return 1;
}

long QorDefaultLPExtractor::removeObj(const QorObjectiveI* o, void*) { return doremoveObj(o, o->getExpr()); }

long QorDefaultLPExtractor::doremoveObj(const QorObjectiveI*, const QorNumLinTermI* expr) {
  QorCarray<double> none;
  QorCarray<int*> noCells;
  // Only a problem with several criteria goes back to one (the library may lack the call).
  if (solver->isMultiObj()) solver->setNumObjs(1);
  solver->setObj(1, none, noCells, 0.0);
  solver->setObjName(nullptr);
  solver->setObjective(nullptr);
  solver->clearQ();
  if (expr) {
    if (expr->hasExprs()) return getParser()->removeQ(expr, nullptr);
    unparseLinear(expr);
  }
  return 1;
}

long QorDefaultLPExtractor::extractQuadObj(const QorObjectiveI* o, const QorNumLinTermI* e) {
  QorExprParser* p = getParser();
  p->extractQ(e, nullptr);
  p->removeDuplicates();
  solver->setObj(o->getSense() == 1 ? 1 : -1, p->linCoefs, p->linCols, p->constant);
  long q = p->sortQ();
  if (q <= 0) {
    solver->clearQ();
    return 1;
  }
  int n = solver->getVoraxNcols();
  std::vector<long long> beg(static_cast<size_t>(n) + 1);
  std::vector<int> cnt(static_cast<size_t>(n) + 1), ind(static_cast<size_t>(q));
  std::vector<double> val(static_cast<size_t>(q));
  p->getQ(n, beg.data(), cnt.data(), ind.data(), val.data());
  try {
    solver->copyQ(beg.data(), cnt.data(), ind.data(), val.data());
  } catch (QorException&) {
    return 0;
  }
  return 1;
}

long QorDefaultLPExtractor::applySetObjSense(const QorSetObjSense* c, void**) {
  manager->checkLabelCB();
  solver->setObjSense(c->getSense() == 1 ? 1 : -1);
  return 1;
}

long QorDefaultLPExtractor::applySetObjConst(const QorSetObjConst* c, void**) {
  manager->checkLabelCB();
  solver->setObjOffset(c->getValue());
  return 1;
}

long QorDefaultLPExtractor::applySetObjCoef(const QorSetObjCoef* c, void**) {
  manager->checkLabelCB();
  double v = c->getCoef(), w = c->getOldCoef();
  const QorNumVarI* x = c->getVar();
  if (v == 0 && w == 0) return 1;
  if (v == 0) {
    if (int* cell = readColumn(x)) {
      solver->setObjCoef(0.0, cell);
      releaseColumn(x);
    }
    return 1;
  }
  int* cell = w == 0 ? takeColumn(x) : readColumn(x);
  if (solver->getDataCheck() != 0 && std::isnan(v)) throwNaN();
  if (cell) solver->setObjCoef(v, cell);
  return 1;
}

long QorDefaultLPExtractor::applyAddValueToObj(const QorAddValueToObj* c, void**) {
  manager->checkLabelCB();
  double v = c->getValue();
  if (v == 0) return 1;
  int* cell = takeColumn(static_cast<const QorNumVarI*>(c->getObj()));
  if (solver->getDataCheck() != 0 && std::isnan(v)) throwNaN();
  if (cell) solver->setObjCoef(v, cell);
  return 1;
}

// A new variable with its entries: objective entries go their own way; each
// row entry of a range this extractor holds becomes a nonzero of its row and
// one more use of the variable's column.
long QorDefaultLPExtractor::applyAddNumColumn(const QorAddNumColumn* c, void**) {
  manager->checkLabelCB();
  for (QorAddExtractable* e = c->getVars(); e; e = e->getNext()) {
    if (QorExtractableI* target = e->what())
      solver->apply(*e, target);
    else
      solver->apply(*e);
  }
  auto* var = static_cast<const QorNumVarI*>(c->getObj());
  if (!var) return 1;
  for (QorAddExtractable* e = c->getRanges(); e; e = e->getNext()) {
    auto* entry = static_cast<QorAddValueToRange*>(e);
    double v = entry->getValue();
    QorRangeI* range = entry->getRange();
    if (v == 0 || range->getId() < 0) continue;
    ExtractionRecord* r = manager->objectRecord(range->getId());
    if (!r || r->extractor != this || r->useCount <= 0 || !r->data) continue;
    if (std::isnan(v)) throwNaN();
    int* row = static_cast<int*>(r->data->result);
    int* col = takeColumn(var);
    if (row && col) solver->setCoef(v, row, col);
  }
  solver->syncUse(var->getId());
  return 1;
}

long QorDefaultLPExtractor::applySetObjCoefs(const QorSetObjCoefs* c, void**) {
  manager->checkLabelCB();
  QorArrayI* vars = c->getVars();
  QorArrayI* news = c->getCoefs();
  QorArrayI* olds = c->getOldCoefs();
  long n = vars ? vars->getSize() : 0;
  QorNumArray values(QorEnv(env), 0);
  QorCarray<int*> cells;
  std::vector<const QorNumVarI*> released;
  for (long i = 0; i < n; ++i) {
    const QorNumVarI* x = vars->at<QorNumVarI*>(i);
    double v = news->at<double>(i), w = olds ? olds->at<double>(i) : 0.0;
    int* cell = nullptr;
    if (w != 0) {
      cell = readColumn(x);
      if (v == 0) released.push_back(x);
    } else if (v != 0) {
      cell = takeColumn(x);
    }
    if (!cell) continue;
    values.add(v);
    cells.add(cell);
  }
  try {
    if (cells.num) solver->setObjCoefs(values, cells);
  } catch (...) {
    values.end();
    throw;
  }
  values.end();
  for (const QorNumVarI* x : released) releaseColumn(x);
  return 1;
}

long QorDefaultLPExtractor::applySetObjQuadCoef(const QorSetObjQuadCoef* c, void**) {
  manager->checkLabelCB();
  double v = c->getCoef(), w = c->getOldCoef();
  const QorNumVarI* x = c->getVar1();
  const QorNumVarI* y = c->getVar2();
  if (v == 0 && w == 0) return 1;
  if (w == 0) {
    int* cx = takeColumn(x);
    int* cy = takeColumn(y);
    solver->setObjQuadCoef(v, cx, cy);
    return 1;
  }
  int* cx = readColumn(x);
  int* cy = readColumn(y);
  if (!cx || !cy) return 0;
  solver->setObjQuadCoef(v, cx, cy);
  if (v == 0) {
    releaseColumn(x);
    releaseColumn(y);
  }
  return 1;
}

long QorDefaultLPExtractor::applySetObjExpr(const QorSetObjExpr* c, void**) {
  manager->checkLabelCB();
  const QorObjectiveI* o = static_cast<const QorObjectiveI*>(c->getChangedExtractable());
  if (!doremoveObj(o, c->getOldExpr())) return 0;
  if (!doextractObj(o)) return 0;
  solver->setObjective(const_cast<QorObjectiveI*>(o));
  solver->setObjName(o->getName());
  return 1;
}

// ---- Variables and names ----

long QorDefaultLPExtractor::extractNumVar(const QorNumVarI* v, void**) { return takeColumn(v) != nullptr; }

long QorDefaultLPExtractor::removeNumVar(const QorNumVarI* v, void*) {
  if (v->getId() < 0) return 1;
  return releaseColumn(v);
}

long QorDefaultLPExtractor::applySetName(const QorSetNameChange* c, void** slot) {
  const QorExtractableI* o = c->getChangedExtractable();
  const char* name = o->getName();
  if (o == solver->getModel() && name) {
    solver->setName(name);
    return 1;
  }
  if (o == solver->getObjective()) {
    solver->setObjName(name);
    return 1;
  }
  int* cell = slot ? static_cast<int*>(*slot) : nullptr;
  if (!cell) return 1;
  if (holdsRow(o, cell)) {
    QorVoraxRow(solver, cell).setName(name);
    return 1;
  }
  if (holdsQC(o, cell)) {
    solver->setQCName(cell, name);
    return 1;
  }
  QorVoraxIndexManager* sets = solver->sosIndexManager;
  if (*cell >= 0 && *cell < solver->getNSOS() && *cell < sets->getSize() && sets->getObject(*cell) == o) {
    solver->setSOSName(cell, name);
    return 1;
  }
  return 0;
}

long QorDefaultLPExtractor::applySetNames(const QorSetNameArrayChange* c, void**) {
  QorExtractableArray a = c->getChangedExtractableArray();
  long result = 1;
  for (long i = 0; i < a.getSize(); ++i) {
    QorSetNameChange one(a[i]);
    try {
      if (!manager->apply(one, a[i])) result = 0;
    } catch (QorException&) {
      result = 0;
    }
  }
  return result;
}

long QorDefaultLPExtractor::applySetNumVarBounds(const QorSetNumVarBounds*, void**) {
  manager->checkLabelCB();
  return 1;
}

long QorDefaultLPExtractor::applySetNumVarArrayBounds(const QorSetNumVarArrayBounds*, void**) {
  manager->checkLabelCB();
  return 1;
}

// ---- Type conversions ----

namespace {
const double kIntLimit = 9007199254740991.0;  // 2^53 - 1

char conversionCode(int type) { return type == QORBOOL ? 'B' : type == QORINT ? 'I' : 'C'; }

void clampIntBounds(double& lb, double& ub) {
  if (lb <= -kIntLimit) lb = -kInf;
  if (ub >= kIntLimit) ub = kInf;
}
}  // namespace

long QorDefaultLPExtractor::extractConversion(const QorConversionI* c, void**) {
  QorNumVarArray vars = c->getVars();
  long n = vars.getSize();
  if (n <= 0) return 1;
  char t = conversionCode(c->getConversionType());
  QorCarray<int*> cells;
  QorCarray<double> lbs, ubs;
  QorCarray<char> codes;
  QorExtractableArray converted;
  const QorCarray<char>& ctype = solver->getCtype();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = static_cast<QorNumVarI*>(vars[i]);
    int* cell = takeColumn(v);
    double lb = v->getLB(), ub = v->getUB();
    QorCarray<int*> one;
    one.add(cell);
    QorCarray<char> conv;
    solver->getConvType(conv, one);
    if (conv.num && conv[0] != 0) {
      if (!converted.getImpl()) converted = QorExtractableArray(QorEnv(env), 0);
      converted.add(QorExtractable(v));
      continue;
    }
    char code = *cell < ctype.num ? ctype[*cell] : 'C';
    if (code == t) continue;
    if (t == 'I' || t == 'B' || code == 'I' || code == 'N') clampIntBounds(lb, ub);
    cells.add(cell);
    lbs.add(lb);
    ubs.add(ub);
    codes.add(t);
  }
  if (converted.getSize()) throw QorVoraxMultipleConversionException(c, converted);
  if (cells.num) {
    solver->setBounds(cells, lbs, ubs);
    solver->setType(cells, codes);
    solver->setConvType(cells, codes);
  }
  return 1;
}

long QorDefaultLPExtractor::removeConversion(const QorConversionI* c, void*) {
  QorNumVarArray vars = c->getVars();
  char t = conversionCode(c->getConversionType());
  QorCarray<int*> cells;
  QorCarray<double> lbs, ubs;
  QorCarray<char> codes, zeros;
  for (long i = 0; i < vars.getSize(); ++i) {
    QorNumVarI* v = static_cast<QorNumVarI*>(vars[i]);
    releaseColumn(v);
    int* cell = readColumn(v);
    if (!cell) continue;
    double lb = v->getLB(), ub = v->getUB();
    int type = v->getType();
    char code = type == QORINT ? 'I' : type == QORBOOL ? 'B' : 'C';
    if (v->getTypeIndex() == QorSemiContVarI::GetTypeIndex()) {
      code = QorColumnExtractor::getScType(type, ub);
      QorColumnExtractor::setTypeBounds(lb, static_cast<QorSemiContVarI*>(v)->getSemiContinuousLb(), ub, code);
    }
    if (type == QORINT || t == 'I' || t == 'B') clampIntBounds(lb, ub);
    cells.add(cell);
    lbs.add(lb);
    ubs.add(ub);
    codes.add(code);
    zeros.add(0);
  }
  if (cells.num) {
    solver->setBounds(cells, lbs, ubs);
    solver->setType(cells, codes);
    solver->setConvType(cells, zeros);
  }
  return 1;
}

// ---- Row changes ----

namespace {
bool isFree(double lb, double ub) { return lb <= -kInf && ub >= kInf; }
}  // namespace

long QorDefaultLPExtractor::applySetRangeBounds(const QorSetRangeBounds* c, void** slot) {
  manager->checkLabelCB();
  const QorRangeI* r = c->getRange();
  int* cell = slot ? static_cast<int*>(*slot) : nullptr;
  if (!holdsRow(r, cell)) return 0;
  // A row that becomes free or stops being free changes form: the manager re-extracts it.
  if (isFree(c->getLB(), c->getUB()) || isFree(c->getOldLB(), c->getOldUB())) return 0;
  double k = r->getExpr() ? r->getExpr()->getNumConstant() : 0;
  return solver->setRange(cell, c->getLB() - k, c->getUB() - k);
}

long QorDefaultLPExtractor::applySetRangeCoef(const QorSetRangeCoef* c, void** slot) {
  manager->checkLabelCB();
  int* cell = slot ? static_cast<int*>(*slot) : nullptr;
  if (!holdsRow(c->getChangedExtractable(), cell)) return 0;
  double v = c->getCoef(), w = c->getOldCoef();
  const QorNumVarI* x = c->getVar();
  if (v != 0) {
    int* col = w == 0 ? takeColumn(x) : readColumn(x);
    if (!col) return 0;
    solver->setCoef(v, cell, col);
  } else if (w != 0) {
    int* col = readColumn(x);
    if (!col) return 0;
    solver->setCoef(0, cell, col);
    releaseColumn(x);
  }
  return 1;
}

long QorDefaultLPExtractor::applySetRangeCoefs(const QorSetRangeCoefs* c, void** slot) {
  manager->checkLabelCB();
  int* cell = slot ? static_cast<int*>(*slot) : nullptr;
  if (!holdsRow(c->getChangedExtractable(), cell)) return 0;
  QorArrayI* vars = c->getVars();
  QorNumArray coefs(c->getCoefs()), olds(c->getOldCoefs());
  long n = vars ? vars->getSize() : 0;
  QorCarray<int*> cols(n > 0 ? n : 1);
  QorNumArray values(QorEnv(env), 0);
  std::vector<const QorNumVarI*> dropped;
  for (long i = 0; i < n; ++i) {
    const QorNumVarI* x = vars->at<QorNumVarI*>(i);
    double v = coefs[i], w = olds[i];
    if (v == 0 && w == 0) continue;
    int* col = (v != 0 && w == 0) ? takeColumn(x) : readColumn(x);
    if (!col) {
      values.end();
      return 0;
    }
    cols.add(col);
    values.add(v);
    if (v == 0) dropped.push_back(x);
  }
  if (cols.num) solver->setRowCoefs(cell, values, cols);
  values.end();
  for (const QorNumVarI* x : dropped) releaseColumn(x);
  return 1;
}
