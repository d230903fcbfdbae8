// Arrays, index labels, language values and whole elements written as data text.
#include <sstream>
#include <string>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/constraints/constraint.h"
#include "modelling/objects/extractable.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "src/data/serializer.h"

namespace {

// Restores the layout flag when printing leaves, also by an exception.
class SameLine {
public:
  SameLine(QorKalDataSerializerI& s, bool value) : _s(s), _saved(s.isSameLine()) { s.setSameLine(value); }
  ~SameLine() { _s.setSameLine(_saved); }

private:
  QorKalDataSerializerI& _s;
  bool _saved;
};

const char* symbolText(const QorKalObject& v) {
  auto* symbol = static_cast<const QorSymbolI*>(v.getPointer());
  return symbol ? symbol->getName() : "";
}

}  // namespace

// ---- collections ---------------------------------------------------------------------

void QorKalDataSerializerI::printCollection(const QorDiscreteDataCollectionI* c) {
  startSet();
  if (c) {
    SameLine scope(*this, !onePerLine());
    QorInt n = c->getSize();
    if (c->isIntCollection()) {
      for (QorInt i = 0; i < n; ++i) addIntItem(c->getIntValue(i));
    } else if (c->isNumCollection()) {
      for (QorInt i = 0; i < n; ++i) addNumItem(c->getNumValue(i));
    } else if (c->isTupleCollection()) {
      auto* tuples = const_cast<QorTupleCollectionI*>(static_cast<const QorTupleCollectionI*>(c));
      for (QorInt i = 0; i < n; ++i) {
        QorEvalTupleI row(getEnv(), tuples, i);
        printTuple(QorTuple(&row));
      }
    } else {
      for (QorInt i = 0; i < n; ++i) addStringItem(c->getStringValue(i));
    }
  }
  endSet();
}

// ---- index labels ------------------------------------------------------------------------

void QorKalDataSerializerI::printIndex(const QorDiscreteDataCollectionI* indexSet, long i) {
  if (indexSet->isIntCollection()) {
    setItemIntIndex(indexSet->getIntValue(i));
  } else if (indexSet->isNumCollection()) {
    setItemNumIndex(indexSet->getNumValue(i));
  } else if (indexSet->isTupleCollection()) {
    auto* tuples = const_cast<QorTupleCollectionI*>(static_cast<const QorTupleCollectionI*>(indexSet));
    QorEvalTupleI row(getEnv(), tuples, i);
    printIndexTuple(QorTuple(&row));
  } else {
    setItemStringIndex(indexSet->getStringValue(i));
  }
}

void QorKalDataSerializerI::printIndexValue(const QorDiscreteDataCollectionI* indexSet, long i) {
  if (indexSet->isIntCollection()) {
    printInt(indexSet->getIntValue(i));
  } else if (indexSet->isNumCollection()) {
    printNum(indexSet->getNumValue(i));
  } else if (indexSet->isTupleCollection()) {
    auto* tuples = const_cast<QorTupleCollectionI*>(static_cast<const QorTupleCollectionI*>(indexSet));
    QorEvalTupleI row(getEnv(), tuples, i);
    printTupleItems(QorTuple(&row), 0, 0);
  } else {
    printString(indexSet->getStringValue(i));
  }
}

// ---- tuples ------------------------------------------------------------------------------

void QorKalDataSerializerI::printTuple(const QorTuple& tuple) { printTupleItems(tuple, 0, 0); }
void QorKalDataSerializerI::printTupleKey(const QorTuple& tuple) { printTupleItems(tuple, 1, 0); }
void QorKalDataSerializerI::printIndexTuple(const QorTuple& tuple) { printTupleItems(tuple, 1, 1); }

void QorKalDataSerializerI::printTupleItems(const QorTuple& tuple, long keyForm, long colon) {
  QorTupleI* t = tuple.getImpl();
  if (!t) throw QorWrongUsage("ASSERT FAILED: Using empty QorTuple handle");
  const QorTupleSchemaI* schema = t->getSchema();
  long n = schema->getSize();
  bool keyed = keyForm && schema->getKeyPropertyFlag();
  bool names = _settings && _settings->isDisplayWithComponentName();
  if (keyForm) {
    startItemTupleIndex();
  } else if (names) {
    startNamedTuple();
  } else {
    startTuple();
  }
  for (long c = 0; c < n; ++c) {
    if (keyed && !schema->hasKeyProperty(c)) continue;
    if (names) {
      const QorDataCollectionI* column = t->getCollection() ? t->getCollection()->getColumn(c) : nullptr;
      auto* named = dynamic_cast<const QorDiscreteDataCollectionI*>(column);
      const char* name = named && named->getName() ? named->getName() : schema->getColumn(c)->getNameText();
      setItemName(name ? name : "");
    }
    printTupleItem(tuple, c, schema);
  }
  if (keyForm) {
    endItemTupleIndex(colon);
  } else if (names) {
    endNamedTuple();
  } else {
    endTuple();
  }
}

void QorKalDataSerializerI::printTupleItem(const QorTuple& tuple, long c, const QorTupleSchemaI* schema) {
  QorTupleI* t = tuple.getImpl();
  const QorColumnDefinitionI* column = schema->getColumn(c);
  if (column->isTuple()) {
    QorTupleI* sub = t->makeTupleValue(c);
    bool referenced = false;
    if (QorTupleCollectionI* owner = t->getCollection(); owner && owner->hasReference()) {
      QorIntFixedArrayI* refs = owner->getReferenceColumns();
      for (long i = 0, m = refs ? refs->getSize() : 0; i < m; ++i) referenced = referenced || refs->get(i) == c;
    }
    try {
      printTupleItems(QorTuple(sub), referenced ? 1 : 0, 0);
    } catch (...) {
      delete sub;
      throw;
    }
    delete sub;
    return;
  }
  switch (column->getType()) {
    case QorColNum: addNumItem(t->getNumValue(c)); return;
    case QorColInt: addIntItem(t->getIntValue(c)); return;
    case QorColSymbol: {
      QorSymbolI* s = t->getSymbolValue(c);
      addStringItem(s ? s->getName() : "");
      return;
    }
    case QorColIntCollection:
    case QorColNumCollection:
    case QorColAnyCollection: {
      item();
      setNoSeparator();
      auto* set = static_cast<const QorDiscreteDataCollectionI*>(t->getCollectionValue(c));
      if (set && set->isMapAsCollection()) throw QorKalInternal("serialize array in tuple", __FILE__, __LINE__);
      printCollection(set);
      return;
    }
    default: break;
  }
  throw QorKalInternal("serialize tuple column", __FILE__, __LINE__);
}

// ---- arrays ----------------------------------------------------------------------------------

void QorKalDataSerializerI::printItem(const QorKalObject& v, QorKalExtractableSerializerI* extractables) {
  switch (v.getType()) {
    case QorObjectBase::Int: addIntItem(v.getInt()); return;
    case QorObjectBase::Num: addNumItem(v.getNum()); return;
    case QorObjectBase::String: addStringItem(static_cast<const char*>(v.getPointer())); return;
    case QorObjectBase::Symbol: addStringItem(symbolText(v)); return;
    default: break;
  }
  item();
  if (extractables && v.isObject() && v.getType() != QorObjectBase::TuplePattern) {
    extractables->printExtractable(QorExtractable(static_cast<QorExtractableI*>(v.getPointer())), *this);
    return;
  }
  printObject(v);
}

void QorKalDataSerializerI::printArray(const QorMapI* map) { printArray(map, nullptr); }

void QorKalDataSerializerI::printArray(const QorConstraintMap& map) {
  PrintingExtractableSerializer constraints(getEnv());
  printArray(map.getImpl(), &constraints);
}

void QorKalDataSerializerI::printArray(const QorMapI* map, QorKalExtractableSerializerI* extractables) {
  startArray();
  if (!map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  long n = map->getSize();
  QorDiscreteDataCollectionI* indexSet = map->getIndexer();
  bool labels = withIndex();
  if (map->getNbDim() >= 2) {
    SameLine scope(*this, false);
    for (long i = 0; i < n; ++i) {
      if (labels) printIndex(indexSet, i);
      printArray(map->getSubMap(i), extractables);
    }
  } else {
    SameLine scope(*this, !onePerLine());
    for (long i = 0; i < n; ++i) {
      if (labels) printIndex(indexSet, i);
      printItem(map->getAtAbsoluteIndex(i), extractables);
    }
  }
  endArray();
}

// ---- language values ---------------------------------------------------------------------

void QorKalDataSerializerI::printObject(const QorKalObject& v) {
  uint32_t t = v.getType();
  auto only = [&](uint32_t bit, const char* message) {
    if (t != bit) throw QorWrongUsage(message);
  };
  if (t & QorObjectBase::Int) {
    printInt(v.getInt());
  } else if (t & QorObjectBase::Num) {
    printNum(t == QorObjectBase::Num ? v.getNum() : static_cast<double>(v.getInt()));
  } else if (t & QorObjectBase::String) {
    printString(static_cast<const char*>(v.getPointer()));
  } else if (t & QorObjectBase::Symbol) {
    printString(symbolText(v));
  } else if (t & QorObjectBase::Tuple) {
    only(QorObjectBase::Tuple, "ASSERT FAILED: Map Item is not a tuple.");
    setNoSeparator();
    printTuple(QorTuple(static_cast<QorTupleI*>(v.getPointer())));
  } else if ((t & QorObjectBase::Object) || t == QorObjectBase::Constraint) {
    // A modelling object: the language printer's rendering.
    if (v.getPointer()) {
      printer()->printOther(*_out, v);
    } else {
      *_out << "(null)";
    }
  } else if (t & QorObjectBase::IntCollection) {
    only(QorObjectBase::IntCollection, "ASSERT FAILED: Map Item is not a collection of int.");
    setNoSeparator();
    printCollection(static_cast<const QorDiscreteDataCollectionI*>(v.getPointer()));
  } else if (t & QorObjectBase::NumCollection) {
    only(QorObjectBase::NumCollection, "ASSERT FAILED: Map Item is not a collection of num.");
    setNoSeparator();
    printCollection(static_cast<const QorDiscreteDataCollectionI*>(v.getPointer()));
  } else if (t & QorObjectBase::SymbolCollection) {
    only(QorObjectBase::SymbolCollection, "ASSERT FAILED: Map Item is not a collection of int.");
    auto* c = static_cast<const QorDiscreteDataCollectionI*>(v.getPointer());
    if (c && !c->isSymbolSet() && !c->isAnySet()) throw QorWrongUsage("Map Item is not a symbolSet");
    setNoSeparator();
    printCollection(c);
  } else if (t & QorObjectBase::Map) {
    setNoSeparator();
    printArray(static_cast<const QorMapI*>(v.getPointer()));
  } else {
    *_out << "?";
  }
}

// ---- modelling objects ----------------------------------------------------------------------

QorKalPrinterI* QorKalDataSerializerI::printer() {
  if (!_printer) _printer = new (getEnv()) QorKalPrinterI(getEnv());
  return _printer;
}

void QorKalDataSerializerI::printConstraint(const QorConstraint& constraint) {
  PrintingExtractableSerializer constraints(getEnv());
  constraints.printExtractable(constraint, *this);
}

PrintingExtractableSerializer::PrintingExtractableSerializer(QorEnvI* env)
    : QorKalExtractableSerializerI(env), _printer(new (env) QorKalPrinterI(env)) {}

PrintingExtractableSerializer::~PrintingExtractableSerializer() { delete _printer; }

void PrintingExtractableSerializer::printExtractable(const QorExtractable& object, std::ostream& out) {
  if (!object.getImpl()) {
    out << "(null)";
    return;
  }
  _printer->printOther(out, object.getImpl());
}

void PrintingExtractableSerializer::printExtractable(const QorExtractable& object, QorKalDataSerializerI& serializer) {
  if (!object.getImpl()) {
    serializer.addStringItem("(null)");
    return;
  }
  std::ostringstream text;
  printExtractable(object, static_cast<std::ostream&>(text));
  serializer.printString(text.str().c_str());
}

// ---- elements ---------------------------------------------------------------------------------

namespace {

const char* commentKind(int kind) {
  using K = QorKalElementType;
  switch (kind) {
    case K::Unknown: return "UNKNOWN";
    case K::NumRange: return "RANGE_NUM";
    case K::IntRange: return "RANGE_INT";
    case K::TupleSchema: return "SCHEMA";
    case K::Constraint: return "CONSTRAINT";
    case K::ConstraintMap: return "MAP_CONSTRAINT";
    case K::PiecewiseFunction: return "PIECEWISE";
    case K::CumulFunction: return "CUMUL_FUNCTION";
    case K::StateFunction: return "STATE_FUNCTION";
    case K::PiecewiseFunctionMap: return "MAP_PIECEWISE";
    case K::CumulFunctionMap: return "MAP_CUMUL_FUNCTION";
    case K::StateFunctionMap: return "MAP_STATE_FUNCTION";
    default: return nullptr;
  }
}

}  // namespace

void QorKalDataSerializerI::printElement(const QorKalElementI& element) {
  using K = QorKalElementType;
  int kind = element.getElementType();
  if (const char* comment = commentKind(kind)) {
    *_out << "// " << comment << " " << element.getName();
    void* pointer = element.getInternalValue().getPointer();
    if ((kind == K::NumRange || kind == K::IntRange) && pointer) {
      *_out << " ";
      static_cast<const QorDataCollectionI*>(pointer)->display(*_out);
    }
    *_out << std::endl;
    return;
  }
  startElement(element.getName(), 0);
  printElementValue(element);
  endElement();
}

void QorKalDataSerializerI::printElementValue(const QorKalElementI& element) {
  using K = QorKalElementType;
  const QorKalValue& value = element.getInternalValue();
  setNoSeparator();
  switch (element.getElementType()) {
    case K::Int: printInt(value.getLong()); return;
    case K::Num: printNum(value.getDouble()); return;
    case K::String: printString(value.getString()); return;
    case K::NumMap:
    case K::IntMap:
    case K::StringMap:
    case K::NumSetMap:
    case K::IntSetMap:
    case K::StringSetMap:
      printArray(static_cast<const QorMapI*>(value.getPointer()));
      return;
    case K::Tuple:
      printTuple(QorTuple(static_cast<QorTupleI*>(value.getPointer())));
      return;
    case K::NumSet:
    case K::IntSet:
    case K::StringSet:
    case K::TupleSet:
      printCollection(static_cast<const QorDiscreteDataCollectionI*>(value.getPointer()));
      return;
    case K::NumRange: {
      auto* r = static_cast<const QorNumRangeI*>(value.getPointer());
      *_out << r->getLB();
      if (r->getUB() != r->getLB()) *_out << ".." << r->getUB();
      return;
    }
    case K::IntRange: {
      auto* r = static_cast<const QorIntRangeI*>(value.getPointer());
      *_out << r->getLB();
      if (r->getUB() != r->getLB()) *_out << ".." << r->getUB();
      return;
    }
    default: break;
  }
  throw QorKalInternal("serialize element", __FILE__, __LINE__);
}
