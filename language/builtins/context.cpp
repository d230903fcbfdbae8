#include "language/builtins/context.h"

#include <initializer_list>
#include <ostream>

using T = QorKalType;

QorKalFunctionContext::QorKalFunctionContext(const char* contextName, QorKalFunctionTable* t)
    : env(t->getEnv()), name(QorKalMakeSymbol(t->getEnv(), contextName)), table(t) {}

bool QorKalFunctionContext::isAvailable(const QorKalFunctionId& id) const {
  if (!doIsAvailable(id)) return false;
  return table->find(id) != nullptr;
}

bool DefaultFunctionContext::doIsAvailable(const QorKalFunctionId& id) const {
  return parent ? parent->isAvailable(id) : true;
}
bool DefaultFunctionContext::supportDecisionVariable(const QorKalType& type) const {
  return parent ? parent->supportDecisionVariable(type) : false;
}
bool DefaultFunctionContext::supportArraySlot(const QorKalType& arrayType, const QorKalType& indexType) const {
  return parent ? parent->supportArraySlot(arrayType, indexType) : true;
}
bool DefaultFunctionContext::allowDecisionVariables() const {
  return parent ? parent->allowDecisionVariables() : false;
}

std::ostream& DefaultFunctionContext::printOn(std::ostream& out) const {
  out << "FunctionContext " << name;
  if (parent) out << "  with parent " << parent->getName();
  out << std::endl;
  if (parent) parent->printOn(out);
  return out;
}

bool DefinedFunctionContext::doIsAvailable(const QorKalFunctionId& id) const {
  if (allowedIds.exists(id)) return true;
  if (deniedNames.exists(id.getName())) return false;
  if (deniedIds.exists(id)) return false;
  if (parent) return parent->isAvailable(id);
  return true;
}

std::ostream& DefinedFunctionContext::printOn(std::ostream& out) const {
  out << "----- FunctionContext START " << name << std::endl;
  DefaultFunctionContext::printOn(out);
  PrintOn(out, "denied", deniedIds);
  out << "------- denied names Start " << std::endl;
  for (const auto& entry : deniedNames.getNames()) out << "  " << entry.first << std::endl;
  out << "------- denied names Done " << std::endl;
  PrintOn(out, "allowed", allowedIds);
  out << "----- FunctionContext DONE  " << name << std::endl;
  return out;
}

namespace {

using Types = std::initializer_list<const QorKalType*>;

void addIds(QorEnvI* env, QorKalFunctionIdSet& set, std::initializer_list<const char*> names,
            std::initializer_list<Types> signatures) {
  for (const char* name : names)
    for (const Types& types : signatures)
      set.add(new QorKalFunctionId(name, QorKalSignature(env, QorKalTypeList(types))));
}

void denyNames(QorKalFunctionNameSet& set, std::initializer_list<const char*> names) {
  for (const char* name : names) set.add(name);
}

// Denials shared by both engine contexts: no decision variable as the
// element, step or position of the set navigation functions.
void DenyInEngineContext(QorEnvI* env, QorKalFunctionIdSet& denied) {
  addIds(env, denied, {"item"}, {{&T::JOKER, &T::DVAR_INT}});
  addIds(env, denied, {"next", "nextc", "prev", "prevc"},
         {{&T::JOKER, &T::DVAR_FLOAT}, {&T::JOKER, &T::JOKER, &T::DVAR_INT}});
  addIds(env, denied, {"ord"}, {{&T::JOKER, &T::DVAR_FLOAT}});
}

}  // namespace

void EvalFunctionContext::init() {
  denyNames(deniedNames, {"cumulFunctionValue", "segmentValue", "segmentEnd", "segmentStart", "numberOfSegments",
                          "stateFunctionValue", "slack", "dual", "reducedCost"});
}

PostEvalFunctionContext::PostEvalFunctionContext(const char* contextName, QorKalFunctionTable* t)
    : EvalFunctionContext(contextName, t) {
  evalAllowsDecisionVariables = true;
}

void PostEvalFunctionContext::init() {
  const T *FN = &T::FUNCTION, *I = &T::INT, *DI = &T::DVAR_INT;
  addIds(env, allowedIds, {"stateFunctionValue", "cumulFunctionValue", "segmentValue", "segmentEnd", "segmentStart"},
         {{FN, I}});
  addIds(env, allowedIds, {"numberOfSegments"}, {{FN}});
  addIds(env, allowedIds, {"slack", "dual"}, {{&T::CONSTRAINT}});
  addIds(env, allowedIds, {"reducedCost"}, {{&T::DVAR_FLOAT}});
  addIds(env, deniedIds, {"stateFunctionValue", "cumulFunctionValue", "segmentValue", "segmentEnd", "segmentStart"},
         {{FN, DI}});
}

void VoraxFunctionContext::init() {
  const T *I = &T::INT, *F = &T::FLOAT, *DI = &T::DVAR_INT, *DF = &T::DVAR_FLOAT, *J = &T::JOKER;
  DenyInEngineContext(env, deniedIds);
  addIds(env, deniedIds, {"operator<", "operator>", "operator!="}, {{F, F}});
  addIds(env, allowedIds, {"operator!="}, {{I, I}});
  addIds(env, deniedIds, {"operator<.<", "operator<.<=", "operator<=.<"}, {{F, F, F}});
  addIds(env, deniedIds, {"operator<=.<="}, {{DF, F, F}, {F, F, DF}});
  addIds(env, allowedIds, {"operator<.<"}, {{I, DI, I}, {I, I, I}});
  addIds(env, allowedIds, {"operator<.<="}, {{I, I, F}});
  addIds(env, allowedIds, {"operator<=.<"}, {{F, I, I}});
  addIds(env, allowedIds, {"operator<=.<="}, {{I, I, I}});
  addIds(env, deniedIds, {"operator%", "operatorMOD"}, {{DI, I}, {I, DI}});
  addIds(env, deniedIds, {"operator/"}, {{F, DF}});
  addIds(env, deniedIds, {"operatorDIV"}, {{I, DI}});
  addIds(env, deniedIds, {"operator^", "pow"}, {{F, DF}, {DF, F}});
  addIds(env, allowedIds, {"operator^", "pow"}, {{DF, I}});
  addIds(env, deniedIds,
         {"ceil", "distToInt", "exp", "floor", "atoi", "ftoi", "frac", "lg", "ln", "log", "round", "sqrt", "trunc"},
         {{DF}});
  addIds(env, deniedIds, {"operatorIN", "operatorNOTIN"}, {{DF, J}});
  addIds(env, deniedIds, {"rand"}, {{DI}, {&T::VOID_TYPE}});
  addIds(env, deniedIds, {"srand"}, {{DI}});
  addIds(env, deniedIds, {"operator?:"}, {{&T::BOOLEAN, &T::CUMUL_FUNCTION, &T::CUMUL_FUNCTION}});
  denyNames(deniedNames,
            {"slack", "dual", "reducedCost", "operatorAND", "operatorOR", "allDifferent", "allMinDistance", "strong",
             "inferred", "inverse", "pack", "subCircuit", "allowedAssignments", "forbiddenAssignments", "lex",
             "strictLex", "count", "standardDeviation", "sgn", "element", "startOf", "endOf", "lengthOf", "sizeOf",
             "presenceOf", "implies", "impliesNot", "orWith", "equivalent", "opposite", "startBeforeStart",
             "startBeforeEnd", "endBeforeStart", "endBeforeEnd", "startAtStart", "startAtEnd", "endAtStart",
             "endAtEnd", "before", "alternative", "synchronize", "span", "startEval", "endEval", "lengthEval",
             "sizeEval", "forbidStart", "forbidExtent", "forbidEnd", "pulse", "step", "stepAtStart", "stepAtEnd",
             "heightAtStart", "heightAtEnd", "alwaysIn", "alwaysEqual", "alwaysConstant", "overlapLength",
             "alwaysNoState", "noOverlap", "stateFunctionValue", "cumulFunctionValue", "segmentValue", "segmentEnd",
             "segmentStart", "numberOfSegments", "typeOfNext", "startOfNext", "endOfNext", "sizeOfNext",
             "lengthOfNext", "typeOfPrev", "startOfPrev", "endOfPrev", "sizeOfPrev", "lengthOfPrev", "isomorphism",
             "multipleSpan", "sameSequence", "sameCommonSubsequence"});
}

void CpFunctionContext::init() {
  const T *I = &T::INT, *F = &T::FLOAT, *DI = &T::DVAR_INT, *IA = &T::INT_ARRAY;
  const T *DVA = &T::DVAR_INT_ARRAY, *DEA = &T::DEXPR_INT_ARRAY, *SF = &T::STATE_FUNCTION;
  const T *ITV = &T::INTERVAL, *DS = &T::DVAR_SEQUENCE, *DIV = &T::DVAR_INTERVAL, *DEI = &T::DEXPR_INT;
  DenyInEngineContext(env, deniedIds);
  addIds(env, deniedIds, {"operator<", "operator>"}, {{F, F}});
  addIds(env, allowedIds, {"operator<", "operator>"}, {{I, I}, {I, F}, {F, I}});
  addIds(env, deniedIds, {"operator<.<", "operator<.<=", "operator<=.<"}, {{F, F, F}});
  addIds(env, allowedIds, {"operator<.<"}, {{I, DI, I}, {I, I, I}});
  addIds(env, allowedIds, {"operator<.<="}, {{I, I, F}});
  addIds(env, allowedIds, {"operator<=.<"}, {{F, I, I}});
  addIds(env, deniedIds, {"allDifferent", "standardDeviation"}, {{DEA}});
  addIds(env, allowedIds, {"allDifferent", "standardDeviation"}, {{DVA}});
  addIds(env, deniedIds, {"allMinDistance", "count"}, {{DEA, I}});
  addIds(env, allowedIds, {"allMinDistance", "count"}, {{DVA, I}});
  addIds(env, allowedIds, {"inferred"}, {{DI}});
  addIds(env, deniedIds, {"inverse"}, {{DEA, IA}, {IA, DEA}});
  addIds(env, allowedIds, {"inverse"}, {{DVA, IA}});
  addIds(env, deniedIds, {"pack"},
         {{DEA, IA, IA}, {IA, DEA, IA}, {IA, IA, DVA}, {DEA, IA, IA, I}, {IA, DEA, IA, I}, {IA, IA, DVA, I},
          {IA, IA, IA, DI}});
  addIds(env, allowedIds, {"pack"}, {{DVA, DVA, IA}, {DVA, DVA, IA, I}});
  addIds(env, deniedIds, {"lex", "strictLex"}, {{DEA, IA}, {IA, DEA}});
  addIds(env, allowedIds, {"lex", "strictLex"}, {{DVA, DVA}});
  addIds(env, deniedIds, {"operatorIN", "operatorNOTIN"}, {{&T::DVAR_FLOAT, &T::RANGE_INT}});
  addIds(env, deniedIds, {"alwaysNoState"}, {{SF, DI}, {SF, DI, DI}, {SF, DI, I}, {SF, I, DI}});
  addIds(env, deniedIds, {"startOf", "endOf", "lengthOf", "sizeOf"}, {{DIV, DI}});
  addIds(env, deniedIds, {"startEval", "endEval", "lengthEval", "sizeEval"}, {{DIV, &T::PWL_FUNCTION, DI}});
  addIds(env, deniedIds, {"pulse", "stepAtStart", "stepAtEnd"}, {{ITV, DI}, {ITV, DI, DI}, {ITV, DI, I}, {ITV, I, DI}});
  addIds(env, deniedIds, {"step"}, {{DI, DI}, {I, DI}, {DI, I}});
  addIds(env, deniedIds, {"heightAtStart", "heightAtEnd"}, {{ITV, &T::CUMUL_FUNCTION, DI}});
  addIds(env, deniedIds,
         {"typeOfNext", "startOfNext", "endOfNext", "sizeOfNext", "lengthOfNext", "typeOfPrev", "startOfPrev",
          "endOfPrev", "sizeOfPrev", "lengthOfPrev"},
         {{DS, DIV, DI}, {DS, DIV, DEI, DI}, {DS, DIV, DI, DEI}});
  denyNames(deniedNames, {"stateFunctionValue", "cumulFunctionValue", "segmentValue", "segmentEnd", "segmentStart",
                          "numberOfSegments", "staticLexFull", "slack", "dual", "reducedCost"});
}
