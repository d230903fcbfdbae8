#include "language/evaluator/data_iterators.h"

#include "language/evaluator/eval_expr.h"

QorEvalClosedIntIterator::QorEvalClosedIntIterator(QorGenAlloc* alloc, QorIntDataIterator* in)
    : QorEvalOpenIntIterator(alloc, nullptr, -QorEvalIntInf, QorEvalIntInf), inner(in) {
  ok = inner->ok;
  if (ok) current = inner->current;
}

void QorEvalClosedIntIterator::reset(bool flag) {
  inner->reset(flag);
  ok = inner->ok;
  if (ok) current = inner->current;
}

bool QorEvalClosedIntIterator::next() {
  bool r = inner->next();
  ok = r;
  if (r) current = inner->current;
  return r;
}

QorEvalClosedNumIterator::QorEvalClosedNumIterator(QorGenAlloc* alloc, QorNumDataIterator* in)
    : QorEvalOpenNumIterator(alloc, nullptr), inner(in) {
  ok = inner->ok;
  if (ok) current = inner->current;
}

void QorEvalClosedNumIterator::reset(bool flag) {
  inner->reset(flag);
  ok = inner->ok;
  if (ok) current = inner->current;
}

bool QorEvalClosedNumIterator::next() {
  bool r = inner->next();
  ok = r;
  if (r) current = inner->current;
  return r;
}

QorEvalClosedAnyIterator::QorEvalClosedAnyIterator(QorGenAlloc* alloc, QorAnyDataIterator* in)
    : QorEvalOpenAnyIterator(alloc, nullptr), inner(in) {
  ok = inner->ok;
  if (ok) current = inner->current;
}

void QorEvalClosedAnyIterator::reset(bool flag) {
  inner->reset(flag);
  ok = inner->ok;
  if (ok) current = inner->current;
}

bool QorEvalClosedAnyIterator::next() {
  bool r = inner->next();
  ok = r;
  if (r) current = inner->current;
  return r;
}

// --- counter ---

QorEvalIntCounterIterator::QorEvalIntCounterIterator(QorGenAlloc* alloc, QorInt lo, QorInt hi)
    : QorIntDataIterator(alloc, nullptr, -QorEvalIntInf, QorEvalIntInf), first(lo), last(hi) {
  reset(false);
}

void QorEvalIntCounterIterator::reset(bool) {
  QorInt lo = first > min ? first : min;
  QorInt hi = last < max ? last : max;
  position = 0;
  current = lo;
  ok = lo <= hi;
}

bool QorEvalIntCounterIterator::next() {
  if (!ok) return false;
  QorInt hi = last < max ? last : max;
  if (current >= hi) return ok = false;
  ++current;
  ++position;
  return ok = true;
}
