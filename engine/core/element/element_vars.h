// Y = A[X] over an array A of variables, positions from 0: X and Y kept
// domain consistent through one recorded support per value; once X is
// fixed, Y and the chosen variable are kept equal.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;
class QacDomainIndexerI;

class QacGenElemI : public QacZTRConstraintI {
public:
  struct Cell {
    Cell* _next;
    long _value;
  };

  QacGenElemI(QacZTRManagerI* manager, QacZTRIntVarI* y, QacZTRIntVarI* const* vars, long n, QacZTRIntVarI* x);
  void propagate() override;
  void prepropagate() override {}
  void post() override;

  void xDomain();
  void yDomain();
  void aDomain(long position);
  long findXSupport(long p) const;
  long findYSupport(long k) const;
  void updateXSupport(long p);
  void updateYSupport(long k);
  void moveAnyXSupportsForY(long v);
  static void UpdateDomain(QacZTRIntVarI* target, QacZTRIntVarI* source);

  // The Y index of v, -1 when the tables do not know v.
  long yIndex(long v) const;
  bool tablesBuilt() const { return _ySupport != nullptr; }

  QacZTRIntVarI* _y;
  QacDomainIndexerI* _indexer = nullptr;
  QacZTRIntVarI* _x;
  QacZTRIntVarI** _vars;
  long _size;
  long _m = 0;
  long* _ySupport = nullptr;
  long* _xSupport = nullptr;
  Cell** _xSupportedBy = nullptr;
  Cell** _ySupportedBy = nullptr;
  Cell** _xCells = nullptr;  // the cell of each position
  Cell** _yCells = nullptr;  // the cell of each Y index
  QacIDemonI** _aDemons = nullptr;
  long _buildSupports = 1;

private:
  void push(Cell** lists, long list, Cell* cell);
  void unlink(Cell** lists, long list, Cell* cell);
};

// Unposted.
QacZTRConstraintI* QacGenElementEqInternal(QacZTRIntVarI* y, QacZTRIntVarI* const* vars, long n, QacZTRIntVarI* x,
                                           const char* name);
