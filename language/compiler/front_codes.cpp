#include "language/elements/front_support.h"

#include "language/types/operator.h"
#include "language/types/type.h"

namespace kalfront {

const char* opName(QorKalOpCode op) {
  switch (op) {
    case QorKalOpCode::EQ: return "==";
    case QorKalOpCode::NE: return "!=";
    case QorKalOpCode::LE: return "<=";
    case QorKalOpCode::LT: return "<";
    case QorKalOpCode::GE: return ">=";
    case QorKalOpCode::GT: return ">";
    case QorKalOpCode::PLUS: return "+";
    case QorKalOpCode::MINUS: return "-";
    case QorKalOpCode::MULT: return "*";
    case QorKalOpCode::DIV: return "/";
    case QorKalOpCode::DIVINT: return "div";
    case QorKalOpCode::MOD: return "%";
    case QorKalOpCode::MOD2: return "mod";
    case QorKalOpCode::IN_OPER: return "in";
    case QorKalOpCode::NOTIN: return "not in";
    case QorKalOpCode::INTER: return "inter";
    case QorKalOpCode::UNION: return "union";
    case QorKalOpCode::DIFF: return "diff";
    case QorKalOpCode::SYMDIFF: return "symdiff";
    case QorKalOpCode::POW: return "^";
    case QorKalOpCode::AND: return "&&";
    case QorKalOpCode::OR: return "||";
    case QorKalOpCode::IMPLY: return "=>";
    case QorKalOpCode::NEG: return "-";
    case QorKalOpCode::NOT: return "!";
    case QorKalOpCode::SUM: return "sum";
    case QorKalOpCode::MINOP: return "min";
    case QorKalOpCode::MAXOP: return "max";
    case QorKalOpCode::PROD: return "prod";
    case QorKalOpCode::OROP: return "or";
    case QorKalOpCode::ANDOP: return "and";
    case QorKalOpCode::FORALL: return "forall";
    case QorKalOpCode::ALLOP: return "all";
    case QorKalOpCode::CONDITIONAL: return "?:";
    case QorKalOpCode::LELE: return "<=.<=";
    case QorKalOpCode::LELT: return "<=.<";
    case QorKalOpCode::LTLE: return "<.<=";
    case QorKalOpCode::LTLT: return "<.<";
    case QorKalOpCode::GEGE: return ">=.>=";
    case QorKalOpCode::GEGT: return ">=.>";
    case QorKalOpCode::GTGE: return ">.>=";
    case QorKalOpCode::GTGT: return ">.>";
    case QorKalOpCode::NO_RANGE_OP: return "noRangeOp";
    case QorKalOpCode::NONE: break;
  }
  return "";
}

QorKalOpCode rangeOp(QorKalOpCode first, QorKalOpCode second) {
  using O = QorKalOpCode;
  bool up2 = second == O::LE || second == O::LT;
  bool down2 = second == O::GE || second == O::GT;
  switch (first) {
    case O::LE: return up2 ? (second == O::LE ? O::LELE : O::LELT) : O::NO_RANGE_OP;
    case O::LT: return up2 ? (second == O::LE ? O::LTLE : O::LTLT) : O::NO_RANGE_OP;
    case O::GE: return down2 ? (second == O::GE ? O::GEGE : O::GEGT) : O::NO_RANGE_OP;
    case O::GT: return down2 ? (second == O::GE ? O::GTGE : O::GTGT) : O::NO_RANGE_OP;
    default: return O::NO_RANGE_OP;
  }
}

const char* typeName(QorKalTypeCode t) {
  switch (t) {
    case QorKalTypeCode::INT: return "int";
    case QorKalTypeCode::FLOAT: return "float";
    case QorKalTypeCode::BOOLEAN: return "boolean";
    case QorKalTypeCode::INT_PLUS: return "int+";
    case QorKalTypeCode::FLOAT_PLUS: return "float+";
    case QorKalTypeCode::STRING: return "string";
    case QorKalTypeCode::RANGE_INT: return "range";
    case QorKalTypeCode::RANGE_FLOAT: return "range float";
    case QorKalTypeCode::CONSTRAINT: return "constraint";
    case QorKalTypeCode::PWL_FUNCTION: return "pwlFunction";
    case QorKalTypeCode::STEP_FUNCTION: return "stepFunction";
    case QorKalTypeCode::CUMUL_FUNCTION: return "cumulFunction";
    case QorKalTypeCode::INTERVAL: return "interval";
    case QorKalTypeCode::SEQUENCE: return "sequence";
    case QorKalTypeCode::STATE_FUNCTION: return "stateFunction";
    case QorKalTypeCode::NONE: break;
  }
  return "";
}

const QorKalOperator* operatorObject(QorKalOpCode op) {
  using O = QorKalOpCode;
  using Q = QorKalOperator;
  switch (op) {
    case O::EQ: return &Q::EQ;
    case O::NE: return &Q::NE;
    case O::LE: return &Q::LE;
    case O::LT: return &Q::LT;
    case O::GE: return &Q::GE;
    case O::GT: return &Q::GT;
    case O::PLUS: return &Q::PLUS;
    case O::MINUS: return &Q::MINUS;
    case O::MULT: return &Q::MULT;
    case O::DIV: return &Q::DIV;
    case O::DIVINT: return &Q::DIVINT;
    case O::MOD: return &Q::MOD;
    case O::MOD2: return &Q::MOD2;
    case O::IN_OPER: return &Q::IN_OPER;
    case O::NOTIN: return &Q::NOTIN;
    case O::INTER: return &Q::INTER;
    case O::UNION: return &Q::UNION;
    case O::DIFF: return &Q::DIFF;
    case O::SYMDIFF: return &Q::SYMDIFF;
    case O::POW: return &Q::POW;
    case O::AND: return &Q::AND;
    case O::OR: return &Q::OR;
    case O::IMPLY: return &Q::IMPLY;
    case O::NEG: return &Q::NEG;
    case O::NOT: return &Q::NOT;
    case O::SUM: return &Q::SUM;
    case O::MINOP: return &Q::MINOP;
    case O::MAXOP: return &Q::MAXOP;
    case O::PROD: return &Q::PROD;
    case O::OROP: return &Q::OROP;
    case O::ANDOP: return &Q::ANDOP;
    case O::FORALL: return &Q::FORALL;
    case O::ALLOP: return &Q::ALLOP;
    case O::CONDITIONAL: return &Q::CONDITIONAL;
    case O::LELE: return &Q::LELE;
    case O::LELT: return &Q::LELT;
    case O::LTLE: return &Q::LTLE;
    case O::LTLT: return &Q::LTLT;
    case O::GEGE: return &Q::GEGE;
    case O::GEGT: return &Q::GEGT;
    case O::GTGE: return &Q::GTGE;
    case O::GTGT: return &Q::GTGT;
    case O::NO_RANGE_OP: return &Q::NO_RANGE_OP;
    case O::NONE: break;
  }
  return nullptr;
}

const QorKalType* typeObject(QorKalTypeCode t) {
  using T = QorKalTypeCode;
  switch (t) {
    case T::INT: return &QorKalType::INT;
    case T::FLOAT: return &QorKalType::FLOAT;
    case T::BOOLEAN: return &QorKalType::BOOLEAN;
    case T::INT_PLUS: return &QorKalType::INT_PLUS;
    case T::FLOAT_PLUS: return &QorKalType::FLOAT_PLUS;
    case T::STRING: return &QorKalType::STRING;
    case T::RANGE_INT: return &QorKalType::RANGE_INT;
    case T::RANGE_FLOAT: return &QorKalType::RANGE_FLOAT;
    case T::CONSTRAINT: return &QorKalType::CONSTRAINT;
    case T::PWL_FUNCTION: return &QorKalType::PWL_FUNCTION;
    case T::STEP_FUNCTION: return &QorKalType::STEP_FUNCTION;
    case T::CUMUL_FUNCTION: return &QorKalType::CUMUL_FUNCTION;
    case T::INTERVAL: return &QorKalType::INTERVAL;
    case T::SEQUENCE: return &QorKalType::SEQUENCE;
    case T::STATE_FUNCTION: return &QorKalType::STATE_FUNCTION;
    case T::NONE: break;
  }
  return nullptr;
}

}  // namespace kalfront
