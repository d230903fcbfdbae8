#include "language/elements/element.h"

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "modelling/objects/extractable_array.h"

namespace {

QorKalElementI::ElementPrinter defaultPrinter = nullptr;

// Names of the kinds, for the wrong-type message.
const char* KindName(int kind) {
  static const char* const names[] = {
      "unknown",          "int",           "float",           "string",          "tuple",
      "float[]",          "int[]",         "string[]",        "tuple[]",         "{float}[]",
      "{int}[]",          "{string}[]",    "{tuple}[]",       "{float}",         "{int}",
      "{string}",         "{tuple}",       "float range",     "int range",       "tuple schema",
      "constraint",       "constraint[]",  "template",        "interval",        "sequence",
      "piecewise",        "cumulFunction", "stateFunction",   "interval[]",      "sequence[]",
      "piecewise[]",      "cumulFunction[]", "stateFunction[]"};
  if (kind < 0 || kind > 32) return "unknown";
  return names[kind];
}

const QorKalValue& NullValue() {
  static const QorKalValue value;
  return value;
}

}  // namespace

void QorKalElementI::SetDefaultPrinter(ElementPrinter printer) { defaultPrinter = printer; }
QorKalElementI::ElementPrinter QorKalElementI::GetDefaultPrinter() { return defaultPrinter; }

void QorKalElementI::refuse(int expectedKind) const {
  const char* name = getName();
  throw QorKalExceptionImpl(QorKalMessages::ELEMENT_WRONG_TYPE, name ? name : "?", KindName(expectedKind));
}

const QorKalLocationI& QorKalElementI::getLocation() const { return QorKalLocationI::UNKNOWN; }

double QorKalElementI::asNum() const { refuse(QorKalElementType::Num); }
long QorKalElementI::asInt() const { refuse(QorKalElementType::Int); }
const char* QorKalElementI::asString() const { refuse(QorKalElementType::String); }
QorTupleI* QorKalElementI::asTuple() const { refuse(QorKalElementType::Tuple); }
QorMapI* QorKalElementI::asNumMap() const { refuse(QorKalElementType::NumMap); }
QorMapI* QorKalElementI::asIntMap() const { refuse(QorKalElementType::IntMap); }
QorMapI* QorKalElementI::asSymbolMap() const { refuse(QorKalElementType::StringMap); }
QorAbstractMapI* QorKalElementI::asTupleMap() const { refuse(QorKalElementType::TupleMap); }
QorMapI* QorKalElementI::asNumSetMap() const { refuse(QorKalElementType::NumSetMap); }
QorMapI* QorKalElementI::asIntSetMap() const { refuse(QorKalElementType::IntSetMap); }
QorMapI* QorKalElementI::asSymbolSetMap() const { refuse(QorKalElementType::StringSetMap); }
QorMapI* QorKalElementI::asTupleSetMap() const { refuse(QorKalElementType::TupleSetMap); }
QorNumSetI* QorKalElementI::asNumSet() const { refuse(QorKalElementType::NumSet); }
QorIntSetI* QorKalElementI::asIntSet() const { refuse(QorKalElementType::IntSet); }
QorDiscreteDataCollectionI* QorKalElementI::asDiscreteDataCollection() const { refuse(QorKalElementType::IntSet); }
QorAnySetI* QorKalElementI::asSymbolSet() const { refuse(QorKalElementType::StringSet); }
QorTupleCollectionI* QorKalElementI::asTupleSet() const { refuse(QorKalElementType::TupleSet); }
QorNumRangeI* QorKalElementI::asNumRange() const { refuse(QorKalElementType::NumRange); }
QorIntRangeI* QorKalElementI::asIntRange() const { refuse(QorKalElementType::IntRange); }
QorTupleSchemaI* QorKalElementI::asTupleSchema() const { refuse(QorKalElementType::TupleSchema); }
QorConstraintI* QorKalElementI::asConstraint() const { refuse(QorKalElementType::Constraint); }
QorMapI* QorKalElementI::asConstraintMap() const { refuse(QorKalElementType::ConstraintMap); }
QorNumVarI* QorKalElementI::asNumVar() const { refuse(QorKalElementType::Num); }
QorNumVarI* QorKalElementI::asIntVar() const { refuse(QorKalElementType::Int); }
QorNumExprI* QorKalElementI::asNumExpr() const { refuse(QorKalElementType::Num); }
QorIntExprI* QorKalElementI::asIntExpr() const { refuse(QorKalElementType::Int); }
QorMapI* QorKalElementI::asNumVarMap() const { refuse(QorKalElementType::NumMap); }
QorMapI* QorKalElementI::asIntVarMap() const { refuse(QorKalElementType::IntMap); }
QorAbstractMapI* QorKalElementI::asNumExprMap() const { refuse(QorKalElementType::NumMap); }
QorAbstractMapI* QorKalElementI::asIntExprMap() const { refuse(QorKalElementType::IntMap); }
QorKalTemplateDefinitionI* QorKalElementI::asTemplateDefinition() const { refuse(QorKalElementType::Template); }
QorExtractableArray QorKalElementI::asNumVarArray() const { refuse(QorKalElementType::NumMap); }
QorExtractableI* QorKalElementI::asIntervalVar() const { refuse(QorKalElementType::IntervalVar); }
QorMapI* QorKalElementI::asIntervalVarMap() const { refuse(QorKalElementType::IntervalVarMap); }
QorExtractableI* QorKalElementI::asIntervalSequenceVar() const { refuse(QorKalElementType::SequenceVar); }
QorMapI* QorKalElementI::asIntervalSequenceVarMap() const { refuse(QorKalElementType::SequenceVarMap); }
QorExtractableI* QorKalElementI::asPiecewiseFunctionExpr() const { refuse(QorKalElementType::PiecewiseFunction); }
QorMapI* QorKalElementI::asPiecewiseFunctionExprMap() const { refuse(QorKalElementType::PiecewiseFunctionMap); }
QorExtractableI* QorKalElementI::asCumulFunctionExpr() const { refuse(QorKalElementType::CumulFunction); }
QorMapI* QorKalElementI::asCumulFunctionExprMap() const { refuse(QorKalElementType::CumulFunctionMap); }
QorExtractableI* QorKalElementI::asStateFunctionExpr() const { refuse(QorKalElementType::StateFunction); }
QorMapI* QorKalElementI::asStateFunctionExprMap() const { refuse(QorKalElementType::StateFunctionMap); }

const QorKalValue& QorKalElementI::getInternalValue() const { return NullValue(); }

void QorKalElementI::printValue(QorKalDataSerializerI& serializer) const {
  if (!defaultPrinter) throw QorKalInternal("no element printer installed", __FILE__, __LINE__);
  defaultPrinter(*this, serializer);
}
