// Column types, conversion types, and removal of rows and columns.
#include <climits>

#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/forall.h"
#include "modelling/objects/extractable_array.h"

void QorVoraxI::setType(const int* cell, Type letter) {
  invalidate();
  int i = *cell;
  if (ctype[i] == 'C') ++nIntCols;
  if (letter == 'C') --nIntCols;
  ctype[i] = static_cast<char>(letter);
  ctypeFlushed = 0;
}

void QorVoraxI::setType(const QorCarray<int*>& cells, const QorCarray<char>& letters) {
  invalidate();
  for (long k = 0; k < cells.num; ++k) {
    int i = *cells[k];
    if (ctype[i] != 'C') --nIntCols;
    ctype[i] = letters[k];
    if (ctype[i] != 'C') ++nIntCols;
  }
  ctypeFlushed = 0;
}

void QorVoraxI::getType(QorCarray<char>& out, const QorCarray<int*>& cells) const {
  out.num = 0;
  for (long k = 0; k < cells.num; ++k) out.add(ctype[*cells[k]]);
}

void QorVoraxI::setConvType(const QorCarray<int*>& cells, const QorCarray<char>& letters) {
  for (long k = 0; k < cells.num; ++k) convType[*cells[k]] = letters[k];
}

void QorVoraxI::getConvType(QorCarray<char>& out, const QorCarray<int*>& cells) const {
  out.num = 0;
  for (long k = 0; k < cells.num; ++k) out.add(convType[*cells[k]]);
}

template <class T>
static void eraseAt(QorCarray<T>& a, long i) {
  if (i < 0 || i >= a.num) return;
  for (long j = i + 1; j < a.num; ++j) a[j - 1] = a[j];
  --a.num;
}

template <class T>
static void keepUnmarked(QorCarray<T>& a, const QorCarray<int>& marks) {
  long k = 0;
  for (long j = 0; j < a.num; ++j)
    if (j >= marks.num || !marks[j]) a[k++] = a[j];
  a.num = k;
}

void QorVoraxI::removeFromCtype(const int* cell) {
  invalidate();
  int i = *cell;
  if (i >= 0 && i < ctype.num && ctype[i] != 'C') --nIntCols;
  eraseAt(ctype, i);
  ctypeFlushed = 0;
  eraseAt(convType, i);
}

void QorVoraxI::markColumns(const QorCarray<int*>& cells, QorCarray<int>& marks) const {
  if (marks.num > 0) return;
  marks.setMinSize(nCols);
  for (int i = 0; i < nCols; ++i) marks[i] = 0;
  for (long k = 0; k < cells.num; ++k) marks[*cells[k]] = 1;
}

void QorVoraxI::removeFromCtype(const QorCarray<int*>& cells, QorCarray<int>& marks) {
  invalidate();
  markColumns(cells, marks);
  for (long j = 0; j < ctype.num && j < marks.num; ++j)
    if (marks[j] && ctype[j] != 'C') --nIntCols;
  keepUnmarked(ctype, marks);
  keepUnmarked(convType, marks);
  ctypeFlushed = 0;
}

void QorVoraxI::removeFromOrder(const int* cell) {
  int i = *cell;
  if (i < 0 || i >= priority.num) return;
  eraseAt(priority, i);
  eraseAt(direction, i);
}

void QorVoraxI::removeFromOrder(const QorCarray<int*>& cells, QorCarray<int>& marks) {
  markColumns(cells, marks);
  keepUnmarked(priority, marks);
  keepUnmarked(direction, marks);
}

void QorVoraxI::removeRow(const int* cell) {
  invalidate();
  int i = *cell;
  rowIndexManager->remove(i);
  if (i >= nRows) return;
  flush(1);
  fixProbType();
  if (int st = cache->getHook()->delRows(env, lp, i, i)) vrxthrow(st);
  --nRows;
}

void QorVoraxI::removeRows(const QorCarray<int*>& cells) {
  invalidate();
  int n = cells.num > INT_MAX ? INT_MAX : static_cast<int>(cells.num);
  flush(1);
  fixProbType();
  QorCarray<int> marks(nRows > 0 ? nRows : 1);
  marks.setMinSize(nRows);
  for (int i = 0; i < nRows; ++i) marks[i] = 0;
  for (int k = 0; k < n; ++k) marks[*cells[k]] = 1;
  if (int st = cache->getHook()->delRows(env, lp, marks.data)) vrxthrow(st);
  nRows -= n;
  rowIndexManager->remove(cells);
}

void QorVoraxI::removeColumn(const int* cell) {
  flush(1);
  fixProbType();
  invalidate();
  int i = *cell;
  removeFromCtype(cell);
  removeFromOrder(cell);
  removeFromFilters(cell);
  if (int st = cache->getHook()->delCols(env, lp, i, i)) vrxthrow(st);
  --nCols;
  colIndexManager->remove(i);
  fixQCs();
}

void QorVoraxI::removeColumns(const QorCarray<int*>& cells) {
  int n = cells.num > INT_MAX ? INT_MAX : static_cast<int>(cells.num);
  if (n == 0) return;
  flush(1);
  fixProbType();
  invalidate();
  tmpInt.num = 0;
  removeFromCtype(cells, tmpInt);
  removeFromOrder(cells, tmpInt);
  removeFromFilters(cells, tmpInt);
  markColumns(cells, tmpInt);
  if (int st = cache->getHook()->delCols(env, lp, tmpInt.data)) vrxthrow(st);
  nCols -= n;
  colIndexManager->remove(cells);
  fixQCs();
}

void QorVoraxI::getForAllRanges(QorExtractableArray output, const QorConstraintI* forall) const {
  const QorExtractableI* e = forall;
  if (!forall || !e->isType(QorForAllI::GetTypeInfo()) || !extractorManager->isExtracted(e)) throwNotExtracted(e);
  const long id = e->getId();
  const long n = extractorManager->getConNadded(id);
  for (long i = 0; i < n; ++i) output.add(QorExtractable(extractorManager->getConAdded(id, i)));
}
