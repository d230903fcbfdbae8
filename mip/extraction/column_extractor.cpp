#include "mip/extraction/column_extractor.h"

#include <cmath>

#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/column.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable_array.h"

namespace {
const double kIntLimit = 9007199254740991.0;  // 2^53 - 1
const double kInf = 1e20;

double clampBound(double v) { return v < -kInf ? -kInf : v > kInf ? kInf : v; }
}  // namespace

QorColumnExtractor::QorColumnExtractor(QorEnv env, QorCarray<Factory>* factories, QorCarray<Destroyer>* destroyers)
    : QorExprExtractor(env),
      addonFactories(factories ? factories : &ownFactories),
      addonDestroyers(destroyers ? destroyers : &ownDestroyers) {
  using X = QorColumnExtractor;
  registerExtractExpr(QorNumVarI::GetTypeIndex(), this, &extractThunk<&X::extractNumVar>);
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  ch(QorSetNumVarBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetNumVarBounds>);
  ch(QorSetNumVarArrayBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetNumVarArrayBounds>);
  ch(QorDestroyExtractable::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyDestroy>);
  ch(QorDestroyExtractableArray::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyDestroyArray>);
  ch(QorRemoveFromAllChange::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyRemoveFromAll>);
  ch(QorAddNumColumn::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyAddNumColumn>);
  ch(QorSetNameChange::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetName>);
  for (long i = 0; i < addonFactories->num; ++i) addons.add((*addonFactories)[i](env, this));
}

QorColumnExtractor::~QorColumnExtractor() {
  for (long i = 0; i < addons.num; ++i) (*addonDestroyers)[i](addons[i]);
}

void QorColumnExtractor::addAddon(QorEnv env, Factory factory, Destroyer destroyer) {
  for (long i = 0; i < addonFactories->num; ++i)
    if ((*addonFactories)[i] == factory) return;
  addonFactories->add(factory);
  addonDestroyers->add(destroyer);
  addons.add(factory(env, this));
}

char QorColumnExtractor::getScType(int type, double& ub) {
  if (type == QORBOOL) {
    if (ub > 1) ub = 1;
    return 'N';
  }
  return type == QORINT ? 'N' : 'S';
}

void QorColumnExtractor::setTypeBounds(double& lb, double sc, double& ub, char& code) {
  if (code == 'S' || code == 'N') {
    if (std::isnan(lb) || lb > 0 || sc < 0) {
      lb = std::isnan(lb) ? sc : (lb > sc ? lb : sc);
      code = code == 'S' ? 'C' : 'I';
    } else {
      lb = sc;
    }
  } else if (code == 'B') {
    if (ub > 1) ub = 1;
  }
}

int* QorColumnExtractor::extractNumVar(const QorNumVarI* v) {
  if (v->getDomain() && v->getDomain()->isEnumerated()) return nullptr;
  double lb = v->getLB(), ub = v->getUB();
  int type = v->getType();
  if (type == QORINT) {
    if (ub == kIntLimit) ub = HUGE_VAL;
    if (lb == -kIntLimit) lb = -HUGE_VAL;
  }
  // The solver object queues the column, checks the bounds and keeps its type.
  return solver->makeCol(const_cast<QorNumVarI*>(v), lb, ub, type == QORFLOAT ? 2 : type == QORINT ? 1 : 3,
                         v->getName());
}

long QorColumnExtractor::applySetNumVarBounds(const QorSetNumVarBounds* c, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  if (!cell) return 1;
  solver->setBounds(cell, c->getLB(), c->getUB());
  if (QorNumVarI* x = c->getVar()) manager->updatePWLRays(x->getId(), c->getLB(), c->getUB());
  return 1;
}

long QorColumnExtractor::applySetNumVarArrayBounds(const QorSetNumVarArrayBounds* c, void**) {
  QorArrayI* vars = c->getVars();
  long n = vars ? vars->getSize() : 0;
  if (n == 0) return 1;
  QorNumArray lbs = c->getLBs(), ubs = c->getUBs();
  QorCarray<int*> cells(n);
  QorCarray<double> lower(n), upper(n);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = vars->at<QorExtractableI*>(i);
    int* cell = x ? manager->getExprCell(x->getId()) : nullptr;
    if (!cell) continue;
    cells.add(cell);
    manager->updatePWLRays(x->getId(), lbs[i], ubs[i]);
    lower.add(clampBound(lbs[i]));
    upper.add(clampBound(ubs[i]));
  }
  if (cells.num) solver->setBounds(cells, lower, upper);
  return 1;
}

long QorColumnExtractor::applyDestroy(const QorDestroyExtractable*, void**) { return 1; }
long QorColumnExtractor::applyDestroyArray(const QorDestroyExtractableArray*, void**) { return 1; }

long QorColumnExtractor::applyRemoveFromAll(const QorRemoveFromAllChange* c, void**) {
  QorExtractableArray removed = c->getChangedExtractableArray();
  QorCarray<int*> cells(solver->getVoraxNcols() + 1);
  for (long i = 0; i < removed.getSize(); ++i) {
    QorExtractableI* x = removed[i];
    if (!x || x->getId() < 0) continue;
    long id = x->getId();
    ExtractionRecord* r = manager->exprRecord(id);
    if (!r || r->extractor != this) continue;
    if (x->getTypeIndex() == QorNumVarI::GetTypeIndex()) {
      if (r->data && r->data->result) cells.add(static_cast<int*>(r->data->result));
      manager->unuseExpr(id);
    } else if (--r->useCount <= 0) {
      manager->doRemoveIndex(static_cast<QorNumExprI*>(x));
    }
  }
  solver->removeColumns(cells);
  return 1;
}

long QorColumnExtractor::applySetName(const QorSetNameChange* c, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  if (!cell) return 1;
  QorVoraxColumn(solver, cell).setName(c->getChangedExtractable()->getName());
  return 1;
}

// A range in use as a value has a truth column tied to its old expression by
// objects that cannot take one more term in place.
long QorColumnExtractor::applyAddNumColumn(const QorAddNumColumn* c, void**) {
  for (QorAddExtractable* e = c->getRanges(); e; e = e->getNext()) {
    auto* entry = static_cast<QorAddValueToRange*>(e);
    if (entry->getValue() == 0) continue;
    QorRangeI* range = entry->getRange();
    long id = range ? range->getId() : -1;
    if (id < 0) continue;
    ExtractionRecord* r = manager->exprRecord(id);
    if (r && r->extractor && r->useCount > 0) return 0;
  }
  return 1;
}
