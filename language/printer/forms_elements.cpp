#include "language/printer/forms_elements.h"

#include <ostream>

#include "language/arrays/map.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/elements/element_view.h"
#include "language/messages/exceptions.h"
#include "language/printer/forms_arrays.h"
#include "language/printer/printer.h"
#include "language/types/element_definition.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/exceptions.h"

namespace {

using Kind = QorKalElementType;
using DefType = QorKalElementDefinitionType;

std::ostream& out(QorKalPrinterI& p) { return *p.getStream(); }

// The declared schema name of a tuple type, or null.
const char* schemaNameOf(const QorKalType* type) {
  if (!type || !type->isTuple()) return nullptr;
  const QorKalType* schema = type->asTuple()->getSchemaType();
  return schema ? schema->getName() : nullptr;
}

const QorKalType* itemTypeOf(const QorKalType* type) {
  if (!type) return nullptr;
  if (type->isArray()) return type->asArray()->getTargetItemType();
  if (type->isCollection()) return type->asCollection()->getItemType();
  return nullptr;
}

void writeText(std::ostream& o, const char* text) {
  if (text) o << text;
  else o << "?";
}

// The element view answers for scalars only; an array is one of decision
// variables (or, when internal, of decision expressions) by its item type.
bool arrayOfDecisionVariables(const QorKalElementTableElementI& e) {
  const QorKalValue& v = e.getInternalValue();
  if (!v.hasType() || !v.getType()->isArray()) return false;
  const QorKalType* item = v.getType()->asArray()->getTargetItemType();
  return item && item->isDecisionVariable();
}

bool isDecisionVariable(const QorKalElementTableElementI& e) {
  return e.isDecisionVariable() || (!e.isInternalData() && arrayOfDecisionVariables(e));
}

bool isDecisionExpression(const QorKalElementTableElementI& e) {
  return e.isDecisionExpression() || (e.isInternalData() && arrayOfDecisionVariables(e));
}

const QorAbstractMapI* mapOf(const QorKalElementTableElementI& e) {
  return static_cast<const QorAbstractMapI*>(e.getInternalValue().getPointer());
}

void printMapElement(QorKalPrinterI& p, const char* prefix, const QorKalElementTableElementI& e) {
  out(p) << prefix << e.getName();
  const QorAbstractMapI* map = mapOf(e);
  if (map) QorKalPrintDimensions(p, map);
}

void printSetElement(QorKalPrinterI& p, const char* prefix, const QorKalElementTableElementI& e,
                     const QorDiscreteDataCollectionI* set) {
  out(p) << prefix << e.getName() << "; /* #" << (long)set->getSize() << " items */";
}

// The item tuple's schema components that a set or array binds to other definitions.
void printReferences(QorKalPrinterI& p, const QorKalReferences& refs, const QorKalElementDefinitionI* item) {
  if (!refs.hasReferences()) return;
  out(p) << " with ";
  if (!item || item->getKind() != DefType::TUPLE) return;
  const QorKalTupleSchemaDefinitionI* schema = item->asTuple()->getSchema();
  if (!schema) return;
  bool first = true;
  for (const QorKalElementDefinitionI* column : schema->getComponents()) {
    if (!refs.isReference(column)) continue;
    if (!first) out(p) << ", ";
    first = false;
    writeText(out(p), column->getName());
    out(p) << " in ";
    QorKalPrintElementDefinitionName(p, *refs.getReference(column));
  }
}

void printIndexList(QorKalPrinterI& p, const QorKalNameList& names, const QorKalDefinitionList& types,
                    const QorKalDefinitionList& collections, const char* noType) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out(p) << ", ";
    writeText(out(p), names[i]);
    out(p) << ":";
    const QorKalElementDefinitionI* type = i < types.size() ? types[i] : nullptr;
    if (!type) throw QorWrongUsage(noType);
    QorKalPrintElementDefinitionType(p, *type);
    const QorKalElementDefinitionI* collection = i < collections.size() ? collections[i] : nullptr;
    if (collection) {
      out(p) << " in ";
      QorKalPrintElementDefinitionName(p, *collection);
    }
  }
}

const char* orderingWord(int ordering) {
  switch (ordering) {
    case 0: return "ordered ";
    case 1: return "sorted ";
    case 2: return "reversed ";
    default: return "";
  }
}

void printObjectiveAndLinearity(std::ostream& o, QorKalModelDefinitionI& model) {
  const int objective = model.getObjectiveType();
  if (objective == 1) o << "// has simple objective" << std::endl;
  else if (objective != 0) o << "// has objective" << std::endl;
  o << (model.isNonLinear() ? "// is not linear" : "// is linear") << std::endl;
}

void printDefinitions(QorKalPrinterI& p, QorKalModelDefinitionI& model) {
  for (QorKalElementDefinitionIteratorI it = model.makeElementDefinitionIterator(); it.ok(); ++it)
    QorKalPrintElementDefinition(p, **it);
}

}  // namespace

// --- elements ---

void QorKalPrintElement(QorKalPrinterI& p, const QorKalElementTableElementI& e) {
  std::ostream& o = out(p);
  const char* name = e.getName();
  const int kind = e.getElementType();
  const QorKalType* type = e.getInternalValue().hasType() ? e.getInternalValue().getType() : nullptr;
  long semicolon = 1;
  switch (kind) {
    case Kind::Unknown:
      o << "// UNKNOWN " << name << std::endl;
      return;
    case Kind::Int:
    case Kind::Num: {
      const char* item = kind == Kind::Int ? "int " : "float ";
      if (isDecisionExpression(e)) {
        o << "dexpr " << item << name;
      } else if (isDecisionVariable(e)) {
        o << "dvar " << item << name;
      } else {
        o << item << name;
        p.printNumber(kind == Kind::Int ? (double)e.asInt() : e.asNum());
      }
      break;
    }
    case Kind::String:
      o << "string " << name;
      p.printString(e.asString());
      break;
    case Kind::Tuple: {
      const void* tuple = e.getInternalValue().getPointer();
      if (!tuple) throw QorWrongUsage("ASSERT FAILED: Using empty QorTuple handle");
      writeText(o, schemaNameOf(type));
      o << " ";
      p.print(static_cast<const QorRttiEnvObjectI*>(tuple));
      break;
    }
    case Kind::NumMap:
      printMapElement(p, isDecisionExpression(e) ? "dexpr " : isDecisionVariable(e) ? "dvar " : "float ", e);
      break;
    case Kind::IntMap:
      printMapElement(p, isDecisionExpression(e) ? "dexpr int " : isDecisionVariable(e) ? "dvar int " : "int ", e);
      break;
    case Kind::StringMap: printMapElement(p, "string ", e); break;
    case Kind::TupleMap: {
      if (!mapOf(e)) throw QorWrongUsage("ASSERT FAILED: QorTupleMap::getSchema using empty handle");
      writeText(o, schemaNameOf(itemTypeOf(type)));
      printMapElement(p, " ", e);
      break;
    }
    case Kind::NumSetMap: printMapElement(p, "{float} ", e); break;
    case Kind::IntSetMap: printMapElement(p, "{int} ", e); break;
    case Kind::StringSetMap: printMapElement(p, "{string} ", e); break;
    case Kind::TupleSetMap: {
      if (!mapOf(e)) throw QorWrongUsage("ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
      o << "{";
      writeText(o, schemaNameOf(itemTypeOf(itemTypeOf(type))));
      printMapElement(p, "} ", e);
      break;
    }
    case Kind::NumSet:
    case Kind::IntSet:
    case Kind::StringSet:
    case Kind::TupleSet: {
      const QorDiscreteDataCollectionI* set = e.asDiscreteDataCollection();
      if (!set) {
        if (kind == Kind::StringSet) throw QorEmptyHandleException("Using empty QorSet handle.");
        throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
      }
      if (kind == Kind::TupleSet) {
        o << "{";
        writeText(o, schemaNameOf(itemTypeOf(type)));
        printSetElement(p, "} ", e, set);
      } else {
        printSetElement(p, kind == Kind::NumSet ? "{float} " : kind == Kind::IntSet ? "{int} " : "{string} ", e, set);
      }
      semicolon = 0;
      break;
    }
    case Kind::NumRange: {
      const auto* range = static_cast<const QorNumRangeI*>(e.getInternalValue().getPointer());
      if (!range) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
      o << "range float " << name << " = ";
      p.printNumber(range->getLB());
      o << "..";
      p.printNumber(range->getUB());
      break;
    }
    case Kind::IntRange: {
      const QorIntRangeI* range = e.asIntRange();
      if (!range) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
      o << "range " << name << " = ";
      p.printNumber((double)range->getLB());
      o << "..";
      p.printNumber((double)range->getUB());
      break;
    }
    case Kind::TupleSchema: {
      // Written from the declared type: "tuple", its name and one line part per column.
      o << "tuple ";
      writeText(o, type ? type->getName() : nullptr);
      o << " { ";
      const QorKalTupleType* tuple =
          type && type->isSchema() ? type->asSchema()->getTupleType() : nullptr;
      for (long i = 0; tuple && i < tuple->getComponentCount(); ++i) {
        const QorKalType* column = tuple->getComponentType(i);
        if (tuple->isKeyComponent(i)) o << "key ";
        if (column->isInt()) o << "int ";
        else if (column->isFloat()) o << "float ";
        else if (column->isString()) o << "string ";
        else if (column->isTuple()) o << "tuple? ";
        else if (column->isSet() && itemTypeOf(column) && itemTypeOf(column)->isInt()) o << "{int} ";
        else if (column->isSet() && itemTypeOf(column) && itemTypeOf(column)->isFloat()) o << "{float} ";
        else if (column->isSet() && itemTypeOf(column) && itemTypeOf(column)->isString()) o << "{string} ";
        else o << "? ";
        writeText(o, tuple->getComponentName(i));
        o << "; ";
      }
      o << "}";
      semicolon = 0;
      break;
    }
    case Kind::Constraint: o << "constraint " << name; break;
    case Kind::ConstraintMap: printMapElement(p, "constraint ", e); break;
    case Kind::IntervalVar: o << "dvar interval " << name; break;
    case Kind::SequenceVar: o << "dvar sequence " << name; break;
    case Kind::PiecewiseFunction:
      o << (type && type->isStepwiseFunction() ? "stepFunction " : "pwlFunction ") << name;
      break;
    case Kind::CumulFunction: o << "cumulFunction " << name; break;
    case Kind::StateFunction: o << "stateFunction " << name; break;
    case Kind::IntervalVarMap: printMapElement(p, "dvar interval ", e); break;
    case Kind::SequenceVarMap: printMapElement(p, "dvar sequence ", e); break;
    case Kind::PiecewiseFunctionMap: printMapElement(p, "pwlFunction ", e); break;
    case Kind::CumulFunctionMap: printMapElement(p, "cumulFunction ", e); break;
    case Kind::StateFunctionMap: printMapElement(p, "stateFunction ", e); break;
    default:
      throw QorKalInternal("print element", __FILE__, __LINE__);
  }
  QorKalPrintElementEnd(p, e, semicolon);
}

void QorKalPrintElementEnd(QorKalPrinterI& p, const QorKalElementTableElementI& e, long semicolon) {
  std::ostream& o = out(p);
  if (semicolon) o << ";";
  if (e.isInternalData()) o << " /* internal data */";
  if (e.isExternalData()) o << " /* external data */";
  if (e.isPostProcessing()) o << " /* post processing */";
  o << std::endl;
}

// --- definitions ---

void QorKalPrintElementDefinitionName(QorKalPrinterI& p, const QorKalElementDefinitionI& d) {
  std::ostream& o = out(p);
  if (const char* name = d.getName()) {
    o << name;
    return;
  }
  const auto* range = d.getKind() == DefType::RANGE ? dynamic_cast<const QorKalRangeDefinitionI*>(&d) : nullptr;
  if (range && (range->hasSimpleLB() || range->hasSimpleUB())) {
    // The bound getters refuse an absent part, so each is asked in turn.
    auto part = [&](const char* (QorKalRangeDefinitionI::*text)() const,
                    const QorKalElementDefinitionI* (QorKalRangeDefinitionI::*element)() const) {
      const char* t = nullptr;
      const QorKalElementDefinitionI* d = nullptr;
      try {
        t = (range->*text)();
      } catch (QorKalAssertFailed&) {
      }
      if (!t) {
        try {
          d = (range->*element)();
        } catch (QorKalAssertFailed&) {
        }
      }
      if (t) o << t;
      else if (d) QorKalPrintElementDefinitionName(p, *d);
      else o << "?";
    };
    part(&QorKalRangeDefinitionI::getSimpleLB, &QorKalRangeDefinitionI::getSimpleLBElement);
    o << "..";
    part(&QorKalRangeDefinitionI::getSimpleUB, &QorKalRangeDefinitionI::getSimpleUBElement);
    return;
  }
  o << "?";
}

void QorKalPrintElementDefinitionType(QorKalPrinterI& p, const QorKalElementDefinitionI& d) {
  std::ostream& o = out(p);
  if (d.isDecisionExpression()) o << "dexpr ";
  else if (d.isDecisionVariable()) o << "dvar ";
  switch (d.getKind()) {
    case DefType::TUPLE_SCHEMA:
      writeText(o, d.getName());
      break;
    case DefType::TUPLE: {
      const QorKalTupleSchemaDefinitionI* schema = d.asTuple()->getSchema();
      writeText(o, schema ? schema->getName() : nullptr);
      break;
    }
    case DefType::SET: {
      const QorKalSetDefinitionI* set = d.asSet();
      o << orderingWord(set->getOrdering()) << "{";
      if (set->getItem()) QorKalPrintElementDefinitionType(p, *set->getItem());
      else o << "?";
      o << "}";
      break;
    }
    default:
      o << QorKalElementDefinitionType::ToString(d.getKind());
  }
}

void QorKalPrintDecisionExprInfo(QorKalPrinterI& p, const QorKalDecisionExprDefinitionI& d) {
  std::ostream& o = out(p);
  if (d.isNotLinear()) o << " /* not linear */";
  if (d.isUsedInObjective()) o << " /* used in objective */";
  if (d.getSimpleGoalCount() == 1) {
    o << " /* simple goal " << (d.isSimpleGoalMinimize() ? "minimize" : "maximize") << " ";
    if (const char* goal = d.getSimpleGoalName()) o << goal;
    o << " */";
  }
  if (d.hasExpandIndexInfo()) {
    o << " /* expand indices: ";
    printIndexList(p, d.getExpandIndexNames(), d.getExpandIndexTypes(), d.getExpandIndexCollections(),
                   "no expand index type available");
    o << " */";
  }
  if (!d.getUsed().empty()) {
    o << " /* used dexpr: ";
    bool first = true;
    for (const QorKalElementDefinitionI* used : d.getUsed()) {
      if (!first) o << ", ";
      first = false;
      if (used) QorKalPrintElementDefinitionName(p, *used);
      else o << "?";
    }
    o << " */";
  }
}

void QorKalPrintSetDefinition(QorKalPrinterI& p, const QorKalSetDefinitionI& d) {
  std::ostream& o = out(p);
  o << orderingWord(d.getOrdering()) << "{";
  if (d.getItem()) QorKalPrintElementDefinitionType(p, *d.getItem());
  else o << "?";
  o << "} ";
  QorKalPrintElementDefinitionName(p, d);
  printReferences(p, d, d.getItem());
  o << ";" << std::endl;
}

void QorKalPrintRangeDefinition(QorKalPrinterI& p, const QorKalRangeDefinitionI& d) {
  std::ostream& o = out(p);
  QorKalPrintElementDefinitionType(p, d);
  const QorKalElementDefinitionI* leaf = d.getLeaf();
  o << (leaf && leaf->getKind() == DefType::FLOAT ? " float " : " ");
  QorKalPrintElementDefinitionName(p, d);
  o << ";";
  if (d.hasSimpleLB() || d.hasSimpleUB()) o << " /* simple range */";
  o << std::endl;
}

void QorKalPrintConstraintDefinition(QorKalPrinterI& p, const QorKalConstraintDefinitionI& d) {
  std::ostream& o = out(p);
  QorKalPrintElementDefinitionType(p, d);
  o << " ";
  QorKalPrintElementDefinitionName(p, d);
  o << ";";
  switch (d.getForm()) {
    case 1: o << " /* has mid and bounds */ "; break;
    case 2: o << " /* has bounds */ "; break;
    case 3: o << " /* is forall */ "; break;
    default: break;
  }
  if (d.hasIndexInfo()) {
    o << " /* active indices: ";
    printIndexList(p, d.getIndexNames(), d.getIndexTypes(), d.getIndexCollections(), "no index type available");
    o << " */";
  }
  o << std::endl;
}

void QorKalPrintDecisionExprDefinition(QorKalPrinterI& p, const QorKalDecisionExprDefinitionI& d) {
  std::ostream& o = out(p);
  QorKalPrintElementDefinitionType(p, d);
  o << " ";
  QorKalPrintElementDefinitionName(p, d);
  o << ";";
  QorKalPrintDecisionExprInfo(p, d);
  o << std::endl;
}

void QorKalPrintArrayDefinition(QorKalPrinterI& p, const QorKalArrayDefinitionI& d) {
  std::ostream& o = out(p);
  if (d.getItem()) QorKalPrintElementDefinitionType(p, *d.getItem());
  else o << "?";
  o << " ";
  QorKalPrintElementDefinitionName(p, d);
  for (const QorKalElementDefinitionI* index : d.getIndexers()) {
    o << "[";
    if (index) QorKalPrintElementDefinitionName(p, *index);
    else o << "?";
    o << "]";
  }
  printReferences(p, d, d.getItem());
  o << ";";
  const QorKalElementDefinitionI* leaf = d.getLeaf();
  if (const auto* dexpr = leaf ? dynamic_cast<const QorKalDecisionExprDefinitionI*>(leaf) : nullptr)
    QorKalPrintDecisionExprInfo(p, *dexpr);
  o << std::endl;
}

void QorKalPrintTupleSchemaDefinition(QorKalPrinterI& p, const QorKalTupleSchemaDefinitionI& d) {
  std::ostream& o = out(p);
  o << "tuple ";
  QorKalPrintElementDefinitionName(p, d);
  o << " {" << std::endl;
  const bool hasKeys = d.getKeySchema() != nullptr;
  for (const QorKalElementDefinitionI* field : d.getComponents()) {
    o << "  ";
    if (hasKeys && d.isKey(field)) o << "key ";
    QorKalPrintElementDefinition(p, *field);
  }
  o << "}" << std::endl;
}

void QorKalPrintElementDefinition(QorKalPrinterI& p, const QorKalElementDefinitionI& d) {
  if (const auto* dexpr = dynamic_cast<const QorKalDecisionExprDefinitionI*>(&d)) {
    QorKalPrintDecisionExprDefinition(p, *dexpr);
    return;
  }
  const int kind = d.getKind();
  switch (kind) {
    case DefType::ARRAY: QorKalPrintArrayDefinition(p, *d.asArray()); return;
    case DefType::SET: QorKalPrintSetDefinition(p, *d.asSet()); return;
    case DefType::CONSTRAINT: QorKalPrintConstraintDefinition(p, *d.asConstraint()); return;
    case DefType::RANGE: QorKalPrintRangeDefinition(p, *d.asRange()); return;
    case DefType::TUPLE_SCHEMA: QorKalPrintTupleSchemaDefinition(p, *d.asTupleSchema()); return;
    default: break;
  }
  if (kind < DefType::INT || kind > DefType::STATE_FUNCTION)
    throw QorKalInternal("unsupported element definition type", __FILE__, __LINE__);
  std::ostream& o = out(p);
  QorKalPrintElementDefinitionType(p, d);
  o << " ";
  QorKalPrintElementDefinitionName(p, d);
  o << ";" << std::endl;
}

// --- models ---

void QorKalPrintModelDefinition(QorKalPrinterI& p, QorKalModelDefinitionI& model) {
  std::ostream& o = out(p);
  o << "// MODEL DEFINITION" << std::endl;
  if (model.hasMain()) o << "// has main" << std::endl;
  printObjectiveAndLinearity(o, model);
  if (const QorKalModelSourceI* source = model.getModelSource()) QorKalPrintModelSource(p, *source);
  else o << "?";
  printDefinitions(p, model);
}

void QorKalPrintTemplateDefinition(QorKalPrinterI& p, QorKalTemplateDefinitionI& definition) {
  std::ostream& o = out(p);
  o << "// TEMPLATE DEFINITION ";
  writeText(o, definition.getName());
  o << std::endl;
  printObjectiveAndLinearity(o, definition);
  printDefinitions(p, definition);
}

void QorKalPrintModelSource(QorKalPrinterI& p, const QorKalModelSourceI& source) {
  std::ostream& o = out(p);
  o << "// MODEL SOURCE ";
  writeText(o, source.getName());
  o << std::endl;
}
