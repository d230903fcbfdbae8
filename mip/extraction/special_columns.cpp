#include "mip/extraction/special_columns.h"

#include <cmath>

#include "mip/extraction/column_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/change.h"

QorSpecialColumnExtractor::QorSpecialColumnExtractor(QorEnv env) : QorExprExtractor(env) {
  using X = QorSpecialColumnExtractor;
  registerExtractExpr(QorSemiContVarI::GetTypeIndex(), this, &extractThunk<&X::extractSemiContVar>);
  registerExtractExpr(QorConstraintIndVarI::GetTypeIndex(), this, &extractThunk<&X::extractIndVar>);
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  ch(QorSetNumVarBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetNumVarBounds>);
  ch(QorSetSemiContBound::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetScBound>);
  ch(QorSetNumVarArrayBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetNumVarArrayBounds>);
  ch(QorRemoveFromAllChange::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyRemoveFromAll>);
  ch(QorSetNameChange::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetName>);
  ch(QorDestroyExtractable::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applyDestroy>);
}

QorSpecialColumnExtractor::~QorSpecialColumnExtractor() {}

QorSpecialColumnExtractor* QorSpecialColumnExtractor::install(QorLPExtractorManager* m) {
  for (QorExprExtractor* x = m->getExprExtractors(); x; x = static_cast<QorExprExtractor*>(x->next))
    if (auto* s = dynamic_cast<QorSpecialColumnExtractor*>(x)) return s;
  auto* s = new QorSpecialColumnExtractor(QorEnv(m->getEnv()));
  m->addExtractor(s);
  return s;
}

void QorSpecialColumnExtractor::scTypeBounds(const QorSemiContVarI* v, const int* cell, double& lb, double sc,
                                             double& ub, char& code) const {
  code = 0;
  if (cell) {
    QorCarray<int*> cells;
    cells.add(const_cast<int*>(cell));
    QorCarray<char> conv;
    solver->getConvType(conv, cells);
    if (conv.num) code = conv[0];
  }
  if (!code) code = QorColumnExtractor::getScType(v->getType(), ub);
  QorColumnExtractor::setTypeBounds(lb, sc, ub, code);
}

int* QorSpecialColumnExtractor::extractSemiContVar(const QorSemiContVarI* v) {
  if (v->isEnumerated()) return nullptr;
  double lb = v->getLB(), ub = v->getUB();
  char code = 0;
  scTypeBounds(v, nullptr, lb, v->getSemiContinuousLb(), ub, code);
  // The column is made continuous or integer, then given its own code.
  int kind = (code == 'C' || code == 'S') ? 2 : 1;
  int* cell = solver->makeCol(const_cast<QorSemiContVarI*>(v), lb, ub, kind, v->getName());
  if (code == 'S' || code == 'N') solver->setType(cell, static_cast<QorVoraxI::Type>(code));
  return cell;
}

int* QorSpecialColumnExtractor::extractIndVar(const QorConstraintIndVarI* v) {
  const QorConstraintI* c = v->getConstraint();
  if (!c) return nullptr;
  long k = c->getId();
  if (k >= manager->getExprTableSize()) manager->setMaxId(k);
  ExtractionRecord* r = manager->exprRecord(k);
  if (r && r->data && r->data->result) {
    ++r->useCount;
    return static_cast<int*>(r->data->result);
  }
  return manager->doMakeIndex(c);
}

long QorSpecialColumnExtractor::applySetNumVarBounds(const QorSetNumVarBounds* c, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  if (!cell) return 1;
  QorNumVarI* x = c->getVar();
  double lb = c->getLB(), ub = c->getUB();
  if (x && x->getTypeIndex() == QorSemiContVarI::GetTypeIndex()) {
    auto* v = static_cast<QorSemiContVarI*>(x);
    char code = 0;
    scTypeBounds(v, cell, lb, v->getSemiContinuousLb(), ub, code);
    solver->setType(cell, static_cast<QorVoraxI::Type>(code));
  }
  solver->setBounds(cell, lb, ub);
  return 1;
}

long QorSpecialColumnExtractor::applySetScBound(const QorSetSemiContBound* c, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  if (!cell) return 1;
  QorSemiContVarI* v = c->getVar();
  double lb = v->getLB(), ub = v->getUB();
  char code = 0;
  scTypeBounds(v, cell, lb, c->getNewBound(), ub, code);
  solver->setType(cell, static_cast<QorVoraxI::Type>(code));
  solver->setBounds(cell, lb, ub);
  return 1;
}

long QorSpecialColumnExtractor::applySetNumVarArrayBounds(const QorSetNumVarArrayBounds* c, void**) {
  QorArrayI* vars = c->getVars();
  long n = vars ? vars->getSize() : 0;
  if (n == 0) return 1;
  QorNumArray lbs = c->getLBs(), ubs = c->getUBs();
  QorCarray<int*> cells;
  QorCarray<double> lower, upper;
  QorCarray<char> codes;
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = vars->at<QorExtractableI*>(i);
    if (!x || x->getId() < 0 || x->getTypeIndex() != QorSemiContVarI::GetTypeIndex()) continue;
    ExtractionRecord* r = manager->exprRecord(x->getId());
    if (!r || r->extractor != this || !r->data || !r->data->result) continue;
    int* cell = static_cast<int*>(r->data->result);
    auto* v = static_cast<QorSemiContVarI*>(x);
    double lb = lbs[i] < -1e20 ? -1e20 : lbs[i], ub = ubs[i] > 1e20 ? 1e20 : ubs[i];
    char code = 0;
    scTypeBounds(v, cell, lb, v->getSemiContinuousLb(), ub, code);
    cells.add(cell);
    lower.add(lb);
    upper.add(ub);
    codes.add(code);
  }
  if (cells.num) {
    solver->setBounds(cells, lower, upper);
    solver->setType(cells, codes);
  }
  return 1;
}

long QorSpecialColumnExtractor::applyRemoveFromAll(const QorRemoveFromAllChange* c, void**) {
  QorExtractableArray removed = c->getChangedExtractableArray();
  QorCarray<int*> cells;
  for (long i = 0; i < removed.getSize(); ++i) {
    QorExtractableI* x = removed[i];
    if (!x || x->getId() < 0) continue;
    long id = x->getId();
    ExtractionRecord* r = manager->exprRecord(id);
    if (!r || r->extractor != this) continue;
    if (x->getTypeIndex() == QorSemiContVarI::GetTypeIndex()) {
      if (r->data && r->data->result) cells.add(static_cast<int*>(r->data->result));
      manager->unuseExpr(id);
    } else if (--r->useCount <= 0) {
      manager->doRemoveIndex(static_cast<QorNumExprI*>(x));
    }
  }
  if (cells.num) solver->removeColumns(cells);
  return 1;
}

long QorSpecialColumnExtractor::applySetName(const QorSetNameChange* c, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  if (!cell) return 1;
  const QorExtractableI* x = c->getChangedExtractable();
  QorVoraxIndexManager* cols = solver->colIndexManager;
  // An indicator variable shares its constraint's column: the name stays the constraint's.
  if (*cell >= 0 && *cell < cols->getSize() && cols->getObject(*cell) == x) QorVoraxColumn(solver, cell).setName(x->getName());
  return 1;
}

long QorSpecialColumnExtractor::applyDestroy(const QorDestroyExtractable*, void**) { return 1; }
