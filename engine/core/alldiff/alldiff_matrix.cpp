#include "engine/core/alldiff/alldiff_matrix.h"

#include <ostream>

#include "engine/core/alldiff/alldiff.h"

namespace {

// The all-different at the extended level over n consecutive elements.
void AddAllDiff(QacZTRManagerI* m, const QacZTRIntVarArray& vars) {
  m->add(QacAllDiff(m, vars._getSize(), vars.getImpl(), 3), nullptr);
}

// The values `x` lost since its demons last ran, within 0..limit-1.
template <class F>
void ForEachLost(QacZTRManagerI* m, QacZTRIntVarI* x, long limit, F f) {
  QacDeltaIteratorI* it = x->getDeltaIterator(m->_deltaMemory);
  long v;
  while (it->next(v))
    if (v >= 0 && v < limit) f(v);
}

}  // namespace

// --- the matrix ---

QacZTRAllDiffMatrixCtI::QacZTRAllDiffMatrixCtI(QacZTRManagerI* manager, long n, QacZTRIntVarArray variables,
                                               long makeSymbols, QacZTRIntVarArray symbols)
    : QacZTRConstraintI(manager), _n(n), _variables(variables), _makeSymbols(makeSymbols), _symbols(symbols) {}

QacZTRIntVarArray QacZTRAllDiffMatrixCtI::getRowVars(long i) const {
  QacZTRIntVarArray a;
  a._ctor(_manager, _n);
  for (long j = 0; j < _n; ++j) a[j] = _variables[i * _n + j];
  return a;
}

QacZTRIntVarArray QacZTRAllDiffMatrixCtI::getColumnVars(long j) const {
  QacZTRIntVarArray a;
  a._ctor(_manager, _n);
  for (long i = 0; i < _n; ++i) a[i] = _variables[i * _n + j];
  return a;
}

QacZTRIntVarArray QacZTRAllDiffMatrixCtI::getSymbolVars(long v) const {
  QacZTRIntVarArray a;
  a._ctor(_manager, _n);
  for (long i = 0; i < _n; ++i) a[i] = _symbols[v * _n + i];
  return a;
}

void QacZTRAllDiffMatrixCtI::propagate() {
  for (long i = 0; i < _n; ++i) AddAllDiff(_manager, getRowVars(i));
  for (long j = 0; j < _n; ++j) AddAllDiff(_manager, getColumnVars(j));
  if (_makeSymbols) _symbols._ctor(_manager, _n * _n, 0, _n - 1);
  _manager->add(new (_manager->getHeap()) QacZTRLinkVarsAndSymbolVarsCtI(_manager, _n, _n, _n, _variables.getImpl(),
                                                              _symbols.getImpl()),
                nullptr);
  for (long v = 0; v < _n; ++v) AddAllDiff(_manager, getSymbolVars(v));
}

// --- the link ---

QacZTRLinkVarsAndSymbolVarsCtI::QacZTRLinkVarsAndSymbolVarsCtI(QacZTRManagerI* manager, long rows, long columns,
                                                               long values, QacZTRIntVarI** x, QacZTRIntVarI** s)
    : QacZTRConstraintI(manager), _rows(rows), _columns(columns), _values(values), _x(x), _s(s) {}

void QacZTRLinkVarsAndSymbolVarsCtI::post() {
  for (long i = 0; i < _rows; ++i)
    for (long j = 0; j < _columns; ++j) {
      QacZTRIntVarI* x = _x[i * _columns + j];
      if (!x->isBound()) x->whenDomain(QacZTRFilterSymbolVarsDemon(_manager, this, i, j));
    }
  for (long v = 0; v < _values; ++v)
    for (long i = 0; i < _rows; ++i) {
      QacZTRIntVarI* s = _s[v * _rows + i];
      if (!s->isBound()) s->whenDomain(QacZTRFilterVarsDemon(_manager, this, v, i));
    }
}

void QacZTRLinkVarsAndSymbolVarsCtI::propagate() {
  for (long i = 0; i < _rows; ++i)
    for (long j = 0; j < _columns; ++j) {
      QacZTRIntVarI* x = _x[i * _columns + j];
      for (long v = 0; v < _values; ++v)
        if (!x->isInDomain(v)) _s[v * _rows + i]->removeValue(j);
    }
  for (long v = 0; v < _values; ++v)
    for (long i = 0; i < _rows; ++i) {
      QacZTRIntVarI* s = _s[v * _rows + i];
      for (long j = 0; j < _columns; ++j)
        if (!s->isInDomain(j)) _x[i * _columns + j]->removeValue(v);
    }
}

void QacZTRLinkVarsAndSymbolVarsCtI::filterSymbolVars(long i, long j) {
  ForEachLost(_manager, _x[i * _columns + j], _values, [&](long v) { _s[v * _rows + i]->removeValue(j); });
}

void QacZTRLinkVarsAndSymbolVarsCtI::filterVars(long v, long i) {
  ForEachLost(_manager, _s[v * _rows + i], _columns, [&](long j) { _x[i * _columns + j]->removeValue(v); });
}

void QacZTRFilterSymbolVarsDemonI::display(std::ostream& out) const { out << "QacZTRFilterSymbolVarsDemon"; }

void QacZTRFilterVarsDemonI::display(std::ostream& out) const { out << "QacZTRFilterVarsDemon"; }

QacZTRFilterSymbolVarsDemonI* QacZTRFilterSymbolVarsDemon(QacZTRManagerI* manager,
                                                          QacZTRLinkVarsAndSymbolVarsCtI* ct, long i, long j) {
  return new (manager->getHeap()) QacZTRFilterSymbolVarsDemonI(manager, ct, i, j);
}

QacZTRFilterVarsDemonI* QacZTRFilterVarsDemon(QacZTRManagerI* manager, QacZTRLinkVarsAndSymbolVarsCtI* ct, long v,
                                              long i) {
  return new (manager->getHeap()) QacZTRFilterVarsDemonI(manager, ct, v, i);
}

// --- builders ---

QacZTRAllDiffMatrixCtI* QacAllDiffMatrix(long n, QacZTRIntVarArray variables) {
  QacZTRManagerI* m = variables._getManagerI();
  return new (m->getHeap()) QacZTRAllDiffMatrixCtI(m, n, variables, 1, QacZTRIntVarArray());
}

QacZTRAllDiffMatrixCtI* QacAllDiffMatrix(long n, QacZTRIntVarArray variables, QacZTRIntVarArray symbols) {
  QacZTRManagerI* m = variables._getManagerI();
  return new (m->getHeap()) QacZTRAllDiffMatrixCtI(m, n, variables, 0, symbols);
}
