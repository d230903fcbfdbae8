// The process-wide predefined types and operators, built in one place so
// that their construction order is fixed.
#include "language/types/operator.h"
#include "language/types/type.h"

namespace {
// Shared id texts so that equal ids of predefined types are one pointer.
const char* const ID_INT_SET = "{int}";
const char* const ID_FLOAT_SET = "{float}";
const char* const ID_STRING_SET = "{string}";
const char* const ID_TUPLE_SET = "{tuple-type}";
const char* const ID_MINUS = "-";
}  // namespace

using T = QorKalType;

const QorKalPredefinedType QorKalType::INT("int");
const QorKalPredefinedType QorKalType::FLOAT("float");
const QorKalPredefinedType QorKalType::BOOLEAN("boolean");
const QorKalPredefinedType QorKalType::STRING("string");
const QorKalPredefinedType QorKalType::VOID_TYPE("void");
const QorKalRangeType QorKalType::RANGE_INT("range", &T::INT, 0);
const QorKalRangeType QorKalType::RANGE_INT_OPEN("range*", &T::INT, 1);
const QorKalRangeType QorKalType::RANGE_FLOAT("range float", &T::FLOAT, 0);
const QorKalDecisionVarType QorKalType::DVAR_INT("dvar int", &T::INT, 0);
const QorKalDecisionVarType QorKalType::DVAR_FLOAT("dvar float", &T::FLOAT, 0);
const QorKalPredefinedType QorKalType::INT_PLUS("int+");
const QorKalPredefinedType QorKalType::FLOAT_PLUS("float+");
const QorKalDecisionVarType QorKalType::DVAR_INT_PLUS("dvar int+", &T::INT_PLUS, 0);
const QorKalDecisionVarType QorKalType::DVAR_FLOAT_PLUS("dvar float+", &T::FLOAT_PLUS, 0);
const QorKalDecisionVarType QorKalType::DVAR_BOOLEAN("dvar boolean", &T::BOOLEAN, 0);
const QorKalDecisionVarType QorKalType::DEXPR_INT("dexpr int", &T::INT, 1);
const QorKalDecisionVarType QorKalType::DEXPR_FLOAT("dexpr float", &T::FLOAT, 1);
const QorKalSchemaType QorKalType::SCHEMA("schema type", nullptr);
const QorKalPredefinedType QorKalType::CONSTRAINT("constraint");
const QorKalJokerTupleType QorKalType::TUPLE("<*>");
const QorKalJokerSetType QorKalType::SET("{*}", &T::JOKER);
const QorKalSetType QorKalType::INT_SET(ID_INT_SET, &T::INT, QorKalSetType::NONE);
const QorKalSetType QorKalType::FLOAT_SET(ID_FLOAT_SET, &T::FLOAT, QorKalSetType::NONE);
const QorKalSetType QorKalType::STRING_SET(ID_STRING_SET, &T::STRING, QorKalSetType::NONE);
const QorKalSetType QorKalType::TUPLE_SET(ID_TUPLE_SET, &T::TUPLE, QorKalSetType::NONE);
const QorKalSetType QorKalType::INT_SET_ORDERED(ID_INT_SET, &T::INT, QorKalSetType::ORDERED);
const QorKalSetType QorKalType::FLOAT_SET_ORDERED(ID_FLOAT_SET, &T::FLOAT, QorKalSetType::ORDERED);
const QorKalSetType QorKalType::STRING_SET_ORDERED(ID_STRING_SET, &T::STRING, QorKalSetType::ORDERED);
const QorKalSetType QorKalType::TUPLE_SET_ORDERED(ID_TUPLE_SET, &T::TUPLE, QorKalSetType::ORDERED);
const QorKalSetType QorKalType::INT_SET_SORTED(ID_INT_SET, &T::INT, QorKalSetType::SORTED);
const QorKalSetType QorKalType::FLOAT_SET_SORTED(ID_FLOAT_SET, &T::FLOAT, QorKalSetType::SORTED);
const QorKalSetType QorKalType::STRING_SET_SORTED(ID_STRING_SET, &T::STRING, QorKalSetType::SORTED);
const QorKalSetType QorKalType::TUPLE_SET_SORTED(ID_TUPLE_SET, &T::TUPLE, QorKalSetType::SORTED);
const QorKalPredefinedType QorKalType::JOKER("*");
const QorKalPredefinedType QorKalType::ERROR_TYPE("ERROR");
const QorKalPredefinedType QorKalType::TEMPLATE("template");
const QorKalArrayType QorKalType::INT_ARRAY("int[]", &T::INT, &T::JOKER, nullptr);
const QorKalArrayType QorKalType::FLOAT_ARRAY("float[]", &T::FLOAT, &T::JOKER, nullptr);
const QorKalArrayType QorKalType::CONSTRAINT_ARRAY("constraint[]", &T::CONSTRAINT, &T::JOKER, nullptr);
const QorKalArrayType QorKalType::ARRAY_BY_RANGE("*[range]", &T::JOKER, &T::RANGE_INT, nullptr);
const QorKalArrayType QorKalType::ALL_INT_ARRAY("int[ ]", &T::JOKER, &T::JOKER, &T::INT);
const QorKalArrayType QorKalType::ALL_FLOAT_ARRAY("float[ ]", &T::JOKER, &T::JOKER, &T::FLOAT);
const QorKalArrayType QorKalType::DVAR_INT_ARRAY("dvar int[ ]", &T::JOKER, &T::JOKER, &T::DVAR_INT);
const QorKalArrayType QorKalType::DVAR_FLOAT_ARRAY("dvar float[ ]", &T::JOKER, &T::JOKER, &T::DVAR_FLOAT);
const QorKalArrayType QorKalType::DEXPR_INT_ARRAY("dexpr int[ ]", &T::JOKER, &T::JOKER, &T::DEXPR_INT);
const QorKalArrayType QorKalType::DEXPR_FLOAT_ARRAY("dexpr float[ ]", &T::JOKER, &T::JOKER, &T::DEXPR_FLOAT);
const QorKalArrayType QorKalType::DVAR_INTERVAL_ARRAY("dvar interval[ ]", &T::JOKER, &T::JOKER,
                                                      &T::DVAR_INTERVAL);
const QorKalArrayType QorKalType::ALL_INTERVAL_ARRAY("interval[ ]", &T::JOKER, &T::JOKER, &T::INTERVAL);
const QorKalPredefinedType QorKalType::INTERVAL("interval");
const QorKalPredefinedType QorKalType::SEQUENCE("sequence");
const QorKalDecisionVarType QorKalType::DVAR_INTERVAL("dvar interval", &T::INTERVAL, 0);
const QorKalDecisionVarType QorKalType::DVAR_SEQUENCE("dvar sequence", &T::SEQUENCE, 0);
const QorKalFunctionType QorKalType::FUNCTION("userFunction", nullptr);
const QorKalFunctionType QorKalType::PWL_FUNCTION("pwlFunction", "InvokePwlFunction");
const QorKalFunctionType QorKalType::STEP_FUNCTION("stepFunction", "InvokePwlFunction");
const QorKalFunctionType QorKalType::CUMUL_FUNCTION("cumulFunction", nullptr);
const QorKalFunctionType QorKalType::STATE_FUNCTION("stateFunction", nullptr);

const QorKalPredefinedOperator QorKalOperator::EQ("==");
const QorKalPredefinedOperator QorKalOperator::NE("!=");
const QorKalPredefinedOperator QorKalOperator::LE("<=");
const QorKalPredefinedOperator QorKalOperator::GE(">=");
const QorKalPredefinedOperator QorKalOperator::LT("<");
const QorKalPredefinedOperator QorKalOperator::GT(">");
const QorKalPredefinedOperator QorKalOperator::AND("&&");
const QorKalPredefinedOperator QorKalOperator::OR("||");
const QorKalPredefinedOperator QorKalOperator::IMPLY("=>");
const QorKalPredefinedOperator QorKalOperator::NOT("!");
const QorKalPredefinedOperator QorKalOperator::PLUS("+");
const QorKalPredefinedOperator QorKalOperator::MINUS(ID_MINUS);
const QorKalPredefinedOperator QorKalOperator::MULT("*");
const QorKalPredefinedOperator QorKalOperator::DIV("/");
const QorKalPredefinedOperator QorKalOperator::DIVINT("DIV");
const QorKalPredefinedOperator QorKalOperator::MOD("%");
const QorKalPredefinedOperator QorKalOperator::MOD2("MOD");
const QorKalPredefinedOperator QorKalOperator::POW("^");
const QorKalPredefinedOperator QorKalOperator::NEG(ID_MINUS);
const QorKalPredefinedOperator QorKalOperator::SUM("SUM");
const QorKalPredefinedOperator QorKalOperator::MINOP("MIN");
const QorKalPredefinedOperator QorKalOperator::MAXOP("MAX");
const QorKalPredefinedOperator QorKalOperator::PROD("PROD");
const QorKalPredefinedOperator QorKalOperator::ANDOP("AND");
const QorKalPredefinedOperator QorKalOperator::OROP("OR");
const QorKalPredefinedOperator QorKalOperator::ALLOP("ALL");
const QorKalPredefinedOperator QorKalOperator::FORALL("FORALL");
const QorKalPredefinedOperator QorKalOperator::IN_OPER("IN");
const QorKalPredefinedOperator QorKalOperator::NOTIN("NOTIN");
const QorKalPredefinedOperator QorKalOperator::INTER("INTER");
const QorKalPredefinedOperator QorKalOperator::UNION("UNION");
const QorKalPredefinedOperator QorKalOperator::DIFF("DIFF");
const QorKalPredefinedOperator QorKalOperator::SYMDIFF("SYMDIFF");
const QorKalPredefinedOperator QorKalOperator::CONDITIONAL("?:");
const QorKalPredefinedOperator QorKalOperator::LELE("<=.<=");
const QorKalPredefinedOperator QorKalOperator::LELT("<=.<");
const QorKalPredefinedOperator QorKalOperator::LTLE("<.<=");
const QorKalPredefinedOperator QorKalOperator::LTLT("<.<");
const QorKalPredefinedOperator QorKalOperator::GEGE(">=.>=");
const QorKalPredefinedOperator QorKalOperator::GEGT(">=.>");
const QorKalPredefinedOperator QorKalOperator::GTGE(">.>=");
const QorKalPredefinedOperator QorKalOperator::GTGT(">.>");
const QorKalPredefinedOperator QorKalOperator::NO_RANGE_OP("NO-RANGE-OP");

const QorKalOperator& QorKalOperator::GetRangeOp(const QorKalOperator& first, const QorKalOperator& second) {
  if (&first == &LE) return &second == &LE ? LELE : &second == &LT ? LELT : NO_RANGE_OP;
  if (&first == &LT) return &second == &LE ? LTLE : &second == &LT ? LTLT : NO_RANGE_OP;
  if (&first == &GE) return &second == &GE ? GEGE : &second == &GT ? GEGT : NO_RANGE_OP;
  if (&first == &GT) return &second == &GE ? GTGE : &second == &GT ? GTGT : NO_RANGE_OP;
  return NO_RANGE_OP;
}
