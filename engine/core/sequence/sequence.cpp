#include "engine/core/sequence/sequence.h"

#include <algorithm>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/count/distribute.h"
#include "engine/core/globals/abstraction.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"

namespace {

// Every link demon holds d, u with a, w with b, and runs one member: one
// class per member.
enum class LinkKind { AlphaA, AlphaB, AlphaAB, Var, VarFX, VarLY };

template <LinkKind K>
class QacZTRSequenceLinkDemonT : public QacIDemonI {
public:
  QacZTRSequenceLinkDemonT(QacZTRSequenceConstraintI* owner, QacZTRIntVarI* d, QacZTRIntVarI* u, long a,
                           QacZTRIntVarI* w, long b)
      : _owner(owner), _d(d), _u(u), _a(a), _w(w), _b(b) {}

  void propagate() override {
    if constexpr (K == LinkKind::AlphaA) _owner->alphaAPropagation(_d, _w, _b);
    else if constexpr (K == LinkKind::AlphaB) _owner->alphaBPropagation(_d, _u, _a);
    else if constexpr (K == LinkKind::AlphaAB) _owner->alphaABPropagation(_d, _u, _a, _w, _b);
    else if constexpr (K == LinkKind::Var) _owner->varPropagation(_d, _u, _a);
    else if constexpr (K == LinkKind::VarFX) _owner->varFXPropagation(_d, _u, _a, _w, _b);
    else _owner->varLYPropagation(_d, _w, _b, _u, _a);
  }
  void display(std::ostream& out) const override {
    static const char* const names[] = {
        "QacZTRSequenceConstraintIAlphaAPropagation", "QacZTRSequenceConstraintIAlphaBPropagation",
        "QacZTRSequenceConstraintIAlphaABPropagation", "QacZTRSequenceConstraintIVarPropagation",
        "QacZTRSequenceConstraintIVarFXPropagation",   "QacZTRSequenceConstraintIVarLYPropagation"};
    out << names[static_cast<int>(K)];
  }

  QacZTRSequenceConstraintI* _owner;
  QacZTRIntVarI* _d;
  QacZTRIntVarI* _u;
  long _a;
  QacZTRIntVarI* _w;
  long _b;
};

using QacZTRSequenceConstraintIAlphaAPropagationI = QacZTRSequenceLinkDemonT<LinkKind::AlphaA>;
using QacZTRSequenceConstraintIAlphaBPropagationI = QacZTRSequenceLinkDemonT<LinkKind::AlphaB>;
using QacZTRSequenceConstraintIAlphaABPropagationI = QacZTRSequenceLinkDemonT<LinkKind::AlphaAB>;
using QacZTRSequenceConstraintIVarPropagationI = QacZTRSequenceLinkDemonT<LinkKind::Var>;
using QacZTRSequenceConstraintIVarFXPropagationI = QacZTRSequenceLinkDemonT<LinkKind::VarFX>;
using QacZTRSequenceConstraintIVarLYPropagationI = QacZTRSequenceLinkDemonT<LinkKind::VarLY>;

QacZTRIntVarI* newVar(QacZTRManagerI* m, long lo, long hi) {
  QacZTRIntVar x;
  x._ctor(m, lo, hi);
  return x.getVarImpl();
}

}  // namespace

QacZTRIntVarArray Extract(QacZTRIntVarArray array, long start, long size) {
  if (start < 0) throw QacException(-1, "Bad index when extracting an QacIntVarArray");
  if (start + size > array._getSize()) throw QacException(-1, "Bad index/size when extracting an QacIntVarArray");
  QacZTRIntVarArray out;
  out._ctor(array._getManagerI(), size);
  for (long i = 0; i < size; ++i) out[i] = array[start + i];
  return out;
}

QacZTRSequenceConstraintI::QacZTRSequenceConstraintI(long min, long max, long width, QacZTRIntVarArray vars,
                                                     QacZTRIntArray values, QacZTRIntVarArray cards)
    : QacZTRConstraintWithFilterI(vars._getManagerI(), QacSequenceCt, QacFilterBasic), _min(min), _max(max),
      _width(width), _vars(vars), _values(values), _cards(cards) {}

void QacZTRSequenceConstraintI::post() {
  const long q = _width, n = _vars._getSize();
  if (q <= 0) return;
  _blocks = QacHeapArray<Block*>(_manager, q);
  _blockCounts = QacHeapArray<long>(_manager, q);
  for (long k = 0; k < q; ++k) {
    const long rest = n - k;
    _blockCounts[k] = k == 0 ? n / q + (n % q != 0 ? 1 : 0) : 1 + rest / q + (rest % q != 0 ? 1 : 0);
    if (rest < 0) _blockCounts[k] = 1;
    _blocks[k] = QacHeapArray<Block>(_manager, _blockCounts[k]);
  }
  defineSequences(_blocks);
  postDistributeConstraints(_blocks, _blockCounts);
  initFilterLevel();
}

void QacZTRSequenceConstraintI::defineSequences(Block** blocks) {
  QacZTRManagerI* m = _manager;
  const long q = _width, n = _vars._getSize(), nv = _values.getImpl() ? _values._getSize() : 0;
  long top = -9007199254740991L;
  for (long i = 0; i < n; ++i) top = std::max(top, _vars[i]->getMax());
  for (long j = 0; j < nv; ++j) top = std::max(top, _values[j]);
  const long base = top + 1;
  auto fill = [&](Block& block, long index, long start, long size, long lo, long hi) {
    QacZTRIntVarArray window = Extract(_vars, start, size);
    if (lo > hi) fail();
    QacZTRIntVarI** abstract =
        QacAbstraction(m, window.getImpl(), size, nv > 0 ? _values.getImpl() : nullptr, nv, base + index);
    block.init(abstract, size, newVar(m, lo, hi), base + index);
  };
  // A short block bounds its outside positions only as part of a whole
  // window around it; a row shorter than the width has no window at all.
  const bool inWindow = n >= q;
  auto shortLo = [&](long size) { return inWindow ? std::max(0L, size - _max) : 0; };
  auto shortHi = [&](long size) { return inWindow ? q - _min : size; };
  for (long k = 0; k < q; ++k) {
    long b = 0;
    if (k >= 1) {
      fill(blocks[k][b], b, 0, k, shortLo(k), shortHi(k));
      ++b;
    }
    const long whole = k <= n ? (n - k) / q : 0;
    for (long j = 0; j < whole; ++j, ++b) fill(blocks[k][b], b, k + j * q, q, q - _max, q - _min);
    const long e = k <= n ? (n - k) % q : 0;
    if (e != 0) fill(blocks[k][b], b, n - e, e, shortLo(e), shortHi(e));
  }
}

void QacZTRSequenceConstraintI::postDistributeConstraints(Block** blocks, const long* blockCounts) {
  QacZTRManagerI* m = _manager;
  const long n = _vars._getSize(), nv = _values.getImpl() ? _values._getSize() : 0;
  for (long k = 0; k < _width; ++k) {
    const long nb = blockCounts[k];
    QacZTRIntVarArray vars, cards;
    QacZTRIntArray values;
    vars._ctor(m, n);
    cards._ctor(m, nb + nv);
    values._ctor(m, nb + nv, 0L);
    long p = 0;
    for (long b = 0; b < nb; ++b) {
      const Block& block = blocks[k][b];
      for (long t = 0; t < block._size && p < n; ++t) vars[p++] = block._abstractVars[t];
      cards[b] = block._card;
      values[b] = block._abstractValue;
    }
    for (long j = 0; j < nv; ++j) {
      cards[nb + j] = _cards[j];
      values[nb + j] = _values[j];
    }
    addFilterLevelCt(QacNewDistribute(cards, values, vars, getFilterLevel(), true));
  }
}

bool QacZTRSequenceConstraintI::defineFilterLevel(QacFilterLevel level) {
  if (level >= QacFilterLow && level <= QacFilterMedium) return true;
  if (level != QacFilterExtended) return false;
  changeLevelForAddedCt(QacFilterExtended);
  if (_blocks && !_linked) {
    _manager->saveValue(&_linked);
    _linked = 1;
    postConstraintsBetweenAbstractCard(_blocks, _blockCounts);
  }
  return true;
}

void QacZTRSequenceConstraintI::postConstraintsBetweenAbstractCard(Block** blocks, const long* blockCounts) {
  const long q = _width;
  // Linking needs two partitions at least.
  if (q < 2) return;
  for (long i = 0; i + 1 < blockCounts[1]; ++i) postConstraintsBetweenSequences(blocks[0][i], blocks[1][i + 1]);
  for (long k = 1; k <= q - 2; ++k)
    for (long j = 0; j < blockCounts[k + 1] && j < blockCounts[k]; ++j)
      postConstraintsBetweenSequences(blocks[k][j], blocks[k + 1][j]);
  // With a row one shorter than the width, the last prefix and the block of
  // offset 0 hold the same positions: they are no shift of each other.
  if (_vars._getSize() < q) return;
  for (long j = 0; j < blockCounts[0] && j < blockCounts[q - 1]; ++j)
    postConstraintsBetweenSequences(blocks[q - 1][j], blocks[0][j]);
}

void QacZTRSequenceConstraintI::postConstraintsBetweenSequences(const Block& A, const Block& B) {
  QacZTRManagerI* m = _manager;
  const long a = A._abstractValue, b = B._abstractValue;
  QacZTRIntVarI* u = A._abstractVars[0];
  QacZTRIntVarI* w = B._abstractVars[B._size - 1];
  long lo, hi;
  if (A._size == B._size) {
    lo = -1, hi = 1;
  } else if (A._size == B._size + 1) {
    lo = 0, hi = 1;
  } else if (B._size == A._size + 1) {
    lo = -1, hi = 0;
  } else {
    return;
  }
  // d = card(A) - card(B), as card(A) = card(B) + d.
  QacZTRIntVarI* d = newVar(m, lo, hi);
  auto** terms = QacHeapArray<QacZTRIntExpI*>(m, 2);
  terms[0] = B._card;
  terms[1] = d;
  add(QacEq(A._card, QacSum(m, 2, terms)));
  if (A._size == B._size) {
    d->whenValue(new (m) QacZTRSequenceConstraintIAlphaABPropagationI(this, d, u, a, w, b));
    u->whenDomain(new (m) QacZTRSequenceConstraintIVarFXPropagationI(this, d, u, a, w, b));
    w->whenDomain(new (m) QacZTRSequenceConstraintIVarLYPropagationI(this, d, u, a, w, b));
  } else if (A._size == B._size + 1) {
    d->whenValue(new (m) QacZTRSequenceConstraintIAlphaBPropagationI(this, d, u, a, w, b));
    u->whenDomain(new (m) QacZTRSequenceConstraintIVarPropagationI(this, d, u, a, w, b));
  } else {
    // d = -[w = b]: the demons see w with b in the place of u with a.
    d->whenValue(new (m) QacZTRSequenceConstraintIAlphaAPropagationI(this, d, w, b, w, b));
    w->whenDomain(new (m) QacZTRSequenceConstraintIVarPropagationI(this, d, w, b, w, b));
  }
}

void QacZTRSequenceConstraintI::alphaAPropagation(QacZTRIntVarI* d, QacZTRIntVarI* w, long b) {
  if (d->getValue() == -1)
    w->setValue(b);
  else
    w->removeValue(b);
}

void QacZTRSequenceConstraintI::alphaBPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a) {
  if (d->getValue() == 1)
    u->setValue(a);
  else
    u->removeValue(a);
}

void QacZTRSequenceConstraintI::alphaABPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a, QacZTRIntVarI* w,
                                                   long b) {
  const long v = d->getValue();
  if (v == 1) {
    u->setValue(a);
    w->removeValue(b);
  } else if (v == -1) {
    u->removeValue(a);
    w->setValue(b);
  } else {
    if (!u->isInDomain(a))
      w->removeValue(b);
    else if (u->isBound())
      w->setValue(b);
    if (!w->isInDomain(b))
      u->removeValue(a);
    else if (w->isBound())
      u->setValue(a);
  }
}

void QacZTRSequenceConstraintI::varPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a) {
  if (!u->isInDomain(a))
    d->setValue(0);
  else if (u->isBound())
    d->removeValue(0);
}

void QacZTRSequenceConstraintI::varFXPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a, QacZTRIntVarI* w,
                                                 long b) {
  if (!u->isInDomain(a))
    d->removeValue(1);
  else if (u->isBound())
    d->removeValue(-1);
  if (d->isBound() && d->getValue() == 0) {
    if (!u->isInDomain(a))
      w->removeValue(b);
    else if (u->isBound())
      w->setValue(b);
  }
}

void QacZTRSequenceConstraintI::varLYPropagation(QacZTRIntVarI* d, QacZTRIntVarI* w, long b, QacZTRIntVarI* u,
                                                 long a) {
  if (!w->isInDomain(b))
    d->removeValue(-1);
  else if (w->isBound())
    d->removeValue(1);
  if (d->isBound() && d->getValue() == 0) {
    if (!w->isInDomain(b))
      u->removeValue(a);
    else if (w->isBound())
      u->setValue(a);
  }
}

QacZTRConstraintI* QacSequence(long min, long max, long width, QacZTRIntVarArray vars, QacZTRIntArray values,
                               QacZTRIntVarArray cards) {
  return new (vars._getManagerI()) QacZTRSequenceConstraintI(min, max, width, vars, values, cards);
}

QacZTRConstraintI* QacSequence(long min, long max, long width, QacZTRIntVarArray vars, QacZTRIntArray values,
                               QacZTRIntVarArray cards, QacFilterLevel level) {
  auto* ct = new (vars._getManagerI()) QacZTRSequenceConstraintI(min, max, width, vars, values, cards);
  ct->setFilterLevel(level);
  return ct;
}
