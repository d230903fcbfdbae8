#include "mip/extraction/expr_parser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/env/algorithm.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"

namespace {
struct BuiltIn {
  QorLPExtractFn extract = &QorLPExtractor::defaultExtract;
  QorLPRemoveFn remove = &QorLPExtractor::defaultRemove;
};
}  // namespace

const void* QorExprParser::builtIns() {
  using X = QorExprParser;
  static const std::vector<BuiltIn> table = [] {
    std::vector<BuiltIn> t;
    auto reg = [&t](long i, QorLPExtractFn e, QorLPRemoveFn r) {
      if (i >= static_cast<long>(t.size())) t.resize(static_cast<size_t>(i + 1));
      t[static_cast<size_t>(i)] = BuiltIn{e, r};
    };
    reg(QorNumLinTermI::GetTypeIndex(), &extractThunk<&X::extractNumLin>, &removeThunk<&X::removeNumLin>);
    reg(QorIntLinTermI::GetTypeIndex(), &extractThunk<&X::extractIntLin>, &removeThunk<&X::removeIntLin>);
    reg(QorNumQuadExprI::GetTypeIndex(), &extractThunk<&X::extractNumQuad>, &removeThunk<&X::removeNumQuad>);
    reg(QorNumTimesI::GetTypeIndex(), &extractThunk<&X::extractNumTimes>, &removeThunk<&X::removeNumTimes>);
    reg(QorIntTimesI::GetTypeIndex(), &extractThunk<&X::extractIntTimes>, &removeThunk<&X::removeIntTimes>);
    reg(QorNumTimesCstI::GetTypeIndex(), &extractThunk<&X::extractNumTimesCst>,
        &removeThunk<&X::removeNumTimesCst>);
    reg(QorIntTimesCstI::GetTypeIndex(), &extractThunk<&X::extractIntTimesCst>,
        &removeThunk<&X::removeIntTimesCst>);
    reg(QorNumPowerCstI::GetTypeIndex(), &extractThunk<&X::extractNumPowerCst>,
        &removeThunk<&X::removeNumPowerCst>);
    reg(QorNumDivI::GetTypeIndex(), &extractThunk<&X::extractNumDiv>, &removeThunk<&X::removeNumDiv>);
    reg(QorNumDivCstI::GetTypeIndex(), &extractThunk<&X::extractNumDivCst>, &removeThunk<&X::removeNumDivCst>);
    return t;
  }();
  return &table;
}

QorLPExtractor::Function QorExprParser::method(long typeIndex) const {
  const Function& own = getFunction(typeIndex);
  if (own.extract != &QorLPExtractor::defaultExtract || own.remove != &QorLPExtractor::defaultRemove) return own;
  const auto& table = *static_cast<const std::vector<BuiltIn>*>(builtIns());
  QorLPExtractor* self = const_cast<QorExprParser*>(this);
  if (typeIndex < 0 || typeIndex >= static_cast<long>(table.size())) return Function(self);
  const BuiltIn& b = table[static_cast<size_t>(typeIndex)];
  return Function(self, b.extract, b.remove);
}

QorExprParser::QorExprParser(QorLPExtractorManager* m, QorCarray<Factory>* factories,
                             QorCarray<Destroyer>* destroyers)
    : QorLPExtractor(QorEnv(m->getEnv())),
      addonFactories(factories ? factories : &ownFactories),
      addonDestroyers(destroyers ? destroyers : &ownDestroyers) {
  manager = m;
  solver = m->getSolver();
  // The built-in methods live in one table shared by every parser (a parser
  // is made for each nested extraction); add-ons register on the parser's own.
  builtIns();
  for (long i = 0; i < addonFactories->num; ++i) addons.add((*addonFactories)[i](QorEnv(env), this));
}

QorExprParser::~QorExprParser() {
  for (long i = 0; i < addons.num; ++i) (*addonDestroyers)[i](addons[i]);
  std::free(marks);
  manager = nullptr;  // bound directly, in no list
}

void QorExprParser::addAddon(QorEnv e, Factory factory, Destroyer destroyer) {
  for (long i = 0; i < addonFactories->num; ++i)
    if ((*addonFactories)[i] == factory) return;
  addonFactories->add(factory);
  addonDestroyers->add(destroyer);
  addons.add(factory(e, this));
}

void QorExprParser::clearResult() {
  constant = 0;
  linCoefs.num = linCols.num = quadCoefs.num = quadFirst.num = quadSecond.num = 0;
}

// ---- Columns ----

int* QorExprParser::column(const QorNumExprI* e) {
  if (ExtractionRecord* r = manager->exprRecord(e->getId())) {
    if (r->data && ++r->useCount != 0) return static_cast<int*>(r->data->result);
  } else {
    manager->setMaxId(e->getId());
  }
  if (int* cell = manager->doMakeIndex(e)) return cell;
  throw QorAlgorithm::CannotExtractException(solver, e);
}

void QorExprParser::release(const QorNumExprI* e) {
  ExtractionRecord* r = manager->exprRecord(e->getId());
  if (r && --r->useCount <= 0) manager->doRemoveIndex(e);
}

void QorExprParser::appendQuad(double coef, int* a, int* b) {
  // The larger column goes first.
  if (*b > *a) std::swap(a, b);
  quadCoefs.add(coef);
  quadFirst.add(a);
  quadSecond.add(b);
}

// ---- Parsing ----

bool QorExprParser::extract(const QorNumExprI* e) {
  const Function f = method(e->getTypeIndex());
  if (f.extract != &QorLPExtractor::defaultExtract && f.extract(f.object, e, nullptr)) return true;
  if (e->isDecisionExpr()) {
    linCoefs.add(1.0);
    linCols.add(column(e));
    return true;
  }
  constant += e->eval(QorAlgorithm(solver->getModelEvaluator()));
  return true;
}

bool QorExprParser::extractQ(const QorNumLinTermI* a, const QorNumLinTermI* b) {
  clearResult();
  if (a) extract(a);
  if (b) {
    long l = linCoefs.num, q = quadCoefs.num;
    double c = constant;
    constant = 0;
    extract(b);
    constant = c - constant;
    scaleLin(-1.0, l, linCoefs.num - l);
    scaleQuad(-1.0, q, quadCoefs.num - q);
  }
  return true;
}

long QorExprParser::extractNumLin(const QorNumLinTermI* e, void**) {
  const_cast<QorNumLinTermI*>(e)->normalize();
  constant += e->getNumConstant();
  long first = linCoefs.num;
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next) {
    if (t->getCoef() == 0) continue;
    int* cell = column(t->getVar());
    if (!cell) {
      for (const QorNumLinExprTermI* u = e->getFirstTerm(); u != t; u = u->_next)
        if (u->getCoef() != 0) release(u->getVar());
      linCoefs.num = linCols.num = first;
      return 0;
    }
    linCoefs.add(t->getCoef());
    linCols.add(cell);
  }
  for (const QorExprCellI* c = e->getFirstExpr(); c; c = c->_next) extract(c->_expr);
  return 1;
}

long QorExprParser::extractIntLin(const QorIntLinTermI* e, void**) {
  constant += e->getNumConstant();
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next) {
    if (t->getCoef() == 0) continue;
    linCoefs.add(t->getCoef());
    linCols.add(column(t->getVar()));
  }
  for (const QorExprCellI* c = e->getFirstExpr(); c; c = c->_next) extract(c->_expr);
  return 1;
}

long QorExprParser::extractNumQuad(const QorNumQuadExprI* e, void**) {
  QorNumQuadExprI* q = const_cast<QorNumQuadExprI*>(e);
  q->getList().normalize(env);
  for (const QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->getNext()) {
    if (t->getCoef() == 0) continue;
    int* a = column(t->getVar1());
    int* b = column(t->getVar2());
    // Equal columns: the second variable's cell first (same cell either way).
    appendQuad(t->getCoef(), a, b);
  }
  return 1;
}

bool QorExprParser::product(const QorNumExprI* left, const QorNumExprI* right) {
  double c = constant;
  constant = 0;
  long i = linCoefs.num, j = quadCoefs.num;
  extract(left);
  double a = constant;
  long l = linCoefs.num, k = quadCoefs.num;
  constant = 0;
  extract(right);
  double b = constant;
  long cEnd = linCoefs.num, n = quadCoefs.num;
  constant = c + a * b;
  if ((n > k && (l > i || k > j)) || (k > j && cEnd > l)) return false;
  for (long p = i; p < l; ++p)
    for (long q = l; q < cEnd; ++q) {
      int* x = linCols[p];
      int* y = linCols[q];
      if (*x > *y) {
        quadCoefs.add(linCoefs[p] * linCoefs[q]);
        quadFirst.add(x);
        quadSecond.add(y);
      } else {
        quadCoefs.add(linCoefs[p] * linCoefs[q]);
        quadFirst.add(y);
        quadSecond.add(x);
      }
    }
  // Right's entries times a, then left's times b (deleting at zero). Entries
  // of a side multiplied by a constant zero took columns for nothing.
  const bool leftConstant = l == i && k == j, rightConstant = cEnd == l && n == k;
  if (a == 0) {
    if (leftConstant) {
      releaseQuad(k, n);
      releaseLin(l, cEnd);
    }
    eraseQuad(k, n);
    eraseLin(l, cEnd);
  } else {
    scaleLin(a, l, cEnd - l);
    scaleQuad(a, k, n - k);
  }
  if (b == 0) {
    if (rightConstant) {
      releaseQuad(j, k);
      releaseLin(i, l);
    }
    eraseQuad(j, k);
    eraseLin(i, l);
  } else {
    scaleLin(b, i, l - i);
    scaleQuad(b, j, k - j);
  }
  return true;
}

void QorExprParser::releaseCell(int* cell) {
  QorVoraxIndexManager* columns = solver->colIndexManager;
  if (!cell || !columns || *cell < 0 || *cell >= columns->getSize()) return;
  if (QorExtractableI* o = columns->getObject(*cell)) release(static_cast<const QorNumExprI*>(o));
}

void QorExprParser::releaseLin(long first, long end) {
  for (long p = first; p < end; ++p) releaseCell(linCols[p]);
}

void QorExprParser::releaseQuad(long first, long end) {
  for (long p = first; p < end; ++p) {
    releaseCell(quadFirst[p]);
    releaseCell(quadSecond[p]);
  }
}

void QorExprParser::eraseLin(long first, long end) {
  if (end <= first) return;
  long n = end - first;
  std::memmove(linCoefs.data + first, linCoefs.data + end, sizeof(double) * static_cast<size_t>(linCoefs.num - end));
  std::memmove(linCols.data + first, linCols.data + end, sizeof(int*) * static_cast<size_t>(linCols.num - end));
  linCoefs.num -= n;
  linCols.num -= n;
}

void QorExprParser::eraseQuad(long first, long end) {
  if (end <= first) return;
  long n = end - first;
  size_t rest = static_cast<size_t>(quadCoefs.num - end);
  std::memmove(quadCoefs.data + first, quadCoefs.data + end, sizeof(double) * rest);
  std::memmove(quadFirst.data + first, quadFirst.data + end, sizeof(int*) * rest);
  std::memmove(quadSecond.data + first, quadSecond.data + end, sizeof(int*) * rest);
  quadCoefs.num -= n;
  quadFirst.num -= n;
  quadSecond.num -= n;
}

long QorExprParser::extractNumTimes(const QorNumTimesI* e, void**) { return product(e->getLeft(), e->getRight()); }
long QorExprParser::extractIntTimes(const QorIntTimesI* e, void**) { return product(e->getLeft(), e->getRight()); }
long QorExprParser::extractNumTimesCst(const QorNumTimesCstI* e, void**) { return scale(e->getExpr(), e->getCst()); }
long QorExprParser::extractIntTimesCst(const QorIntTimesCstI* e, void**) {
  return scale(e->getExpr(), static_cast<double>(e->getCst()));
}
long QorExprParser::extractNumDivCst(const QorNumDivCstI* e, void**) {
  long level = solver->getDataCheck();
  if (e->getCst() == 0 && (level == 1 || level == 2)) return 0;
  return scale(e->getExpr(), 1.0 / e->getCst());
}
long QorExprParser::extractNumDiv(const QorNumDivI* e, void**) {
  double v = 0;
  if (!isConst(e->getRight(), v) || v == 0) return 0;
  return scale(e->getLeft(), 1.0 / v);
}
long QorExprParser::extractNumPowerCst(const QorNumPowerCstI* e, void**) {
  if (e->getCst() == 2) return square(e->getExpr());
  if (e->getCst() == 1) return extract(e->getExpr());
  return 0;
}

bool QorExprParser::scale(const QorNumExprI* e, double x) {
  double c = constant;
  constant = 0;
  long l = linCoefs.num, q = quadCoefs.num;
  if (!extract(e)) return false;
  constant = c + constant * x;
  scaleLin(x, l, linCoefs.num - l);
  scaleQuad(x, q, quadCoefs.num - q);
  return true;
}

bool QorExprParser::square(const QorNumExprI* e) {
  double c = constant;
  constant = 0;
  long i = linCoefs.num, q = quadCoefs.num;
  extract(e);
  double b = constant;
  constant = c + b * b;
  if (quadCoefs.num > q) return false;
  long end = linCoefs.num;
  for (long r = i; r < end; ++r)
    for (long s = i; s < end; ++s) {
      int* x = linCols[r];
      int* y = linCols[s];
      double v = linCoefs[r] * linCoefs[s];
      if (*x > *y)
        appendQuad(v, x, y);
      else
        appendQuad(v, y, x);
    }
  if (b != 0)
    scaleLin(2 * b, i, end - i);
  else
    eraseLin(i, end);
  return true;
}

void QorExprParser::scaleLin(double x, long first, long n) {
  for (long k = 0; k < n; ++k) linCoefs[first + k] *= x;
}

void QorExprParser::scaleQuad(double x, long first, long n) {
  for (long k = 0; k < n; ++k) quadCoefs[first + k] *= x;
}

bool QorExprParser::isConst(const QorNumExprI* e, double& value) {
  value = 0;
  if (!e) return true;
  try {
    value = e->eval(QorAlgorithm(solver->getModelEvaluator()));
    return true;
  } catch (...) {
    return false;
  }
}

// ---- Removal ----

bool QorExprParser::remove(const QorNumExprI* e) {
  const Function f = method(e->getTypeIndex());
  if (f.remove != &QorLPExtractor::defaultRemove && f.remove(f.object, e, nullptr)) return true;
  if (e->getId() < 0) return true;
  ExtractionRecord* r = manager->exprRecord(e->getId());
  if (r && --r->useCount <= 0) return manager->doRemoveIndex(e);
  return true;
}

bool QorExprParser::removeQ(const QorNumLinTermI* a, const QorNumLinTermI* b) {
  if (a && !remove(a)) return false;
  if (b && !remove(b)) return false;
  return true;
}

long QorExprParser::removeNumLin(const QorNumLinTermI* e, void*) {
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next)
    if (t->getCoef() != 0) remove(t->getVar());
  for (const QorExprCellI* c = e->getFirstExpr(); c; c = c->_next)
    if (!remove(c->_expr)) return 0;
  return 1;
}
long QorExprParser::removeIntLin(const QorIntLinTermI* e, void*) {
  for (const QorNumLinExprTermI* t = e->getFirstTerm(); t; t = t->_next)
    if (t->getCoef() != 0) remove(t->getVar());
  for (const QorExprCellI* c = e->getFirstExpr(); c; c = c->_next)
    if (!remove(c->_expr)) return 0;
  return 1;
}
long QorExprParser::removeNumQuad(const QorNumQuadExprI* e, void*) {
  for (const QorNumQuadExprTermI* t = e->getList().getFirst(); t; t = t->getNext()) {
    if (t->getCoef() == 0) continue;
    remove(t->getVar1());
    remove(t->getVar2());
  }
  return 1;
}
long QorExprParser::removeNumTimes(const QorNumTimesI* e, void*) {
  return remove(e->getLeft()) && remove(e->getRight());
}
long QorExprParser::removeIntTimes(const QorIntTimesI* e, void*) {
  return remove(e->getLeft()) && remove(e->getRight());
}
long QorExprParser::removeNumTimesCst(const QorNumTimesCstI* e, void*) { return remove(e->getExpr()); }
long QorExprParser::removeIntTimesCst(const QorIntTimesCstI* e, void*) { return remove(e->getExpr()); }
long QorExprParser::removeNumDivCst(const QorNumDivCstI* e, void*) { return remove(e->getExpr()); }
long QorExprParser::removeNumDiv(const QorNumDivI* e, void*) { return remove(e->getLeft()); }
long QorExprParser::removeNumPowerCst(const QorNumPowerCstI* e, void*) { return remove(e->getExpr()); }

// ---- Cleaning the result ----

long* QorExprParser::markArray(long* given) {
  if (given) return given;
  long n = solver->getVoraxNcols();
  if (n > markCapacity) {
    void* p = std::realloc(marks, sizeof(long) * static_cast<size_t>(n));
    if (!p) throw QorMemoryException();
    marks = static_cast<long*>(p);
    std::memset(marks + markCapacity, 0, sizeof(long) * static_cast<size_t>(n - markCapacity));
    markCapacity = n;
  }
  markCount = n;
  return marks;
}

bool QorExprParser::hasDuplicates(long* given) {
  if (linCols.num < 2) return false;
  long level = solver->getDataCheck();
  if (env->isNormalizationOff() && level != 1 && level != 2) return false;
  long* mk = markArray(given);
  long i = 0;
  bool dup = false;
  for (; i < linCols.num; ++i) {
    int j = *linCols[i];
    if (mk[j]) {
      dup = true;
      break;
    }
    mk[j] = 1;
  }
  for (long k = 0; k < i; ++k) mk[*linCols[k]] = 0;
  return dup;
}

void QorExprParser::removeDuplicates(long* given) {
  if (linCols.num < 2) return;
  long level = solver->getDataCheck();
  if (env->isNormalizationOff() && level != 1 && level != 2) return;
  long* mk = markArray(given);
  // Marks hold position + 1 of a column's first entry; merged entries get a null cell.
  for (long i = 0; i < linCols.num; ++i) {
    int j = *linCols[i];
    if (mk[j]) {
      linCoefs[mk[j] - 1] += linCoefs[i];
      linCols[i] = nullptr;
    } else {
      mk[j] = i + 1;
    }
  }
  long n = 0;
  for (long i = 0; i < linCols.num; ++i) {
    if (!linCols[i]) continue;
    mk[*linCols[i]] = 0;
    linCols[n] = linCols[i];
    linCoefs[n++] = linCoefs[i];
  }
  linCols.num = linCoefs.num = n;
}

long QorExprParser::sortQ() {
  long n = quadCoefs.num;
  auto swapAt = [this](long a, long b) {
    std::swap(quadCoefs[a], quadCoefs[b]);
    std::swap(quadFirst[a], quadFirst[b]);
    std::swap(quadSecond[a], quadSecond[b]);
  };
  // Shell sorts on a key, swapping only on strictly smaller keys.
  auto shell = [&](long from, long to, bool bySecond) {
    long len = to - from;
    for (long gap = len / 2; gap > 0; gap /= 2)
      for (long i = from + gap; i < to; ++i)
        for (long k = i; k - gap >= from; k -= gap) {
          int ka = bySecond ? *quadSecond[k] : *quadFirst[k];
          int kb = bySecond ? *quadSecond[k - gap] : *quadFirst[k - gap];
          if (ka < kb)
            swapAt(k, k - gap);
          else
            break;
        }
  };
  shell(0, n, false);
  for (long s = 0; s < n;) {
    long e = s + 1;
    while (e < n && *quadFirst[e] == *quadFirst[s]) ++e;
    shell(s, e, true);
    s = e;
  }
  long m = 0, diagonal = 0;
  for (long i = 0; i < n; ++i) {
    if (m > 0 && *quadFirst[m - 1] == *quadFirst[i] && *quadSecond[m - 1] == *quadSecond[i]) {
      quadCoefs[m - 1] += quadCoefs[i];
      continue;
    }
    quadCoefs[m] = quadCoefs[i];
    quadFirst[m] = quadFirst[i];
    quadSecond[m] = quadSecond[i];
    ++m;
  }
  for (long i = 0; i < m; ++i)
    if (*quadFirst[i] == *quadSecond[i]) ++diagonal;
  quadCoefs.num = quadFirst.num = quadSecond.num = m;
  return 2 * m - diagonal;
}

void QorExprParser::getQ(int n, long long* beg, int* cnt, int* ind, double* val) const {
  for (int c = 0; c < n; ++c) beg[c] = cnt[c] = 0;
  for (long i = 0; i < quadCoefs.num; ++i) {
    int f = *quadFirst[i], s = *quadSecond[i];
    ++cnt[f];
    if (s != f) ++cnt[s];
  }
  for (int c = 0; c + 1 < n; ++c) beg[c + 1] = beg[c] + cnt[c];
  for (int c = 0; c < n; ++c) cnt[c] = 0;
  for (long i = 0; i < quadCoefs.num; ++i) {
    int f = *quadFirst[i], s = *quadSecond[i];
    double v = quadCoefs[i];
    long long at = beg[f] + cnt[f]++;
    ind[at] = s;
    val[at] = f == s ? 2 * v : v;
    if (f != s) {
      at = beg[s] + cnt[s]++;
      ind[at] = f;
      val[at] = v;
    }
  }
}
