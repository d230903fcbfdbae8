#include "engine/model/linear_processor.h"

#include <cfenv>
#include <cmath>

#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {
constexpr double IntLimit = 9007199254740991.0;

bool integerExact(double v) { return v >= -IntLimit && v <= IntLimit && v == std::trunc(v); }

// The value of a node that is known before search.
bool knownValue(const QacLaObject* n, double& v) {
  switch (n->getType()) {
    case QacLaType::Constant: v = static_cast<const QacLaConstant*>(n)->getValue(); return true;
    case QacLaType::False: v = 0; return true;
    case QacLaType::True: v = 1; return true;
    case QacLaType::FloatVar: {
      auto* f = static_cast<const QacLaFloatVar*>(n);
      v = f->getLB();
      return f->getLB() == f->getUB();
    }
    case QacLaType::IntVar: {
      auto* x = static_cast<const QacLaIntVar*>(n);
      v = double(x->getLB());
      return x->getLB() == x->getUB();
    }
    default: return false;
  }
}

class NearestRounding {
 public:
  NearestRounding() : _mode(std::fegetround()) { std::fesetround(FE_TONEAREST); }
  ~NearestRounding() { std::fesetround(_mode); }

 private:
  int _mode;
};
}  // namespace

bool QacLaLinearExprProcessor::representable(double v) const {
  return _flavor != QacLaFlavor::IntExpr || integerExact(v);
}

long QacLaLinearExprProcessor::parse(QacLaObject* a, QacLaObject* b, long maxTerms) {
  _model = a ? a->getModel() : b->getModel();
  bool integral = (!a || QacLaIsIntegerLike(a->getFlavor())) && (!b || QacLaIsIntegerLike(b->getFlavor()));
  _flavor = integral ? QacLaFlavor::IntExpr : QacLaFlavor::FloatExpr;
  _constant = 0;
  _terms.clear();
  _work.clear();
  _rewrite = 0;
  if (a) _work.push_back({1.0, a});
  if (b) _work.push_back({-1.0, b});
  return doParse(maxTerms);
}

long QacLaLinearExprProcessor::parse(long n, QacLaObject** exprs) {
  _model = exprs[0]->getModel();
  bool integral = true;
  for (long i = 0; i < n; ++i) integral = integral && QacLaIsIntegerLike(exprs[i]->getFlavor());
  _flavor = integral ? QacLaFlavor::IntExpr : QacLaFlavor::FloatExpr;
  _constant = 0;
  _terms.clear();
  _work.clear();
  _rewrite = 0;
  for (long i = 0; i < n; ++i) _work.push_back({1.0, exprs[i]});
  return doParse(0x7fffffffffffffffL);
}

// Adds v to the constant, or keeps it as a constant term when the sum would
// leave the exact range.
void QacLaLinearExprProcessor::foldConstant(double v) {
  double s = _constant + v;
  if (representable(s))
    _constant = s;
  else
    _terms.push_back({1.0, _model->createConstant(v)});
}

void QacLaLinearExprProcessor::clearIndex() {
  for (const Term& t : _terms)
    if (t.expr->getId() < long(_termIndex.size())) _termIndex[t.expr->getId()] = -1;
}

bool QacLaLinearExprProcessor::isIndexClean() const {
  for (long v : _termIndex)
    if (v != -1) return false;
  return true;
}

void QacLaLinearExprProcessor::addAtomic(double c, QacLaObject* n, bool& overflow, long maxTerms) {
  long id = n->getId();
  if (id >= long(_termIndex.size())) QacLaUseIndex(_termIndex, id, -1L);
  long pos = _termIndex[id];
  if (pos != -1) {
    double s = _terms[pos].coef + c;
    if (representable(s)) {
      _terms[pos].coef = s;
      _rewrite = 1;
      return;
    }
  }
  _termIndex[id] = long(_terms.size());
  _terms.push_back({c, n});
  if (long(_terms.size()) > maxTerms) {
    clearIndex();
    overflow = true;
  }
}

long QacLaLinearExprProcessor::doParse(long maxTerms) {
  if (_work.empty()) return 1;
  if (_model->getNextId() > long(_termIndex.size())) QacLaUseIndex(_termIndex, _model->getNextId() - 1, -1L);
  NearestRounding rounding;
  long expanded = _work.size() >= 2 ? 1 : 0, cost = 0, folded = 0;
  long roots = long(_work.size());
  auto sharedTest = [&cost](QacLaObject* n) {
    if (n->getNbParents() > 1 && PreferCommonSubexpr(n)) ++cost;
  };
  bool overflow = false;
  while (!_work.empty()) {
    Term w = _work.back();
    _work.pop_back();
    double c = w.coef;
    QacLaObject* n = w.expr;
    if (c == 0) {
      _rewrite = 1;
      continue;
    }
    bool atomic = false;
    switch (n->getType()) {
      case QacLaType::Sum: {
        QacLaObject* a = n->getChild(0);
        for (long i = 0; i < a->getNbChildren(); ++i) _work.push_back({c, a->getChild(i)});
        ++expanded;
        if (n->getNbParents() >= 2) ++cost;
        break;
      }
      case QacLaType::Plus:
        _work.push_back({c, n->getChild(0)});
        _work.push_back({c, n->getChild(1)});
        ++expanded;
        sharedTest(n);
        break;
      case QacLaType::Minus:
        _work.push_back({c, n->getChild(0)});
        _work.push_back({-c, n->getChild(1)});
        ++expanded;
        sharedTest(n);
        break;
      case QacLaType::UnaryMinus:
        _work.push_back({-c, n->getChild(0)});
        ++expanded;
        sharedTest(n);
        break;
      case QacLaType::ScalProd: {
        QacLaObject* coefs = n->getChild(0);
        QacLaObject* exprs = n->getChild(1);
        bool floatCoefs = coefs->getType() == QacLaType::FloatArray;
        long size = exprs->getNbChildren();
        bool allOne = true, allMinusOne = true;
        for (long i = 0; i < size; ++i) {
          double k = floatCoefs ? static_cast<QacLaFloatArray*>(coefs)->getValue(i)
                                : double(static_cast<QacLaIntArray*>(coefs)->getValue(i));
          allOne = allOne && k == 1;
          allMinusOne = allMinusOne && k == -1;
          _work.push_back({c * k, exprs->getChild(i)});
        }
        ++expanded;
        if (n->getNbParents() >= 2) ++cost;
        if (allOne || allMinusOne || size < 2) _rewrite = 1;
        break;
      }
      case QacLaType::Times: {
        double v;
        if (knownValue(n->getChild(0), v) && representable(c * v)) {
          _work.push_back({c * v, n->getChild(1)});
        } else if (knownValue(n->getChild(1), v) && representable(c * v)) {
          _work.push_back({c * v, n->getChild(0)});
        } else {
          atomic = true;
          break;
        }
        ++expanded;
        sharedTest(n);
        break;
      }
      case QacLaType::FloatDiv: {
        QacLaObject* divisor = n->getChild(1);
        double t;
        if (divisor->getType() == QacLaType::True) {
          _work.push_back({c, n->getChild(0)});
        } else if (knownValue(divisor, t) && t != 0) {
          _work.push_back({c / t, n->getChild(0)});
        } else {
          if (knownValue(divisor, t)) _model->setInconsistent();
          atomic = true;
          break;
        }
        ++expanded;
        if (n->getNbParents() >= 2) ++cost;
        break;
      }
      case QacLaType::Constant: {
        double p = c * static_cast<QacLaConstant*>(n)->getValue();
        if (!representable(p)) {
          atomic = true;
          break;
        }
        foldConstant(p);
        ++folded;
        break;
      }
      case QacLaType::True:
        foldConstant(c);
        ++folded;
        break;
      case QacLaType::False: ++folded; break;
      default: atomic = true; break;
    }
    if (atomic) {
      addAtomic(c, n, overflow, maxTerms);
      if (overflow) return 0;
    }
  }
  clearIndex();
  removeZeroTerms();
  if (_rewrite) return 1;
  if (folded > 1) {
    _rewrite = 1;
    return 1;
  }
  long f = roots >= 2 || _constant != 0 ? 1 : 0;
  long n = long(_terms.size());
  auto unit = [](double k) { return k == 1 || k == -1; };
  if (n == 1) {
    double k = _terms[0].coef;
    cost += k == 1 ? f : k == -1 ? 1 : f + 1;
  } else if (n == 2) {
    double a = _terms[0].coef, b = _terms[1].coef;
    if (unit(a) && unit(b))
      cost += a == -1 && b == -1 && f == 0 ? 2 : 1 + f;
    else if (unit(a) || unit(b))
      cost += 2 + f;
    else
      cost += 3 + f;
  } else if (n >= 3) {
    cost += f + 1;
  }
  _rewrite = cost < expanded ? 1 : 0;
  return 1;
}

void QacLaLinearExprProcessor::removeZeroTerms() {
  std::size_t k = 0;
  bool removed = false;
  for (const Term& t : _terms) {
    if (t.coef == 0) {
      removed = true;
      continue;
    }
    _terms[k++] = t;
  }
  _terms.resize(k);
  if (removed) _rewrite = 1;
}

bool QacLaLinearExprProcessor::partiallyEvaluate() {
  NearestRounding rounding;
  long k = _constant != 0 ? 1 : 0;
  std::size_t kept = 0;
  for (const Term& t : _terms) {
    if (t.coef == 0) {
      k = 2;
      continue;
    }
    double v;
    if (knownValue(t.expr, v)) {
      double s = t.expr->getType() == QacLaType::True ? _constant + t.coef : std::fma(t.coef, v, _constant);
      if (representable(s)) {
        _constant = s;
        ++k;
        continue;
      }
    }
    _terms[kept++] = t;
  }
  _terms.resize(kept);
  return k >= 2;
}

void QacLaLinearExprProcessor::reduceCoefs() {
  if (!integerExact(_constant)) return;
  double g = _constant != 0 ? std::fabs(_constant) : -1;
  for (const Term& t : _terms) {
    if (!integerExact(t.coef) || !t.expr->isKindOf(QacLaFlavor::IntExpr)) return;
    if (t.coef != 0 && (g < 0 || std::fabs(t.coef) < g)) g = std::fabs(t.coef);
  }
  if (g < 0 || g == 1) return;
  long d = long(g);
  if (long(_constant) % d != 0) return;
  for (const Term& t : _terms)
    if (long(t.coef) % d != 0) return;
  _constant = double(long(_constant) / d);
  for (Term& t : _terms) t.coef = double(long(t.coef) / d);
  _rewrite = 1;
}

bool QacLaLinearExprProcessor::PreferCommonSubexpr(QacLaObject* n) {
  for (;;) {
    switch (n->getType()) {
      case QacLaType::Constant:
      case QacLaType::FloatVar:
      case QacLaType::IntVar: return false;
      case QacLaType::UnaryMinus: n = n->getChild(0); break;
      case QacLaType::Plus:
      case QacLaType::Minus:
      case QacLaType::Times:
        if (n->getChild(0)->getType() == QacLaType::Constant)
          n = n->getChild(1);
        else if (n->getChild(1)->getType() == QacLaType::Constant)
          n = n->getChild(0);
        else
          return true;
        break;
      default: return true;
    }
  }
}

QacLaObject* QacLaLinearExprProcessor::createTermExpr(long i, long negate) {
  double c = negate ? -_terms[i].coef : _terms[i].coef;
  QacLaObject* x = _terms[i].expr;
  if (c == 1) return x;
  if (c == -1) return _model->createUnaryMinus(x);
  return _model->createTimes(_model->createConstant(c), x);
}

QacLaObject* QacLaLinearExprProcessor::addTermExpr(QacLaObject* e, long i) {
  double c = _terms[i].coef;
  QacLaObject* x = _terms[i].expr;
  if (c == 1) return _model->createPlus(e, x);
  if (c == -1) return _model->createMinus(e, x);
  return _model->createPlus(e, _model->createTimes(_model->createConstant(c), x));
}

QacLaObject* QacLaLinearExprProcessor::createScalProdWithoutConstant() {
  long n = long(_terms.size());
  for (const Term& t : _terms)
    if (!integerExact(t.coef) || !QacLaIsIntegerLike(t.expr->getFlavor())) return createFloatScalProdWithoutConstant();
  _intCoefs.clear();
  _nodes.clear();
  for (const Term& t : _terms) {
    _intCoefs.push_back(long(t.coef));
    _nodes.push_back(t.expr);
  }
  QacLaObject* coefs = _model->createIntArray(n, _intCoefs.data());
  return _model->createScalProd(coefs, _model->createIntExprArray(n, _nodes.data()));
}

QacLaObject* QacLaLinearExprProcessor::createFloatScalProdWithoutConstant() {
  long n = long(_terms.size());
  _floatCoefs.clear();
  _nodes.clear();
  for (const Term& t : _terms) {
    _floatCoefs.push_back(t.coef);
    _nodes.push_back(t.expr);
  }
  QacLaObject* coefs = _model->createFloatArray(n, _floatCoefs.data());
  return _model->createScalProd(coefs, _model->createFloatExprArray(n, _nodes.data()));
}

QacLaObject* QacLaLinearExprProcessor::createExprInternal() {
  long n = long(_terms.size());
  double k = _constant;
  if (n == 0) return _model->createConstant(k);
  if (n == 1) return k == 0 ? createTermExpr(0, 0) : addTermExpr(_model->createConstant(k), 0);
  auto unit = [](double c) { return c == 1 || c == -1; };
  if (n == 2 && (unit(_terms[0].coef) || unit(_terms[1].coef))) {
    if (k != 0) return addTermExpr(addTermExpr(_model->createConstant(k), 0), 1);
    if (_terms[1].coef >= 0) return addTermExpr(createTermExpr(1, 0), 0);
    return addTermExpr(createTermExpr(0, 0), 1);
  }
  bool allOne = true, allMinusOne = true;
  for (const Term& t : _terms) {
    allOne = allOne && t.coef == 1;
    allMinusOne = allMinusOne && t.coef == -1;
  }
  if (allOne || allMinusOne) {
    _nodes.clear();
    for (const Term& t : _terms) _nodes.push_back(t.expr);
    double extra = allOne ? k : -k;
    if (extra != 0) _nodes.push_back(_model->createConstant(extra));
    QacLaObject* sum = _model->createSum(_model->createFloatExprArray(long(_nodes.size()), _nodes.data()));
    return allOne ? sum : _model->createUnaryMinus(sum);
  }
  QacLaObject* s = createScalProdWithoutConstant();
  if (k > 0) return _model->createPlus(s, _model->createConstant(k));
  if (k < 0) return _model->createMinus(s, _model->createConstant(-k));
  return s;
}
