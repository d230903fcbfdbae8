// The predefined catalogue: every built-in function and operator, in the
// registration order that decides which signature a call resolves to.
#include <initializer_list>
#include <set>
#include <string>

#include "language/builtins/builtin.h"
#include "language/builtins/context.h"

using T = QorKalType;
using Rule = QorKalBuiltinFunction::Rule;

namespace {

const QorKalType* ERR = &QorKalType::ERROR_TYPE;

const QorKalType* arg(const QorKalTypeList& types, size_t i) { return i < types.size() ? types[i] : nullptr; }

// Class names composed at registration live for the process.
const char* className(const std::string& text) {
  static auto* names = new std::set<std::string>;
  return names->insert(text).first->c_str();
}

bool isInner(const QorKalType* t) { return t && t->isArray() && t->asArray()->getParentArray() != nullptr; }

bool isIntIndexed(const QorKalType* t) {
  if (!t || !t->isArray()) return false;
  const QorKalType* index = t->asArray()->getIndexType();
  return T::RANGE_INT.isAssignableFrom(*index) || (index->isSet() && index->asSet()->getItemType()->isInt());
}

const QorKalType* setItem(const QorKalType* t) {
  return t && t->isCollection() ? t->asCollection()->getItemType() : nullptr;
}

// Item type E of set s when E accepts t, or (keys allowed) when s is
// indexable with t; null otherwise.
const QorKalType* navigationItem(const QorKalType* s, const QorKalType* t, bool keys) {
  const QorKalType* item = setItem(s);
  if (!item || !t) return nullptr;
  if (item->isAssignableFrom(*t)) return item;
  if (keys && t->isTuple() && s->asCollection()->isIndexableWith(*t->asTuple())) return item;
  return nullptr;
}

}  // namespace

const QorKalType* QorKalBuiltinFunction::invokedType(const QorKalTypeList& types) const {
  const QorKalType* t0 = arg(types, 0);
  const QorKalType* t1 = arg(types, 1);
  const QorKalType* t2 = arg(types, 2);
  switch (rule) {
    case Rule::DECLARED:
      return resultType;
    case Rule::ARITH_BINARY:
      if (arithmetic && ((t0 && t0->isDecisionVariable()) || (t1 && t1->isDecisionVariable()))) return dexprType;
      return resultType;
    case Rule::ARITH_UNARY:
      if (arithmetic && t0 && t0->isDecisionVariable()) return dexprType;
      return resultType;
    case Rule::AGGREGATE:
      if (!t1 || !t1->isDecisionVariable()) return resultType;
      if (t1->isInt()) return &T::DEXPR_INT;
      if (t1->isFloat()) return &T::DEXPR_FLOAT;
      return resultType;
    case Rule::AGGREGATE_SET:
      return t1 && t1->isSet() ? t1 : ERR;
    case Rule::BINARY_TUPLE:
      if (t0 && t1 && (t0->isAssignableFrom(*t1) || t1->isAssignableFrom(*t0))) return resultType;
      return ERR;
    case Rule::BINARY_TUPLE_SET:
    case Rule::CONDITIONAL_TUPLE: {
      // Sets: the more general of the two operands; conditionals: of the branches.
      const QorKalType* a = rule == Rule::BINARY_TUPLE_SET ? t0 : t1;
      const QorKalType* b = rule == Rule::BINARY_TUPLE_SET ? t1 : t2;
      if (!a || !b) return ERR;
      if (rule == Rule::BINARY_TUPLE_SET) {
        if (a->isAssignableFrom(*b)) return a;
        if (b->isAssignableFrom(*a)) return b;
      } else {
        if (b->isAssignableFrom(*a)) return a;
        if (a->isAssignableFrom(*b)) return b;
      }
      return ERR;
    }
    case Rule::MEMBER_TUPLE: {
      const QorKalType* item = setItem(t1);
      if (!item || !t0) return ERR;
      if (item->isAssignableFrom(*t0)) return resultType;
      if (t0->isTuple() && t1->asCollection()->isIndexableWith(*t0->asTuple())) return resultType;
      return ERR;
    }
    case Rule::UNARY_TUPLE_SET:
      if (resultType->isTuple()) return setItem(t0) ? setItem(t0) : ERR;
      return resultType;
    case Rule::SET_ITEM_TUPLE: {
      const QorKalType* item = navigationItem(t0, t1, true);
      return item ? item : ERR;
    }
    case Rule::SET_ITEM_N_TUPLE: {
      const QorKalType* item = navigationItem(t0, t1, false);
      return item ? item : ERR;
    }
    case Rule::ORD_TUPLE: {
      const QorKalType* item = navigationItem(t0, t1, true);
      if (!item || item == ERR) return ERR;
      return &T::INT;
    }
    case Rule::ITEM_TUPLE:
      return setItem(t0) ? setItem(t0) : ERR;
    case Rule::ITEM_KEY_TUPLE: {
      const QorKalType* item = setItem(t0);
      return item && item->isTuple() ? static_cast<const QorKalType*>(item->asTuple()) : ERR;
    }
    case Rule::CONDITIONAL_PWL:
      if (t1 && t2 && (t1->isStepwiseFunction() || t1->isPiecewiseFunction()) && *t2 == *t1) return t1;
      return ERR;
    case Rule::ALL:
    case Rule::ALL_INTERVAL: {
      if (!t0 || !t0->isRange() || !t0->asRange()->getItemType()->isInt() || !t1) return ERR;
      if (t1->isDecisionExpression()) return ERR;
      if (rule == Rule::ALL_INTERVAL) return &T::DVAR_INTERVAL_ARRAY;
      if (t1->isInt()) return t1->isDecisionVariable() ? &T::DVAR_INT_ARRAY : &T::INT_ARRAY;
      if (t1->isFloat()) return t1->isDecisionVariable() ? &T::DVAR_FLOAT_ARRAY : &T::FLOAT_ARRAY;
      return ERR;
    }
    case Rule::APPEND_SCAL: {
      if (!t0 || (t0->isDecisionVariable() && t0->isDecisionExpression())) return ERR;
      for (size_t i = 1; i < types.size(); ++i) {
        const QorKalType* ti = types[i];
        if (ti->isDecisionExpression()) return ERR;
        if (!ti->isAssignableFrom(*t0) || !t0->isAssignableFrom(*ti)) return ERR;
      }
      return t0->isDecisionVariable() ? &T::DVAR_INT_ARRAY : &T::INT_ARRAY;
    }
    case Rule::APPEND_ARRAY_SCAL: {
      if (!t0 || !t0->isArray()) return ERR;
      const QorKalType* target = t0->asArray()->getTargetItemType();
      if (target->isDecisionVariable())
        for (size_t i = 1; i < types.size(); ++i)
          if (!types[i]->isDecisionVariable() || types[i]->isDecisionExpression()) return ERR;
      return t0;
    }
    case Rule::FIRST_ARGUMENT:
      return t0 ? t0 : ERR;
    case Rule::NOT_INNER:
      return t0 && !isInner(t0) ? resultType : ERR;
    case Rule::LEX:
      if (!t0 || !t1 || isInner(t0) || isInner(t1) || !t0->isArray() || !t1->isArray()) return ERR;
      return t0->asArray()->getIndexType()->isAssignableFrom(*t1->asArray()->getIndexType()) ? resultType : ERR;
    case Rule::PACK: {
      if (!t0 || !t1 || !t2 || isInner(t0) || isInner(t1) || isInner(t2) || !isIntIndexed(t0)) return ERR;
      const QorKalType* sizes = t2->isArray() ? t2->asArray()->getItemType() : nullptr;
      if (sizes && sizes->isDecisionVariable() && !sizes->isDecisionExpression()) return ERR;
      return resultType;
    }
    case Rule::INVERSE:
      return t0 && t1 && !isInner(t0) && isIntIndexed(t0) && isIntIndexed(t1) ? resultType : ERR;
    case Rule::TABLE: {
      const QorKalType* item = setItem(t0);
      if (!item || !item->isTuple()) return ERR;
      return (long)types.size() == 1 + item->asTuple()->getComponentCount() ? resultType : ERR;
    }
    case Rule::ELEMENT: {
      if (!t0 || !t0->isArray()) return ERR;
      const QorKalType* target = t0->asArray()->getTargetItemType();
      if ((!target->isInt() && !target->isFloat()) || target->isDecisionExpression()) return ERR;
      return target;
    }
    case Rule::NO_OVERLAP_TRANSITION: {
      QorKalFunctionTable* table = QorKalFunctionTable::GetInstance(env);
      return t1 && table->transitionSetType->isAssignableFrom(*t1) ? resultType : ERR;
    }
    case Rule::NO_OVERLAP_ARRAY:
      return t0 && !isInner(t0) ? resultType : ERR;
    case Rule::ARRAY_PAIR:
      return t0 && t1 && !isInner(t0) && !isInner(t1) ? resultType : ERR;
    case Rule::ARRAY_PAIR_INDEX: {
      if (!t0 || !t1 || !t2 || isInner(t0) || isInner(t1) || isInner(t2) || !t0->isArray()) return ERR;
      const QorKalType* index = t0->asArray()->getIndexType();
      if (index->isSet() && !index->asSet()->getItemType()->isInt()) return ERR;
      return resultType;
    }
    case Rule::FUNCTION_VALUE:
      return t0 && (t0->isCumulFunction() || t0->isStateFunction()) ? resultType : ERR;
    case Rule::INVOKE_PWL:
      return t0 && (t0->isStepwiseFunction() || t0->isPiecewiseFunction()) ? resultType : ERR;
    case Rule::PULSE_FIXED:
      for (const QorKalType* t : types)
        if (t->isDecisionVariable()) return ERR;
      return resultType;
    case Rule::ALWAYS: {
      if ((ruleArg & FUNCTION_TEST) && !(t0 && (t0->isCumulFunction() || t0->isStateFunction()))) return ERR;
      for (size_t i = 0; i < types.size() && i < 30; ++i)
        if ((ruleArg & (1L << i)) && types[i]->isDecisionVariable()) return ERR;
      return resultType;
    }
  }
  return resultType;
}

namespace {

// Registration helper: one function object per call, in table order.
struct Registrar {
  QorKalFunctionTable& table;
  QorEnvI* env;

  void reg(const char* name, std::initializer_list<const QorKalType*> types, const QorKalType& result,
           const char* className, Rule rule = Rule::DECLARED, bool arith = false,
           const QorKalType* dexpr = nullptr, long ruleArg = 0, long variadic = 0) {
    QorKalSignature signature(env, QorKalTypeList(types), variadic);
    table.add(QorKalMakeBuiltin(QorKalFunctionId(name, signature), result, className, rule, arith, dexpr, ruleArg));
  }
  void var(const char* name, std::initializer_list<const QorKalType*> types, const QorKalType& result,
           const char* className, Rule rule = Rule::DECLARED) {
    reg(name, types, result, className, rule, false, nullptr, 0, 1);
  }
  void op(const QorKalOperator& o, std::initializer_list<const QorKalType*> types, const QorKalType& result,
          const char* className) {
    QorKalSignature signature(env, QorKalTypeList(types));
    table.add(QorKalMakeBuiltin(o.getFunctionId(signature), result, className, Rule::DECLARED, false, nullptr, 0));
  }
};

// Bit mask of argument positions that must hold data.
constexpr long data(std::initializer_list<int> positions) {
  long mask = 0;
  for (int p : positions) mask |= 1L << p;
  return mask;
}

}  // namespace

void QorKalFunctionTable::initPredefined() {
  Registrar r{*this, env};
  const T *I = &T::INT, *F = &T::FLOAT, *B = &T::BOOLEAN, *S = &T::STRING, *V = &T::VOID_TYPE;
  const T *TU = &T::TUPLE, *IS = &T::INT_SET, *FS = &T::FLOAT_SET, *SS = &T::STRING_SET, *TS = &T::TUPLE_SET;
  const T *DI = &T::DVAR_INTERVAL, *DS = &T::DVAR_SEQUENCE, *CF = &T::CUMUL_FUNCTION, *FN = &T::FUNCTION;
  const T *SF = &T::STATE_FUNCTION, *ITV = &T::INTERVAL, *SEQ = &T::SEQUENCE;
  const T *AIA = &T::ALL_INT_ARRAY, *IA = &T::INT_ARRAY, *AIV = &T::ALL_INTERVAL_ARRAY, *AFA = &T::ALL_FLOAT_ARRAY;
  const T *DEI = &T::DEXPR_INT, *DEF = &T::DEXPR_FLOAT;

  // Comparisons and logic.
  r.reg("operator==", {I, I}, *B, "EqInt");
  r.reg("operator<", {I, I}, *B, "LtInt");
  r.reg("operator>", {I, I}, *B, "GtInt");
  r.reg("operator==", {F, F}, *B, "EqNum");
  r.reg("operator!=", {F, F}, *B, "NeNum");
  r.reg("operator<=", {F, F}, *B, "LeNum");
  r.reg("operator>=", {F, F}, *B, "GeNum");
  r.reg("operator<", {F, F}, *B, "LtNum");
  r.reg("operator>", {F, F}, *B, "GtNum");
  r.reg("operator&&", {B, B}, *B, "AndCt");
  r.reg("operator||", {B, B}, *B, "OrCt");
  r.reg("operator=>", {B, B}, *B, "ImplyCt");
  r.reg("operator!", {B}, *B, "NotCt");

  // Arithmetic.
  const char* intOps[][2] = {{"operator+", "PlusInt"},   {"operator-", "MinusInt"},   {"operator*", "MultInt"},
                             {"operatorDIV", "DivInt"}, {"operatorMOD", "ModInt"}, {"operator%", "ModInt"}};
  for (auto& o : intOps) r.reg(o[0], {I, I}, *I, o[1], Rule::ARITH_BINARY, true, DEI);
  const char* numOps[][2] = {{"operator+", "PlusNum"}, {"operator-", "MinusNum"}, {"operator*", "MultNum"},
                             {"operator/", "DivNum"},  {"operator^", "PowNum"},   {"pow", "PowNum"}};
  for (auto& o : numOps) r.reg(o[0], {F, F}, *F, o[1], Rule::ARITH_BINARY, true, DEF);
  r.reg("operator-", {I}, *I, "NegInt", Rule::ARITH_UNARY, true, DEI);
  r.reg("operator-", {F}, *F, "NegNum", Rule::ARITH_UNARY, true, DEF);

  // Aggregates.
  const char* aggs[][3] = {{"operatorSUM", "SumInt", "SumNum"},
                           {"operatorPROD", "ProdInt", "ProdNum"},
                           {"operatorMIN", "MinInt", "MinNum"},
                           {"operatorMAX", "MaxInt", "MaxNum"}};
  for (auto& a : aggs) {
    r.reg(a[0], {I}, *I, a[1], Rule::AGGREGATE);
    r.reg(a[0], {F}, *F, a[2], Rule::AGGREGATE);
  }
  r.reg("operatorAND", {B}, *B, "AggAndCt");
  r.reg("operatorOR", {B}, *B, "AggOrCt");
  r.reg("operatorFORALL", {B}, *B, "ForAll", Rule::AGGREGATE);
  r.var("operator&&", {B}, *B, "BooleanBlock");

  // Strings.
  r.reg("operator==", {S, S}, *B, "EqSymbol");
  r.reg("operator!=", {S, S}, *B, "NeSymbol");
  r.reg("operator<", {S, S}, *B, "LtSymbol");
  r.reg("operator>", {S, S}, *B, "GtSymbol");
  r.reg("operator<=", {S, S}, *B, "LeSymbol");
  r.reg("operator>=", {S, S}, *B, "GeSymbol");

  // Random numbers.
  r.reg("rand", {I}, *I, "RandInt", Rule::ARITH_UNARY, true, DEI);
  r.reg("rand", {V}, *I, "RandInt0");
  r.reg("srand", {I}, *I, "SRand", Rule::ARITH_UNARY, true, DEI);

  // Membership.
  r.reg("operatorIN", {I, IS}, *B, "InInt");
  r.reg("operatorIN", {I, &T::RANGE_INT}, *B, "InRangeInt");
  r.reg("operatorNOTIN", {I, IS}, *B, "NotInInt");
  r.reg("operatorNOTIN", {I, &T::RANGE_INT}, *B, "NotInRangeInt");
  r.reg("operatorIN", {F, FS}, *B, "InNum");
  r.reg("operatorNOTIN", {F, FS}, *B, "NotInNum");
  r.reg("operatorIN", {TU, TS}, *B, "InTuple", Rule::MEMBER_TUPLE);
  r.reg("operatorNOTIN", {TU, TS}, *B, "NotInTuple", Rule::MEMBER_TUPLE);
  r.reg("operatorIN", {S, SS}, *B, "InSymbol");
  r.reg("operatorNOTIN", {S, SS}, *B, "NotInSymbol");

  // Set algebra.
  struct Kind {
    const T* item;
    const T* set;
    const char* setSuffix;
    const char* suffix;
    const char* aggSuffix;
  };
  const Kind kinds[] = {{I, IS, "IntSet", "Int", "IntSet"},
                        {F, FS, "NumSet", "Num", "NumSet"},
                        {S, SS, "SymbolSet", "Symbol", "StringSet"},
                        {TU, TS, "TupleSet", "Tuple", "TupleSet"}};
  auto cls = [](const char* a, const char* b) { return className(std::string(a) + b); };
  for (const Kind& k : kinds) {
    Rule rule = k.item == TU ? Rule::BINARY_TUPLE_SET : Rule::DECLARED;
    r.reg("operatorINTER", {k.set, k.set}, *k.set, cls("Inter", k.setSuffix), rule);
    r.reg("operatorUNION", {k.set, k.set}, *k.set, cls("Union", k.setSuffix), rule);
    r.reg("operatorDIFF", {k.set, k.set}, *k.set, cls("Diff", k.setSuffix), rule);
    r.reg("operatorSYMDIFF", {k.set, k.set}, *k.set, cls("SymDiff", k.setSuffix), rule);
  }
  for (const Kind& k : kinds) r.reg("operatorUNION", {k.set}, *k.set, cls("AggUnion", k.aggSuffix), Rule::AGGREGATE_SET);
  for (const Kind& k : kinds) r.reg("operatorINTER", {k.set}, *k.set, cls("AggInter", k.aggSuffix), Rule::AGGREGATE_SET);

  // Ordered-set navigation.
  for (const Kind& k : kinds) {
    bool tuple = k.item == TU;
    Rule step = tuple ? Rule::SET_ITEM_TUPLE : Rule::DECLARED;
    Rule steps = tuple ? Rule::SET_ITEM_N_TUPLE : Rule::DECLARED;
    r.reg("prev", {k.set, k.item}, *k.item, cls("Prev", k.suffix), step);
    r.reg("prevc", {k.set, k.item}, *k.item, cls("PrevC", k.suffix), step);
    r.reg("next", {k.set, k.item}, *k.item, cls("Next", k.suffix), step);
    r.reg("nextc", {k.set, k.item}, *k.item, cls("NextC", k.suffix), step);
    r.reg("prev", {k.set, k.item, I}, *k.item, cls("PrevN", k.suffix), steps);
    r.reg("prevc", {k.set, k.item, I}, *k.item, cls("PrevCN", k.suffix), steps);
    r.reg("next", {k.set, k.item, I}, *k.item, cls("NextN", k.suffix), steps);
    r.reg("nextc", {k.set, k.item, I}, *k.item, cls("NextCN", k.suffix), steps);
  }
  for (const Kind& k : kinds) {
    Rule rule = k.item == TU ? Rule::UNARY_TUPLE_SET : Rule::DECLARED;
    r.reg("first", {k.set}, *k.item, cls("First", k.suffix), rule);
    r.reg("last", {k.set}, *k.item, cls("Last", k.suffix), rule);
  }
  for (const Kind& k : kinds)
    r.reg("ord", {k.set, k.item}, *I, cls("Ord", k.suffix), k.item == TU ? Rule::ORD_TUPLE : Rule::DECLARED);
  r.reg("card", {TS}, *I, "CardTuple");
  r.reg("card", {&T::RANGE_INT}, *I, "CardRange");
  r.reg("card", {&T::SET}, *I, "Card");

  // Numeric functions.
  const char* numFns[][2] = {{"ln", "Log"},         {"lg", "Log2"},   {"log", "Log10"},       {"ftoi", "FtoI"},
                             {"abs", "Abs"},        {"ceil", "Ceil"}, {"distToInt", "DistToInt"}, {"exp", "Exp"},
                             {"floor", "Floor"},    {"frac", "Frac"}, {"round", "Round"},     {"sqrt", "Sqrt"},
                             {"trunc", "Trunc"}};
  for (auto& fn : numFns) {
    bool ftoi = std::string(fn[0]) == "ftoi";
    r.reg(fn[0], {F}, ftoi ? *I : *F, fn[1], Rule::ARITH_UNARY, true, ftoi ? DEI : DEF);
  }
  r.reg("itoa", {I}, *S, "ItoA");
  r.reg("atoi", {S}, *I, "AtoI", Rule::DECLARED, true);
  r.reg("length", {S}, *I, "StringLength");
  r.reg("matchAt", {S, S}, *I, "StringMatchAt");
  r.reg("intValue", {S}, *I, "StringIntValue");
  r.reg("floatValue", {S}, *F, "StringFloatValue");

  // Conditionals.
  const std::pair<const T*, const char*> conds[] = {
      {B, "ConditionalCt"},          {I, "ConditionalInt"},           {F, "ConditionalNum"},
      {S, "ConditionalString"},      {TU, "ConditionalTuple"},        {IS, "ConditionalIntSet"},
      {FS, "ConditionalNumSet"},     {SS, "ConditionalStringSet"},    {TS, "ConditionalTupleSet"},
      {CF, "ConditionalCumulFunction"}, {FN, "ConditionalPwlFunction"}};
  for (auto& c : conds) {
    Rule rule = (c.first == TU || c.first == TS) ? Rule::CONDITIONAL_TUPLE
                : c.first == FN                  ? Rule::CONDITIONAL_PWL
                                                 : Rule::DECLARED;
    r.reg("operator?:", {B, c.first, c.first}, *c.first, c.second, rule);
  }

  // Range constraints.
  const std::pair<const QorKalOperator*, const char*> lower[] = {
      {&QorKalOperator::LELE, "LELE"}, {&QorKalOperator::LTLE, "LTLE"},
      {&QorKalOperator::LELT, "LELT"}, {&QorKalOperator::LTLT, "LTLT"}};
  const std::pair<const QorKalOperator*, const char*> upper[] = {
      {&QorKalOperator::GEGE, "GEGE"}, {&QorKalOperator::GTGE, "GTGE"},
      {&QorKalOperator::GEGT, "GEGT"}, {&QorKalOperator::GTGT, "GTGT"}};
  for (auto* group : {lower, upper}) {
    for (int i = 0; i < 4; ++i) r.op(*group[i].first, {I, I, I}, *B, cls(cls("RangeCt", group[i].second), "Int"));
    for (int i = 0; i < 4; ++i) r.op(*group[i].first, {F, F, F}, *B, cls(cls("RangeCt", group[i].second), "Num"));
  }

  r.reg("asSet", {&T::RANGE_INT}, *IS, "AsSet");
  r.reg("operator==", {TU, TU}, *B, "EqTuple", Rule::BINARY_TUPLE);
  r.reg("operator!=", {TU, TU}, *B, "NeTuple", Rule::BINARY_TUPLE);
  r.var("maxl", {I}, *I, "MaxlInt");
  r.var("minl", {I}, *I, "MinlInt");
  r.var("maxl", {F}, *F, "MaxlNum");
  r.var("minl", {F}, *F, "MinlNum");
  r.reg("item", {IS, I}, *I, "ItemInt");
  r.reg("item", {FS, I}, *F, "ItemNum");
  r.reg("item", {SS, I}, *S, "ItemString");
  r.reg("item", {TS, I}, *TU, "ItemTuple", Rule::ITEM_TUPLE);
  r.reg("item", {TS, TU}, *TU, "ItemKeyTuple", Rule::ITEM_KEY_TUPLE);
  r.reg("keySet", {TS}, *TS, "KeySet", Rule::UNARY_TUPLE_SET);
  r.reg("slack", {&T::CONSTRAINT}, *F, "Slack");
  r.reg("dual", {&T::CONSTRAINT}, *F, "Dual");
  r.reg("reducedCost", {&T::DVAR_FLOAT}, *F, "ReducedCost");
  r.reg("operatorALL", {F}, T::ARRAY_BY_RANGE, "All", Rule::ALL);
  r.reg("operatorALL", {DI}, T::ARRAY_BY_RANGE, "AllInterval", Rule::ALL_INTERVAL);

  // Global constraints.
  r.reg("allDifferent", {AIA}, *B, "AllDiffCt", Rule::NOT_INNER);
  r.reg("allMinDistance", {AIA, I}, *B, "AllMinDistanceCt", Rule::NOT_INNER);
  r.reg("strong", {AIA}, *B, "StrongCt", Rule::NOT_INNER);
  r.var("strong", {I}, *B, "StrongMultiArgsCt");
  r.reg("inferred", {AIA}, *B, "InferredCt", Rule::NOT_INNER);
  r.var("inferred", {I}, *B, "InferredMultiArgsCt");
  r.reg("inverse", {IA, IA}, *B, "InverseCt", Rule::INVERSE);
  r.reg("count", {AIA, I}, *I, "CountCt", Rule::NOT_INNER);
  r.reg("standardDeviation", {AIA}, *F, "StandardDeviationCt", Rule::NOT_INNER);
  r.reg("lex", {AIA, AIA}, *B, "LexCt", Rule::LEX);
  r.reg("strictLex", {AIA, AIA}, *B, "StrictLexCt", Rule::LEX);
  r.reg("pack", {IA, IA, IA}, *B, "PackCt", Rule::PACK);
  r.reg("pack", {IA, IA, IA, I}, *B, "PackIntCt", Rule::PACK);
  r.reg("subCircuit", {AIA}, *B, "SubCircuitCt", Rule::NOT_INNER);
  r.reg("allowedAssignments", {TS, I}, *B, "AllowedAssignmentsCt", Rule::TABLE, false, nullptr, 0, 1);
  r.reg("forbiddenAssignments", {TS, I}, *B, "ForbiddenAssignmentsCt", Rule::TABLE, false, nullptr, 0, 1);
  r.reg("element", {&T::ARRAY_BY_RANGE, I}, *F, "ElementFunction", Rule::ELEMENT);
  r.reg("sgn", {F}, *I, "Sgn", Rule::ARITH_UNARY, true, DEI);
  r.reg("append", {I, I}, *IA, "AppendScal", Rule::APPEND_SCAL, false, nullptr, 0, 1);
  r.reg("append", {AIA, I}, *IA, "AppendArrayScal", Rule::APPEND_ARRAY_SCAL, false, nullptr, 0, 1);
  r.reg("append", {AIA, AIA}, *IA, "AppendArray", Rule::FIRST_ARGUMENT, false, nullptr, 0, 1);

  // Objectives.
  r.reg("staticLex", {I}, *V, "StaticLex1MC");
  r.reg("staticLex", {F}, *V, "StaticLex1MC");
  r.reg("staticLex", {I, I}, *V, "StaticLex2MC");
  r.reg("staticLex", {F, F}, *V, "StaticLex2MC");
  r.reg("staticLex", {I, I, I}, *V, "StaticLex3MC");
  r.reg("staticLex", {F, F, F}, *V, "StaticLex3MC");
  r.reg("staticLex", {I, I, I, I}, *V, "StaticLex4MC");
  r.reg("staticLex", {F, F, F, F}, *V, "StaticLex4MC");
  r.reg("staticLex", {AFA}, *V, "StaticLexAllMC");
  r.reg("staticLexFull", {AFA, AFA, AIA, AFA, AFA}, *V, "StaticLexAllFullMC");
  r.var("staticLex", {F}, *V, "StaticLexNumListMC");
  r.reg("InvokePwlFunction", {FN, F}, *F, "InvokePwlFunction", Rule::INVOKE_PWL);
  r.reg("append", {AIV, AIV}, T::DVAR_INTERVAL_ARRAY, "AppendIntervalArrayArray", Rule::FIRST_ARGUMENT, false,
        nullptr, 0, 1);
  r.var("append", {ITV, ITV}, T::DVAR_INTERVAL_ARRAY, "AppendIntervalScalScal");
  r.var("append", {AIV, ITV}, T::DVAR_INTERVAL_ARRAY, "AppendIntervalArrayScal");

  // Interval values.
  r.reg("startOf", {DI}, *DEI, "StartOf");
  r.reg("endOf", {DI}, *DEI, "EndOf");
  r.reg("lengthOf", {DI}, *DEI, "LengthOf");
  r.reg("sizeOf", {DI}, *DEI, "SizeOf");
  r.reg("presenceOf", {DI}, *B, "PresenceOf");
  r.reg("startOf", {DI, I}, *DEI, "StartOfBin", Rule::DECLARED, true);
  r.reg("endOf", {DI, I}, *DEI, "EndOfBin", Rule::DECLARED, true);
  r.reg("lengthOf", {DI, I}, *DEI, "LengthOfBin", Rule::DECLARED, true);
  r.reg("sizeOf", {DI, I}, *DEI, "SizeOfBin", Rule::DECLARED, true);
  r.reg("noOverlap", {DS, TS, I}, *B, "NoOverlapBinIntCt", Rule::NO_OVERLAP_TRANSITION);

  // Sequence values.
  const char* seqFns[][2] = {{"typeOfNext", "TypeOfNext"},     {"startOfNext", "StartOfNext"},
                             {"endOfNext", "EndOfNext"},       {"sizeOfNext", "SizeOfNext"},
                             {"lengthOfNext", "LengthOfNext"}, {"typeOfPrev", "TypeOfPrev"},
                             {"startOfPrev", "StartOfPrev"},   {"endOfPrev", "EndOfPrev"},
                             {"sizeOfPrev", "SizeOfPrev"},     {"lengthOfPrev", "LengthOfPrev"}};
  for (auto& fn : seqFns) {
    r.reg(fn[0], {SEQ, ITV, I}, *I, fn[1]);
    r.reg(fn[0], {SEQ, ITV, I, I}, *I, cls(fn[1], "Bin"));
  }

  // Precedence and presence.
  const char* logical[][2] = {{"implies", "ImpliesCt"},
                              {"impliesNot", "ImpliesNotCt"},
                              {"orWith", "OrWithCt"},
                              {"equivalent", "EquivalentCt"},
                              {"opposite", "OppositeCt"}};
  for (auto& fn : logical) r.reg(fn[0], {DI, DI}, *B, fn[1]);
  const char* precedences[][2] = {{"startBeforeStart", "StartBeforeStart"}, {"startBeforeEnd", "StartBeforeEnd"},
                                  {"endBeforeStart", "EndBeforeStart"},     {"endBeforeEnd", "EndBeforeEnd"},
                                  {"startAtStart", "StartAtStart"},         {"startAtEnd", "StartAtEnd"},
                                  {"endAtStart", "EndAtStart"},             {"endAtEnd", "EndAtEnd"}};
  for (auto& fn : precedences) r.reg(fn[0], {DI, DI}, *B, cls(fn[1], "BinCt"));
  for (auto& fn : precedences) r.reg(fn[0], {DI, DI, I}, *B, cls(fn[1], "TerCt"));

  // Sequence constraints.
  r.reg("first", {DS, DI}, *B, "FirstCt");
  r.reg("last", {DS, DI}, *B, "LastCt");
  r.reg("prev", {DS, DI, DI}, *B, "PreviousCt");
  r.reg("before", {DS, DI, DI}, *B, "BeforeCt");
  r.reg("noOverlap", {DS}, *B, "NoOverlapCt");
  r.reg("noOverlap", {DS, TS}, *B, "NoOverlapBinCt", Rule::NO_OVERLAP_TRANSITION);
  r.reg("noOverlap", {AIV}, *B, "NoOverlapIntervalArrayCt", Rule::NO_OVERLAP_ARRAY);

  // Interval combinations.
  r.reg("alternative", {DI, AIV}, *B, "AlternativeCt");
  r.reg("synchronize", {DI, AIV}, *B, "SynchronizeCt");
  r.reg("span", {DI, AIV}, *B, "SpanCt");
  r.reg("alternative", {DI, AIV, I}, *B, "AlternativeTerCt");
  const char* evals[][2] = {
      {"startEval", "StartEval"}, {"endEval", "EndEval"}, {"lengthEval", "LengthEval"}, {"sizeEval", "SizeEval"}};
  for (auto& fn : evals) r.reg(fn[0], {DI, &T::PWL_FUNCTION}, *F, cls(fn[1], "Bin"));
  for (auto& fn : evals) r.reg(fn[0], {DI, &T::PWL_FUNCTION, F}, *F, cls(fn[1], "Ter"));
  r.reg("forbidStart", {DI, &T::STEP_FUNCTION}, *B, "ForbidStartCt");
  r.reg("forbidExtent", {DI, &T::STEP_FUNCTION}, *B, "ForbidExtentCt");
  r.reg("forbidEnd", {DI, &T::STEP_FUNCTION}, *B, "ForbidEndCt");

  // Cumul functions.
  r.reg("pulse", {DI, I}, *CF, "PulseTiInt", Rule::DECLARED, true);
  r.reg("stepAtStart", {DI, I}, *CF, "StepAtStartTiInt", Rule::DECLARED, true);
  r.reg("stepAtEnd", {DI, I}, *CF, "StepAtEndTiInt", Rule::DECLARED, true);
  r.reg("pulse", {DI, I, I}, *CF, "PulseTiIntInt");
  r.reg("stepAtStart", {DI, I, I}, *CF, "StepAtStartTiIntInt");
  r.reg("stepAtEnd", {DI, I, I}, *CF, "StepAtEndTiIntInt");
  r.reg("step", {I, I}, *CF, "StepIntInt");
  r.reg("pulse", {I, I, I}, *CF, "PulseIntIntInt", Rule::PULSE_FIXED);
  r.reg("operator<=", {CF, I}, *B, "CumulFctLEInt");
  r.reg("operator<=", {I, CF}, *B, "IntLECumulFct");
  r.reg("operator>=", {CF, I}, *B, "CumulFctGEInt");
  r.reg("operator>=", {I, CF}, *B, "IntGECumulFct");
  r.op(QorKalOperator::LELE, {I, CF, I}, *B, "RangeCtLELECumul");
  r.op(QorKalOperator::GEGE, {I, CF, I}, *B, "RangeCtGEGECumul");
  r.reg("operator+", {CF, CF}, *CF, "PlusCumulFct", Rule::DECLARED, true);
  r.reg("operator-", {CF, CF}, *CF, "MinusCumulFct", Rule::DECLARED, true);
  r.reg("operator-", {CF}, *CF, "NegCumul");
  r.reg("heightAtStart", {ITV, CF}, *I, "HeightAtStartTiCf");
  r.reg("heightAtEnd", {ITV, CF}, *I, "HeightAtEndTiCf");
  r.reg("heightAtStart", {ITV, CF, I}, *I, "HeightAtStartTiCfInt");
  r.reg("heightAtEnd", {ITV, CF, I}, *I, "HeightAtEndTiCfInt");

  // Always constraints.
  const long FT = QorKalBuiltinFunction::FUNCTION_TEST;
  r.reg("alwaysIn", {FN, ITV, I, I}, *B, "AlwaysInFctTiIntIntCt", Rule::ALWAYS, false, nullptr, FT | data({2, 3}));
  r.reg("alwaysIn", {FN, I, I, I, I}, *B, "AlwaysInFctIntIntIntIntCt", Rule::ALWAYS, false, nullptr,
        FT | data({1, 2, 3, 4}));
  r.reg("alwaysEqual", {FN, I, I, I}, *B, "AlwaysEqualFctIntIntIntCt", Rule::ALWAYS, false, nullptr,
        FT | data({1, 2, 3}));
  r.reg("alwaysEqual", {FN, ITV, I}, *B, "AlwaysEqualFctTiIntCt", Rule::ALWAYS, false, nullptr, FT | data({2}));
  r.reg("operatorSUM", {CF}, *CF, "SumCumulFct");
  r.reg("alwaysConstant", {SF, I, I}, *B, "AlwaysConstantStateIntIntCt", Rule::ALWAYS, false, nullptr,
        data({1, 2}));
  r.reg("alwaysConstant", {SF, ITV}, *B, "AlwaysConstantStateTiCt");
  r.reg("alwaysConstant", {SF, I, I, I, I}, *B, "AlwaysConstantStateIntIntIntIntCt", Rule::ALWAYS, false, nullptr,
        data({1, 2, 3, 4}));
  r.reg("alwaysConstant", {SF, ITV, I, I}, *B, "AlwaysConstantStateTiIntIntCt", Rule::ALWAYS, false, nullptr,
        data({2, 3}));
  r.reg("alwaysEqual", {SF, I, I, I, I, I}, *B, "AlwaysEqualStateIntIntIntIntIntCt", Rule::ALWAYS, false, nullptr,
        data({1, 2, 3, 4, 5}));
  r.reg("alwaysEqual", {SF, ITV, I, I, I}, *B, "AlwaysEqualStateTiIntIntIntCt", Rule::ALWAYS, false, nullptr,
        data({2, 3, 4}));
  r.reg("alwaysNoState", {SF, I, I}, *B, "AlwaysNoStateStateIntIntCt");
  r.reg("alwaysNoState", {SF, ITV}, *B, "AlwaysNoStateStateTiCt");
  r.reg("overlapLength", {DI, DI}, *DEI, "OverlapTiTiFct");
  r.reg("overlapLength", {DI, DI, I}, *DEI, "OverlapTiTiIntFct");
  r.reg("overlapLength", {DI, I, I}, *DEI, "OverlapTiIntIntFct");
  r.reg("overlapLength", {DI, I, I, I}, *DEI, "OverlapTiIntIntIntFct");
  r.reg("isomorphism", {AIV, AIV}, *B, "IsomorphismCt", Rule::ARRAY_PAIR);
  r.reg("isomorphism", {AIV, AIV, IA, I}, *B, "IsomorphismIndexCt", Rule::ARRAY_PAIR_INDEX);
  r.reg("multipleSpan", {AIV, AIV}, *B, "MultipleSpanCt", Rule::ARRAY_PAIR);
  r.reg("multipleSpan", {AIV, AIV, IA, I}, *B, "MultipleSpanIndexCt", Rule::ARRAY_PAIR_INDEX);
  r.reg("sameSequence", {DS, DS}, *B, "SameSequenceCt");
  r.reg("sameSequence", {DS, DS, AIV, AIV}, *B, "SameSequenceMapCt");
  r.reg("sameCommonSubsequence", {DS, DS}, *B, "SameCommonSubsequenceCt");
  r.reg("sameCommonSubsequence", {DS, DS, AIV, AIV}, *B, "SameCommonSubsequenceMapCt");
  const char* values[][2] = {{"cumulFunctionValue", "CumulFunctionValue"},
                             {"stateFunctionValue", "StateFunctionValue"},
                             {"segmentValue", "SegmentValue"},
                             {"segmentEnd", "SegmentEnd"},
                             {"segmentStart", "SegmentStart"}};
  for (auto& fn : values) r.reg(fn[0], {FN, I}, *I, fn[1], Rule::FUNCTION_VALUE);
  r.reg("numberOfSegments", {FN}, *I, "NumberOfSegments", Rule::FUNCTION_VALUE);

  // Contexts.
  defaultContext = new DefaultFunctionContext("DEFAULT", this);
  auto* eval = new EvalFunctionContext("EVAL", this);
  eval->init();
  evalContext = eval;
  auto* postEval = new PostEvalFunctionContext("POSTEVAL", this);
  postEval->EvalFunctionContext::init();
  postEval->init();
  postEvalContext = postEval;
  auto* vorax = new VoraxFunctionContext("VORAX", this);
  vorax->init();
  voraxContext = vorax;
  auto* cp = new CpFunctionContext("CP", this);
  cp->init();
  cpContext = cp;

  // Transition matrices.
  auto* transition = new QorKalTransitionTupleType(env);
  transition->addComponent(T::INT, "from", 0);
  transition->addComponent(T::INT, "to", 0);
  transition->addComponent(T::INT, "transition", 0);
  transition->close();
  transitionSetType = new QorKalTransitionSetType(env, transition);
  transitionSetType->init();
}
