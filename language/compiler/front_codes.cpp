#include "language/elements/front_support.h"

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

// TEMPORARY: answer null until the predefined operators and types are linked.
const QorKalOperator* operatorObject(QorKalOpCode) { return nullptr; }
const QorKalType* typeObject(QorKalTypeCode) { return nullptr; }

}  // namespace kalfront
