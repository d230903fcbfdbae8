// Small services the compiler front shares: interned texts, operator and
// type codes, and the internal assertion of the syntax tree.
#pragma once

#include <cstddef>
#include <string>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"

class QorEnvI;

namespace kalfront {

// Interned text: equal texts give the same pointer for the life of the process.
// TEMPORARY stand-in for QorEnvI::makeSymbol.
const char* intern(QorEnvI* env, const char* text);
const char* intern(QorEnvI* env, const std::string& text);

}  // namespace kalfront

#define KAL_TREE_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

// Source location of a syntax-tree node: first line, first column, last line,
// last column (one past) and the source name. Locations are interned for the
// life of the process, so nodes share them and compare them by address.
struct QorKalSrcLoc {
  int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
  const char* source = nullptr;  // interned
  static const QorKalSrcLoc UNKNOWN;
  static const QorKalSrcLoc* Get(int fl, int fc, int ll, int lc, const char* source);
  // The same, for a source name that kalfront::intern already gave.
  static const QorKalSrcLoc* GetInterned(int fl, int fc, int ll, int lc, const char* source);
  bool operator==(const QorKalSrcLoc& o) const {
    return firstLine == o.firstLine && firstColumn == o.firstColumn && lastLine == o.lastLine &&
           lastColumn == o.lastColumn && source == o.source;
  }
  bool isUnknown() const { return *this == UNKNOWN; }
  static size_t Hash(const QorKalSrcLoc& l);
  // The pooled location of the error handler's layer for the same span.
  const QorKalLocationI& toLocation(QorEnvI* env) const;
};

class QorKalType;
class QorKalOperator;

// Operators as the parser writes them. The expression keeps the code and the
// process-wide operator object that the types layer maps it to.
enum class QorKalOpCode : int {
  NONE = 0,
  EQ, NE, LE, LT, GE, GT, PLUS, MINUS, MULT, DIV, DIVINT, MOD, MOD2, IN_OPER, NOTIN,
  INTER, UNION, DIFF, SYMDIFF, POW, AND, OR, IMPLY, NEG, NOT,
  SUM, MINOP, MAXOP, PROD, OROP, ANDOP, FORALL, ALLOP, CONDITIONAL,
  LELE, LELT, LTLE, LTLT, GEGE, GEGT, GTGE, GTGT, NO_RANGE_OP,
};

// Built-in types that the parser names directly.
enum class QorKalTypeCode : int {
  NONE = 0,
  INT, FLOAT, BOOLEAN, INT_PLUS, FLOAT_PLUS, STRING, RANGE_INT, RANGE_FLOAT, CONSTRAINT,
  PWL_FUNCTION, STEP_FUNCTION, CUMUL_FUNCTION, INTERVAL, SEQUENCE, STATE_FUNCTION,
};

namespace kalfront {
// The operator's written name ("+", "<=", "<=.<=", "sum" ...).
const char* opName(QorKalOpCode op);
// The combined operator of a chained comparison (LE,LT -> LELT ...).
QorKalOpCode rangeOp(QorKalOpCode first, QorKalOpCode second);
// The predefined operator and type objects of the types layer.
const QorKalOperator* operatorObject(QorKalOpCode op);
const QorKalType* typeObject(QorKalTypeCode t);
const char* typeName(QorKalTypeCode t);
}  // namespace kalfront
