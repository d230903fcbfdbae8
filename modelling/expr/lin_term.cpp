#include "modelling/expr/lin_term.h"
#include "modelling/expr/compound.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorNumQuadExprI)
QOR_CP_HOOKS_IMPL(QorIntQuadExprI)
QOR_CP_HOOKS_IMPL(QorNumLinTermI)
QOR_CP_HOOKS_IMPL(QorIntLinTermI)
QOR_CHANGE_HOOK_IMPL(QorNumLinTermAddVar)
QOR_CHANGE_HOOK_IMPL(QorNumLinTermRemoveVar)
QOR_CHANGE_HOOK_IMPL(QorIntLinTermRemoveVar)
QOR_CHANGE_HOOK_IMPL(QorNumQuadExprAddTerm)
QOR_CHANGE_HOOK_IMPL(QorNumQuadExprRemoveTerm)
QOR_CHANGE_HOOK_IMPL(QorNumQuadExprChangeTerm)

// --- term cells -----------------------------------------------------------------------

static_assert(sizeof(QorNumLinExprTermI) == 24, "linear term cells are 24 bytes");
static_assert(sizeof(QorNumQuadExprTermI) == 32, "quadratic term cells are 32 bytes");

QorNumLinExprTermI* QorNewTerm(QorEnvI* env, QorNumVarI* var, double coef) { return env->newTerm(var, coef); }

QorNumQuadExprTermI* QorNewTerm(QorEnvI* env, QorNumVarI* a, QorNumVarI* b, double coef) {
  return env->newTerm(a, b, coef);
}

void QorRecycleTerm(QorEnvI* env, QorNumLinExprTermI* cell) { env->recycleTerm(cell); }

void QorRecycleTerm(QorEnvI* env, QorNumQuadExprTermI* cell) { env->recycleTerm(cell); }

int _CompareQuadsByIds(const void* a, const void* b) {
  const QorNumQuadExprTermI* x = *static_cast<QorNumQuadExprTermI* const*>(a);
  const QorNumQuadExprTermI* y = *static_cast<QorNumQuadExprTermI* const*>(b);
  long x1 = x->_var1->getId(), y1 = y->_var1->getId();
  if (x1 != y1) return x1 < y1 ? 1 : -1;
  long x2 = x->_var2->getId(), y2 = y->_var2->getId();
  if (x2 != y2) return x2 < y2 ? 1 : -1;
  return 0;
}

QorNumQuadExprTermI* prod(QorNumLinExprTermI* cell, QorNumVarI* y) {
  QorNumQuadExprTermI* q = QorNewTerm(y->getEnv(), y, cell->_var, cell->_coef);
  QorRecycleTerm(cell->_var->getEnv(), cell);
  return q;
}

// --- integer checks --------------------------------------------------------------------

bool QorNumIsInteger(double x) {
  if (!(x <= std::numeric_limits<double>::max() && x >= -std::numeric_limits<double>::max())) return false;
  if (x > 9007199254740991.0 || x < -9007199254740991.0) return false;
  if (x == 0) return true;
  return x > 0 ? x == std::floor(x) : x == std::ceil(x);
}

static long checkedResult(double r, const char* msg) {
  if (r > 9007199254740991.0 || r < -9007199254740991.0 || r != r) throw QorIntExpr::QorOverflowOccurred(msg);
  return (long)r;
}

long QorSumOverflow(double a, double b) { return checkedResult(a + b, "overflow occurred in addition"); }
long QorTimesOverflow(double a, double b) { return checkedResult(a * b, "overflow occurred in multiplication"); }
long QorSubOverflow(double a, double b) { return checkedResult(a - b, "overflow occurred in substraction"); }
long QorDivOverflow(double a, double b) { return checkedResult(a / b, "overflow occurred in division"); }

// --- quadratic list ---------------------------------------------------------------------

long QorQuadExprI::getSize() const {
  long n = 0;
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) ++n;
  return n;
}

void QorQuadExprI::normalize(QorEnvI* env) {
  if (!_first) return;
  long n = getSize();
  QorNumQuadExprTermI* small[64];
  QorNumQuadExprTermI** cells = n <= 64 ? small : static_cast<QorNumQuadExprTermI**>(std::malloc(n * sizeof(void*)));
  if (!cells) return;
  long i = 0;
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) cells[i++] = t;
  std::qsort(cells, n, sizeof(void*), _CompareQuadsByIds);
  QorNumQuadExprTermI* head = nullptr;
  QorNumQuadExprTermI* tail = nullptr;
  for (i = 0; i < n;) {
    QorNumQuadExprTermI* g = cells[i];
    double sum = g->_coef;
    long j = i + 1;
    for (; j < n && cells[j]->hasSameVars(g); ++j) {
      sum += cells[j]->_coef;
      QorRecycleTerm(env, cells[j]);
    }
    if (sum != 0.0) {
      g->_coef = sum;
      g->_next = nullptr;
      if (tail)
        tail->_next = g;
      else
        head = g;
      tail = g;
    } else {
      QorRecycleTerm(env, g);
    }
    i = j;
  }
  _first = head;
  _last = tail;
  if (cells != small) std::free(cells);
}

void QorQuadExprI::append(QorNumQuadExprTermI* t) {
  if (t->_coef == 0.0) return;
  t->_next = nullptr;
  if (_last)
    _last->_next = t;
  else
    _first = t;
  _last = t;
}

double QorQuadExprI::setQuadCoef(QorEnvI* env, QorNumVarI* a, QorNumVarI* b, double c) {
  QorNumQuadExprTermI* prev = nullptr;
  for (QorNumQuadExprTermI* t = _first; t; prev = t, t = t->_next) {
    if (!((t->_var1 == a && t->_var2 == b) || (t->_var1 == b && t->_var2 == a))) continue;
    double old = t->_coef;
    if (c == 0.0) {
      if (prev)
        prev->_next = t->_next;
      else
        _first = t->_next;
      if (_last == t) _last = prev;
      QorRecycleTerm(env, t);
    } else {
      t->_coef = c;
    }
    return old;
  }
  return 0.0;
}

void QorQuadExprI::scaleBy(double c, QorEnvI* env) {
  if (c == 0.0) {
    clear(env);
    return;
  }
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) t->_coef *= c;
}

void QorQuadExprI::remove(QorNumVarI* v) {
  QorNumQuadExprTermI** link = &_first;
  QorNumQuadExprTermI* last = nullptr;
  while (*link) {
    QorNumQuadExprTermI* t = *link;
    if (t->_var1 == v || t->_var2 == v) {
      *link = t->_next;
      QorRecycleTerm(v->getEnv(), t);
    } else {
      last = t;
      link = &t->_next;
    }
  }
  _last = last;
}

void QorQuadExprI::removeMarked(QorEnvI* env) {
  QorNumQuadExprTermI** link = &_first;
  QorNumQuadExprTermI* last = nullptr;
  while (*link) {
    QorNumQuadExprTermI* t = *link;
    if (t->_var1->isMarkedForRemoval() || t->_var2->isMarkedForRemoval()) {
      *link = t->_next;
      QorRecycleTerm(env, t);
    } else {
      last = t;
      link = &t->_next;
    }
  }
  _last = last;
}

void QorQuadExprI::visitSubExtractables(QorNumExprI* owner, QorExtractableVisitor* v) const {
  v->beginVisit(owner);
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) {
    if (t->_coef == 0.0) continue;
    v->visitChildren(owner, t->_var1);
    v->visitChildren(owner, t->_var2);
  }
  v->endVisit(owner);
}

double QorQuadExprI::eval(QorAlgorithm a) const {
  double s = 0.0;
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) s += (t->_coef * t->_var1->eval(a)) * t->_var2->eval(a);
  return s;
}

static void displayVar(std::ostream& s, const QorNumVarI* v) {
  if (v->getName())
    s << v->getName();
  else
    v->display(s);
}

void QorQuadExprI::display(std::ostream& s) {
  if (_first) normalize(_first->_var1->getEnv());
  if (!_first) {
    s << "0*0";
    return;
  }
  s << "(";
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next) {
    if (t != _first) s << " + ";
    s << t->_coef << " * ";
    displayVar(s, t->_var1);
    s << " * ";
    displayVar(s, t->_var2);
  }
  s << ")";
}

QorQuadExprI QorQuadExprI::copy() const {
  QorQuadExprI r;
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next)
    r.append(QorNewTerm(t->_var1->getEnv(), t->_var1, t->_var2, t->_coef));
  return r;
}

QorQuadExprI QorQuadExprI::makeClone(QorEnvI* env) const {
  QorQuadExprI r;
  for (QorNumQuadExprTermI* t = _first; t; t = t->_next)
    r.append(QorNewTerm(env, QorCloneOf(env, t->_var1), QorCloneOf(env, t->_var2), t->_coef));
  return r;
}

void QorQuadExprI::clear(QorEnvI* env) {
  QorNumQuadExprTermI* t = _first;
  while (t) {
    QorNumQuadExprTermI* n = t->_next;
    QorRecycleTerm(env, t);
    t = n;
  }
  _first = _last = nullptr;
}

// --- quadratic nodes -------------------------------------------------------------------

QorNumQuadExprI::QorNumQuadExprI(QorNumQuadExprTermI* t) : QorNumExprI(t->_var1->getEnv()) { _list.append(t); }
QorNumQuadExprI::~QorNumQuadExprI() { _list.clear(_env); }
QorExtractableI* QorNumQuadExprI::makeClone(QorEnvI* env) const {
  return new (env) QorNumQuadExprI(env, _list.makeClone(env));
}
void QorNumQuadExprI::atRemove(QorExtractableI*, void*) { _list.removeMarked(_env); }
void QorNumQuadExprI::visitSubExtractables(QorExtractableVisitor* v) { _list.visitSubExtractables(this, v); }
void QorNumQuadExprI::display(std::ostream& os) const { _list.display(os); }
QorNumExprI* QorNumQuadExprI::copy() { return new (_env) QorNumQuadExprI(_env, _list.copy()); }
double QorNumQuadExprI::eval(QorAlgorithm alg) const { return _list.eval(alg); }

QorIntQuadExprI::QorIntQuadExprI(QorNumQuadExprTermI* t) : QorIntExprI(t->_var1->getEnv()) { _list.append(t); }
QorIntQuadExprI::~QorIntQuadExprI() { _list.clear(_env); }
QorExtractableI* QorIntQuadExprI::makeClone(QorEnvI* env) const {
  return new (env) QorIntQuadExprI(env, _list.makeClone(env));
}
void QorIntQuadExprI::atRemove(QorExtractableI*, void*) { _list.removeMarked(_env); }
void QorIntQuadExprI::visitSubExtractables(QorExtractableVisitor* v) { _list.visitSubExtractables(this, v); }
void QorIntQuadExprI::display(std::ostream& os) const { _list.display(os); }
QorIntExprI* QorIntQuadExprI::intCopy() { return new (_env) QorIntQuadExprI(_env, _list.copy()); }
double QorIntQuadExprI::eval(QorAlgorithm alg) const { return _list.eval(alg); }
QorNumQuadExprI* QorIntQuadExprI::toNumQuadExprI() const {
  QorQuadExprI l;
  for (QorNumQuadExprTermI* t = _list.getFirst(); t; t = t->_next) {
    QorNumQuadExprTermI* c = QorNewTerm(_env, t->_var1, t->_var2, t->_coef);
    c->_var1 = t->_var1;
    c->_var2 = t->_var2;
    l.append(c);
  }
  return new (_env) QorNumQuadExprI(_env, l);
}

// --- shared part of the sums -------------------------------------------------------------

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::appendExprCell(QorNumExprI* e) {
  QorEnvI* env = this->_env;
  QorExprCellI* c = static_cast<QorExprCellI*>(env->alloc(sizeof(QorExprCellI)));
  c->_expr = e;
  c->_next = nullptr;
  e->incrExprUsed();
  if (_lastExpr)
    _lastExpr->_next = c;
  else
    _exprs = c;
  _lastExpr = c;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::prependExprCell(QorNumExprI* e) {
  QorEnvI* env = this->_env;
  QorExprCellI* c = static_cast<QorExprCellI*>(env->alloc(sizeof(QorExprCellI)));
  c->_expr = e;
  c->_next = _exprs;
  e->incrExprUsed();
  _exprs = c;
  if (!_lastExpr) _lastExpr = c;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::removeQExpr() {
  QorExprCellI** link = &_exprs;
  QorExprCellI* last = nullptr;
  while (*link) {
    QorExprCellI* c = *link;
    if (c->_expr == _quad) {
      *link = c->_next;
      this->_env->free(c, sizeof(QorExprCellI));
      continue;
    }
    last = c;
    link = &c->_next;
  }
  _lastExpr = last;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::removeMarked() {
  QorEnvI* env = this->_env;
  QorExprCellI** link = &_exprs;
  QorExprCellI* last = nullptr;
  while (*link) {
    QorExprCellI* c = *link;
    if (c->_expr->isMarkedForRemoval()) {
      if (c->_expr == _quad) _quad = nullptr;
      *link = c->_next;
      env->free(c, sizeof(QorExprCellI));
      continue;
    }
    last = c;
    link = &c->_next;
  }
  _lastExpr = last;
  if (_quad) _quad->getList().removeMarked(env);
  QorNumLinExprTermI** tlink = &_terms;
  QorNumLinExprTermI* tlast = nullptr;
  while (*tlink) {
    QorNumLinExprTermI* t = *tlink;
    if (t->_var->isMarkedForRemoval()) {
      *tlink = t->_next;
      QorRecycleTerm(env, t);
      continue;
    }
    tlast = t;
    tlink = &t->_next;
  }
  _lastTerm = tlast;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::remove(QorExtractableArray objs) {
  QorEnvI* env = this->_env;
  QorIdManager* ids = env->getIdManager();
  void* const mark = reinterpret_cast<void*>(-1L);
  long n = objs.getSize();
  struct Saved {
    long id;
    void* slot;
  };
  Saved* saved = n ? static_cast<Saved*>(env->alloc(n * sizeof(Saved))) : nullptr;
  long m = 0;
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = objs[i];
    if (!x || x->getId() < 0 || ids->getSlot(x->getId()) == mark) continue;
    saved[m].id = x->getId();
    saved[m].slot = ids->getSlot(x->getId());
    ids->setSlot(x->getId(), mark);
    ++m;
  }
  long removed = 0;
  QorExprCellI** link = &_exprs;
  QorExprCellI* last = nullptr;
  while (*link) {
    QorExprCellI* c = *link;
    if (c->_expr->isMarkedForRemoval()) {
      if (c->_expr == _quad) _quad = nullptr;
      *link = c->_next;
      env->free(c, sizeof(QorExprCellI));
      ++removed;
      continue;
    }
    last = c;
    link = &c->_next;
  }
  _lastExpr = last;
  bool all = removed >= n;
  QorNumLinExprTermI** tlink = &_terms;
  QorNumLinExprTermI* tlast = nullptr;
  while (*tlink) {
    if (!all && removed >= n) {
      while (*tlink) {
        tlast = *tlink;
        tlink = &(*tlink)->_next;
      }
      break;
    }
    QorNumLinExprTermI* t = *tlink;
    if (t->_var->isMarkedForRemoval()) {
      *tlink = t->_next;
      QorRecycleTerm(env, t);
      ++removed;
      continue;
    }
    tlast = t;
    tlink = &t->_next;
  }
  _lastTerm = tlast;
  for (long i = m - 1; i >= 0; --i) ids->setSlot(saved[i].id, saved[i].slot);
  if (saved) env->free(saved, n * sizeof(Saved));
}

template <class Base, class Quad>
bool QorLinTermBaseI<Base, Quad>::containsAggregate() const {
  QorFindAggregate v;
  const_cast<QorLinTermBaseI*>(this)->visitSubExtractables(&v);
  return v.found();
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::clearParts() {
  QorEnvI* env = this->_env;
  QorExprCellI* c = _exprs;
  while (c) {
    QorExprCellI* n = c->_next;
    QorReleaseExpr(env, c->_expr);
    env->free(c, sizeof(QorExprCellI));
    c = n;
  }
  _exprs = _lastExpr = nullptr;
  _quad = nullptr;
  QorNumLinExprTermI* t = _terms;
  while (t) {
    QorNumLinExprTermI* n = t->_next;
    QorRecycleTerm(env, t);
    t = n;
  }
  _terms = _lastTerm = nullptr;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::visitParts(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (QorExprCellI* c = _exprs; c; c = c->_next) v->visitChildren(this, c->_expr);
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next)
    if (t->_coef != 0) v->visitChildren(this, t->_var);
  v->endVisit(this);
}

template <class Base, class Quad>
double QorLinTermBaseI<Base, Quad>::evalParts(QorAlgorithm alg) const {
  double s = 0;
  for (QorExprCellI* c = _exprs; c; c = c->_next) s += c->_expr->eval(alg);
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) s += t->_coef * t->_var->eval(alg);
  return s;
}

bool QorLinTermDisplayTerm(std::ostream& os, QorNumLinExprTermI* cell) {
  if (cell->_coef == 0) return false;
  if (cell->_coef != 1) os << cell->_coef << " * ";
  if (cell->_var->getName())
    os << cell->_var->getName() << " ";
  else
    cell->_var->display(os);
  return true;
}

template <class Base, class Quad>
void QorLinTermBaseI<Base, Quad>::displayBody(std::ostream& os, double constant, bool intConstant,
                                               long iconst) const {
  bool last = false, any = false;
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) {
    last = QorLinTermDisplayTerm(os, t);
    any = any || last;
    if (last && t->_next) os << " + ";
  }
  for (QorExprCellI* c = _exprs; c; c = c->_next) {
    if (c == _exprs ? last : true) os << " + ";
    c->_expr->display(os);
    any = true;
  }
  bool isZero = intConstant ? iconst == 0 : constant == 0;
  bool print = !isZero || (!_terms && !_exprs) || (_terms && !last && !_exprs);
  if (!print) return;
  if (any) os << " + ";
  if (intConstant)
    os << iconst;
  else
    os << constant;
  os << " ";
}

template class QorLinTermBaseI<QorNumExprI, QorNumQuadExprI>;
template class QorLinTermBaseI<QorIntExprI, QorIntQuadExprI>;

// --- numeric linear sums -------------------------------------------------------------------

QorNumLinTermI::QorNumLinTermI(QorEnvI* env, double c) : QorLinTermBaseI(env), _constant(c), _normalized(0) {}

QorNumLinTermI::QorNumLinTermI(QorNumLinExprTermI* t)
    : QorLinTermBaseI(t->_var->getEnv()), _constant(0), _normalized(0) {
  appendTerm(t);
}

QorNumLinTermI::~QorNumLinTermI() { clear(); }

void QorNumLinTermI::clear() {
  clearParts();
  _constant = 0;
  _normalized = 0;
}

bool QorNumLinTermI::isDecisionExpr() const {
  if (_terms) return true;
  return QorExtractableI::isDecisionExpr();
}

bool QorNumLinTermI::isInteger() const {
  for (QorExprCellI* c = _exprs; c; c = c->_next)
    if (!c->_expr->isInteger()) return false;
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next)
    if (!t->_var->isInteger() || !QorNumIsInteger(t->_coef)) return false;
  return QorNumIsInteger(_constant);
}

double QorNumLinTermI::eval(QorAlgorithm alg) const { return evalParts(alg) + _constant; }

void QorNumLinTermI::visitSubExtractables(QorExtractableVisitor* v) { visitParts(v); }

bool QorNumLinTermI::displayTerm(std::ostream& os, QorNumLinExprTermI* cell) const {
  return QorLinTermDisplayTerm(os, cell);
}

void QorNumLinTermI::display(std::ostream& os) const {
  const_cast<QorNumLinTermI*>(this)->normalize();
  displayBody(os, _constant, false, 0);
}

QorNumExprI* QorNumLinTermI::copy() {
  QorNumLinTermI* s = new (_env) QorNumLinTermI(_env, _constant);
  for (QorExprCellI* c = _exprs; c; c = c->_next) {
    if (c->_expr == _quad) {
      QorNumQuadExprI* q = static_cast<QorNumQuadExprI*>(_quad->copy());
      s->_quad = q;
      s->appendExprCell(q);
    } else {
      s->appendExprCell(c->_expr);
    }
  }
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) s->appendTerm(QorNewTerm(_env, t->_var, t->_coef));
  s->_normalized = _normalized;
  return s;
}

QorExtractableI* QorNumLinTermI::makeClone(QorEnvI* env) const {
  QorNumLinTermI* s = new (env) QorNumLinTermI(env, _constant);
  if (_quad) {
    QorNumQuadExprI* q = QorCloneOf(env, _quad);
    s->_quad = q;
    s->appendExprCell(q);
  }
  for (QorExprCellI* c = _exprs; c; c = c->_next)
    if (c->_expr != _quad) s->appendExprCell(QorCloneOf(env, c->_expr));
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next)
    s->appendTerm(QorNewTerm(env, QorCloneOf(env, t->_var), t->_coef));
  return s;
}

long QorNumLinTermI::normalize() {
  if (_normalized) return 0;
  QorEnvI* env = _env;
  if (env->isNormalizationOff()) return 0;
  QorEnvMutexScope lock(env->getEnvMutex());
  if (_quad) _quad->getList().normalize(env);
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) t->_var->_termMark = t;
  long merged = 0;
  QorNumLinExprTermI** link = &_terms;
  QorNumLinExprTermI* last = nullptr;
  while (*link) {
    QorNumLinExprTermI* t = *link;
    QorNumLinExprTermI* rep = static_cast<QorNumLinExprTermI*>(t->_var->_termMark);
    if (rep != t) {
      rep->_coef += t->_coef;
      *link = t->_next;
      QorRecycleTerm(env, t);
      ++merged;
    } else if (t->_coef == 0) {
      *link = t->_next;
      QorRecycleTerm(env, t);
    } else {
      last = t;
      link = &t->_next;
    }
  }
  _lastTerm = last;
  _normalized = 1;
  return merged;
}

long QorNumLinTermI::prepend(QorNumLinExprTermI* t) {
  prependTerm(t);
  return normalize();
}

void QorNumLinTermI::append(QorNumQuadExprTermI* t) {
  if (!t) return;
  if (!_quad) {
    _quad = new (_env) QorNumQuadExprI(_env);
    if (!_exprs)
      appendExprCell(_quad);
    else
      prependExprCell(_quad);
  }
  _quad->getList().append(t);
}

static bool isExactly(const QorExtractableI* e, QorTypeInfo t) { return e->getTypeInfo() == t; }

// Gives a temporary that nobody holds back to its environment.
static void disposeTemp(QorNumExprI* e) {
  e->incrExprUsed();
  QorReleaseExpr(e->getEnv(), e);
}

long QorNumLinTermI::append(QorNumExprI* e) {
  if (isExactly(e, QorNumQuadExprI::GetTypeInfo()) || isExactly(e, QorIntQuadExprI::GetTypeInfo())) {
    if (e == _quad) return 0;
    QorQuadExprI& src = isExactly(e, QorNumQuadExprI::GetTypeInfo()) ? static_cast<QorNumQuadExprI*>(e)->getList()
                                                                      : static_cast<QorIntQuadExprI*>(e)->getList();
    if (_quad) {
      for (QorNumQuadExprTermI* t = src.getFirst(); t; t = t->_next)
        _quad->getList().append(QorNewTerm(_env, t->_var1, t->_var2, t->_coef));
      if (e->getExprUsed() == 0) disposeTemp(e);
    } else {
      QorNumQuadExprI* q;
      if (isExactly(e, QorIntQuadExprI::GetTypeInfo())) {
        q = static_cast<QorIntQuadExprI*>(e)->toNumQuadExprI();
        if (e->getExprUsed() == 0) disposeTemp(e);
      } else if (e->getExprUsed() > 0) {
        q = static_cast<QorNumQuadExprI*>(e->copy());
      } else {
        q = static_cast<QorNumQuadExprI*>(e);
      }
      _quad = q;
      appendExprCell(q);
    }
    _normalized = 0;
    return normalize();
  }
  appendExprCell(e);
  return normalize();
}

long QorNumLinTermI::prepend(QorNumExprI* e) {
  if (isExactly(e, QorNumQuadExprI::GetTypeInfo()) || isExactly(e, QorIntQuadExprI::GetTypeInfo())) return append(e);
  prependExprCell(e);
  return normalize();
}

void QorNumLinTermI::append(QorNumLinTermI* other) {
  if (other == this) return;
  if (other->_terms) {
    if (_lastTerm)
      _lastTerm->_next = other->_terms;
    else
      _terms = other->_terms;
    _lastTerm = other->_lastTerm;
    _normalized = 0;
  }
  other->_terms = other->_lastTerm = nullptr;
  if (other->_quad) {
    QorNumQuadExprI* q = other->_quad;
    other->removeQExpr();
    other->_quad = nullptr;
    if (_quad) {
      for (QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->_next)
        _quad->getList().append(QorNewTerm(_env, t->_var1, t->_var2, t->_coef));
      QorReleaseExpr(_env, q);
    } else {
      // The use that other held moves to this sum.
      _quad = q;
      QorExprCellI* c = static_cast<QorExprCellI*>(_env->alloc(sizeof(QorExprCellI)));
      c->_expr = q;
      c->_next = nullptr;
      if (_lastExpr)
        _lastExpr->_next = c;
      else
        _exprs = c;
      _lastExpr = c;
    }
    _normalized = 0;
  }
  if (other->_exprs) {
    if (_lastExpr)
      _lastExpr->_next = other->_exprs;
    else
      _exprs = other->_exprs;
    _lastExpr = other->_lastExpr;
  }
  other->_exprs = other->_lastExpr = nullptr;
  _constant += other->_constant;
  other->_constant = 0;
  other->end();
}

void QorNumLinTermI::replaceQExpr(QorNumExprI* old, QorNumQuadExprI* q) {
  if (old == q) return;
  for (QorExprCellI* c = _exprs; c; c = c->_next)
    if (c->_expr == old) {
      c->_expr = q;
      break;
    }
  _quad = q;
}

void QorNumLinTermI::checkLinear() const {
  if (hasNonQuadExprs()) throw QorWrongUsage("You can not change the coefficient of a nonlinear expression");
}

double QorNumLinTermI::setCoef(QorNumVar v, double x) {
  normalize();
  checkLinear();
  QorNumVarI* var = v.getImpl();
  QorNumLinExprTermI** link = &_terms;
  QorNumLinExprTermI* prev = nullptr;
  for (; *link; prev = *link, link = &(*link)->_next) {
    QorNumLinExprTermI* t = *link;
    if (t->_var != var) continue;
    double old = t->_coef;
    if (x != 0) {
      t->_coef = x;
    } else {
      *link = t->_next;
      if (_lastTerm == t) _lastTerm = prev;
      QorRecycleTerm(_env, t);
    }
    if (old != 0) {
      QorNumLinTermRemoveVar notice(this, var);
      notify(notice);
    }
    return old;
  }
  if (x != 0) {
    appendTerm(QorNewTerm(_env, var, x));
    QorNumLinTermAddVar notice(this, var);
    notify(notice);
  }
  _normalized = 1;
  return 0;
}

void QorNumLinTermI::setCoef(QorNumVarArray vars, QorNumArray coefs, QorNumArray previous) {
  normalize();
  checkLinear();
  QorEnvMutexScope lock(_env->getEnvMutex());
  long n = vars.getSize();
  for (long i = 0; i < n; ++i) vars.get(i)->_termMark = nullptr;
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) t->_var->_termMark = t;
  for (long i = 0; i < n; ++i) {
    QorNumVarI* var = vars.get(i);
    double c = coefs[i];
    QorNumLinExprTermI* t = static_cast<QorNumLinExprTermI*>(var->_termMark);
    double old = 0;
    if (t) {
      old = t->_coef;
      t->_coef = c;
      if (old == 0 && c != 0) {
        QorNumLinTermAddVar notice(this, var);
        notify(notice);
      } else if (old != 0 && c == 0) {
        QorNumLinTermRemoveVar notice(this, var);
        notify(notice);
      }
    } else if (c != 0) {
      appendTerm(QorNewTerm(_env, var, c));
      QorNumLinTermAddVar notice(this, var);
      notify(notice);
    }
    if (previous.getImpl()) previous[i] = old;
  }
  _normalized = 1;
}

double QorNumLinTermI::setQuadCoef(QorNumVar p, QorNumVar q, double x) {
  normalize();
  if (_quad) _quad->getList().normalize(_env);
  checkLinear();
  QorNumVarI* a = p.getImpl();
  QorNumVarI* b = q.getImpl();
  if (!_quad) {
    if (x != 0) {
      append(QorNewTerm(_env, a, b, x));
      QorNumQuadExprAddTerm notice(this, a, b, x);
      notify(notice);
    }
    return 0;
  }
  double old = _quad->getList().setQuadCoef(_env, a, b, x);
  if (old == 0) {
    if (x != 0) {
      _quad->getList().append(QorNewTerm(_env, a, b, x));
      QorNumQuadExprAddTerm notice(this, a, b, x);
      notify(notice);
    }
  } else if (x == 0) {
    QorNumQuadExprRemoveTerm notice(this, a, b, old);
    notify(notice);
    if (_quad->getList().isEmpty()) {
      QorNumQuadExprI* qd = _quad;
      removeQExpr();
      _quad = nullptr;
      QorReleaseExpr(_env, qd);
    }
  } else {
    QorNumQuadExprChangeTerm notice(this, a, b, old, x);
    notify(notice);
  }
  return old;
}

void QorNumLinTermI::kalNormalization() { QorKalNormalization(this); }

void QorNumLinTermI::multiply(double x) {
  if (x == 1) return;
  if (_quad) _quad->scaleBy(x);
  for (QorExprCellI* c = _exprs; c; c = c->_next) {
    if (c->_expr == _quad) continue;
    QorNumExprI* e = c->_expr;
    QorNumExprI* r = (QorNumExprArg(e) * x).getImpl();
    if (r != e) {
      r->incrExprUsed();
      c->_expr = r;
      QorReleaseExpr(_env, e);
    }
  }
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) t->_coef *= x;
  _constant *= x;
}

// --- integer linear sums ---------------------------------------------------------------------

QorIntLinTermI::QorIntLinTermI(QorEnvI* env, long c) : QorLinTermBaseI(env), _constant(c) {}

QorIntLinTermI::QorIntLinTermI(QorNumLinExprTermI* t) : QorLinTermBaseI(t->_var->getEnv()), _constant(0) {
  appendTerm(t);
}

QorIntLinTermI::~QorIntLinTermI() { clear(); }

void QorIntLinTermI::clear() {
  clearParts();
  _constant = 0;
}

bool QorIntLinTermI::isDecisionExpr() const {
  if (_terms) return true;
  return QorExtractableI::isDecisionExpr();
}

double QorIntLinTermI::eval(QorAlgorithm alg) const { return evalParts(alg) + (double)_constant; }

void QorIntLinTermI::visitSubExtractables(QorExtractableVisitor* v) { visitParts(v); }

bool QorIntLinTermI::displayTerm(std::ostream& os, QorNumLinExprTermI* cell) const {
  return QorLinTermDisplayTerm(os, cell);
}

void QorIntLinTermI::display(std::ostream& os) const { displayBody(os, 0, true, _constant); }

QorIntExprI* QorIntLinTermI::intCopy() {
  QorIntLinTermI* s = new (_env) QorIntLinTermI(_env, _constant);
  for (QorExprCellI* c = _exprs; c; c = c->_next) {
    if (c->_expr == _quad) {
      QorIntQuadExprI* q = static_cast<QorIntQuadExprI*>(_quad->intCopy());
      s->_quad = q;
      s->appendExprCell(q);
    } else {
      s->appendExprCell(c->_expr);
    }
  }
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) s->appendTerm(QorNewTerm(_env, t->_var, t->_coef));
  return s;
}

QorExtractableI* QorIntLinTermI::makeClone(QorEnvI* env) const {
  QorIntLinTermI* s = new (env) QorIntLinTermI(env, _constant);
  if (_quad) {
    QorIntQuadExprI* q = QorCloneOf(env, _quad);
    s->_quad = q;
    s->appendExprCell(q);
  }
  for (QorExprCellI* c = _exprs; c; c = c->_next)
    if (c->_expr != _quad) s->appendExprCell(QorCloneOf(env, c->_expr));
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next)
    s->appendTerm(QorNewTerm(env, QorCloneOf(env, t->_var), t->_coef));
  return s;
}

void QorIntLinTermI::append(QorNumQuadExprTermI* t) {
  if (!t) return;
  if (!_quad) {
    _quad = new (_env) QorIntQuadExprI(_env);
    if (!_exprs)
      appendExprCell(_quad);
    else
      prependExprCell(_quad);
  }
  _quad->getList().append(t);
}

void QorIntLinTermI::append(QorIntExprI* e) {
  if (isExactly(e, QorIntQuadExprI::GetTypeInfo())) {
    if (e == _quad) return;
    QorIntQuadExprI* q = static_cast<QorIntQuadExprI*>(e);
    if (_quad) {
      for (QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->_next)
        _quad->getList().append(QorNewTerm(_env, t->_var1, t->_var2, t->_coef));
      if (e->getExprUsed() == 0) disposeTemp(e);
    } else {
      if (q->getExprUsed() > 0) q = static_cast<QorIntQuadExprI*>(q->intCopy());
      _quad = q;
      appendExprCell(q);
    }
    return;
  }
  appendExprCell(e);
}

void QorIntLinTermI::prepend(QorIntExprI* e) {
  if (isExactly(e, QorIntQuadExprI::GetTypeInfo())) {
    append(e);
    return;
  }
  prependExprCell(e);
}

void QorIntLinTermI::append(QorIntLinTermI* other) {
  if (other == this) return;
  long c = QorSumOverflow((double)_constant, (double)other->_constant);
  if (other->_terms) {
    if (_lastTerm)
      _lastTerm->_next = other->_terms;
    else
      _terms = other->_terms;
    _lastTerm = other->_lastTerm;
  }
  other->_terms = other->_lastTerm = nullptr;
  if (other->_quad) {
    QorIntQuadExprI* q = other->_quad;
    other->removeQExpr();
    other->_quad = nullptr;
    if (_quad) {
      for (QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->_next)
        _quad->getList().append(QorNewTerm(_env, t->_var1, t->_var2, t->_coef));
      QorReleaseExpr(_env, q);
    } else {
      _quad = q;
      QorExprCellI* cell = static_cast<QorExprCellI*>(_env->alloc(sizeof(QorExprCellI)));
      cell->_expr = q;
      cell->_next = nullptr;
      if (_lastExpr)
        _lastExpr->_next = cell;
      else
        _exprs = cell;
      _lastExpr = cell;
    }
  }
  if (other->_exprs) {
    if (_lastExpr)
      _lastExpr->_next = other->_exprs;
    else
      _exprs = other->_exprs;
    _lastExpr = other->_lastExpr;
  }
  other->_exprs = other->_lastExpr = nullptr;
  _constant = c;
  other->_constant = 0;
  other->end();
}

void QorIntLinTermI::normalize(QorEnvI* env) {
  if (_quad && !env->isNormalizationOff()) _quad->getList().normalize(env);
}

double QorIntLinTermI::setQuadCoef(QorNumVar p, QorNumVar q, double x) {
  normalize(_env);
  if (hasNonQuadExprs()) throw QorWrongUsage("You can not change the coefficient of a nonlinear expression");
  QorNumVarI* a = p.getImpl();
  QorNumVarI* b = q.getImpl();
  if (!_quad) {
    if (x != 0) {
      append(QorNewTerm(_env, a, b, x));
      QorNumQuadExprAddTerm notice(this, a, b, x);
      notify(notice);
    }
    return 0;
  }
  double old = _quad->getList().setQuadCoef(_env, a, b, x);
  if (old == 0) {
    if (x != 0) {
      _quad->getList().append(QorNewTerm(_env, a, b, x));
      QorNumQuadExprAddTerm notice(this, a, b, x);
      notify(notice);
    }
  } else if (x == 0) {
    QorNumQuadExprRemoveTerm notice(this, a, b, old);
    notify(notice);
    if (_quad->getList().isEmpty()) {
      QorIntQuadExprI* qd = _quad;
      removeQExpr();
      _quad = nullptr;
      QorReleaseExpr(_env, qd);
    }
  } else {
    QorNumQuadExprChangeTerm notice(this, a, b, old, x);
    notify(notice);
  }
  return old;
}

void QorIntLinTermI::multiply(long k) {
  if (k == 0) {
    clear();
    return;
  }
  if (k == 1) return;
  if (_quad) _quad->scaleBy((double)k);
  for (QorExprCellI* c = _exprs; c; c = c->_next) {
    if (c->_expr == _quad) continue;
    QorIntExprI* e = static_cast<QorIntExprI*>(c->_expr);
    QorNumExprI* r = (QorIntExprArg(e) * k).getImpl();
    if (r != e) {
      r->incrExprUsed();
      c->_expr = r;
      QorReleaseExpr(_env, e);
    }
  }
  for (QorNumLinExprTermI* t = _terms; t; t = t->_next) t->_coef = (double)QorTimesOverflow(t->_coef, (double)k);
  _constant = QorTimesOverflow((double)_constant, (double)k);
}

QorNumLinTermI* QorIntLinTermI::toNumLinTermI() {
  QorNumLinTermI* s = new (_env) QorNumLinTermI(_env, (double)_constant);
  if (_used > 0) {
    for (QorExprCellI* c = _exprs; c; c = c->_next) {
      if (c->_expr == _quad)
        s->append(static_cast<QorNumExprI*>(_quad));
      else
        s->append(c->_expr);
    }
    for (QorNumLinExprTermI* t = _terms; t; t = t->_next) s->appendTerm(QorNewTerm(_env, t->_var, t->_coef));
    return s;
  }
  // Nobody holds this sum: its lists move over as they are.
  s->_terms = _terms;
  s->_lastTerm = _lastTerm;
  s->_exprs = _exprs;
  s->_lastExpr = _lastExpr;
  _terms = _lastTerm = nullptr;
  _exprs = _lastExpr = nullptr;
  if (_quad) {
    QorIntQuadExprI* iq = _quad;
    _quad = nullptr;
    QorNumQuadExprI* nq = iq->toNumQuadExprI();
    nq->incrExprUsed();
    s->replaceQExpr(iq, nq);
    QorReleaseExpr(_env, iq);
  }
  _constant = 0;
  disposeTemp(this);
  return s;
}

// --- notices ----------------------------------------------------------------------------

void QorNumLinTermAddVar::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->addSubExtractable(target, _var);
}
void QorNumLinTermRemoveVar::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _var);
}
void QorIntLinTermRemoveVar::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _var);
}
void QorNumQuadExprAddTerm::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->addSubExtractable(target, _var1);
  visitor->addSubExtractable(target, _var2);
}
void QorNumQuadExprRemoveTerm::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _var1);
  visitor->removeSubExtractable(target, _var2);
}
