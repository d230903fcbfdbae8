// cards[j] counts the row's variables equal to values[j], and every window
// of `width` consecutive variables holds between min and max of them. The
// constraint posts one distribute per offset over abstractions of the row,
// each block counting the positions outside the values.
#pragma once

#include "engine/core/alldiff/filter_level.h"
#include "engine/core/arith/int_arrays.h"

// One block of a partition of the row.
struct QacZTRSequenceWithAbstractCardI {
  QacZTRIntVarI** _abstractVars = nullptr;
  long _size = 0;
  QacZTRIntVarI* _card = nullptr;
  long _abstractValue = 0;

  void init(QacZTRIntVarI** abstractVars, long size, QacZTRIntVarI* card, long abstractValue) {
    _abstractVars = abstractVars;
    _size = size;
    _card = card;
    _abstractValue = abstractValue;
  }
};

class QacZTRSequenceConstraintI : public QacZTRConstraintWithFilterI {
public:
  using Block = QacZTRSequenceWithAbstractCardI;

  QacZTRSequenceConstraintI(long min, long max, long width, QacZTRIntVarArray vars, QacZTRIntArray values,
                            QacZTRIntVarArray cards);

  void propagate() override {}
  void post() override;
  bool defineFilterLevel(QacFilterLevel level) override;

  void defineSequences(Block** blocks);
  void postDistributeConstraints(Block** blocks, const long* blockCounts);
  void postConstraintsBetweenAbstractCard(Block** blocks, const long* blockCounts);
  void postConstraintsBetweenSequences(const Block& a, const Block& b);

  // [u = a] and [w = b] against their difference d.
  void alphaAPropagation(QacZTRIntVarI* d, QacZTRIntVarI* w, long b);
  void alphaBPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a);
  void alphaABPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a, QacZTRIntVarI* w, long b);
  void varPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a);
  void varFXPropagation(QacZTRIntVarI* d, QacZTRIntVarI* u, long a, QacZTRIntVarI* w, long b);
  void varLYPropagation(QacZTRIntVarI* d, QacZTRIntVarI* w, long b, QacZTRIntVarI* u, long a);

  long _min;
  long _max;
  long _width;
  QacZTRIntVarArray _vars;
  QacZTRIntArray _values;
  QacZTRIntVarArray _cards;
  Block** _blocks = nullptr;
  long* _blockCounts = nullptr;
  // Set once the links between blocks are posted on this branch.
  long _linked = 0;
};

// A new array of array[start .. start + size - 1]; bad bounds throw the
// engine exception with code -1.
QacZTRIntVarArray Extract(QacZTRIntVarArray array, long start, long size);

// Unposted.
QacZTRConstraintI* QacSequence(long min, long max, long width, QacZTRIntVarArray vars, QacZTRIntArray values,
                               QacZTRIntVarArray cards);
QacZTRConstraintI* QacSequence(long min, long max, long width, QacZTRIntVarArray vars, QacZTRIntArray values,
                               QacZTRIntVarArray cards, QacFilterLevel level);
