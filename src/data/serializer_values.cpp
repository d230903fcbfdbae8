// Arrays, index labels, language values and whole elements written as data text.
#include <algorithm>
#include <sstream>
#include <string>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "language/elements/map_helper.h"
#include "language/elements/tuple_support.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_map.h"
#include "language/types/refcount.h"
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

namespace {

long FlatColumns(const QorTupleSchemaI* schema) {
  long n = 0;
  for (long c = 0; c < schema->getSize(); ++c) {
    const QorColumnDefinitionI* column = schema->getColumn(c);
    QorTupleSchemaI* inner = column->isTuple() ? schema->getTupleColumn(c) : nullptr;
    n += inner ? FlatColumns(inner) : 1;
  }
  return n;
}

// Estimate of the items a tuple writes, capped at limit: set-valued columns
// count their elements, nested tuples their own items.
long countItems(const QorTuple& tuple, const QorTupleSchemaI* schema, long limit, long keyOnly, long keyOrder) {
  if (schema->isSimpleTypedSchema()) return std::min(schema->getSize(), limit);
  QorTupleI* t = tuple.getImpl();
  long n = schema->getSize();
  if (!t) return std::min(FlatColumns(schema), limit);
  long total = 0;
  auto add = [&](long c) {
    const QorColumnDefinitionI* column = schema->getColumn(c);
    if (column->isTuple()) {
      QorTupleI* sub = QorKalMakeFieldTuple(t, c);
      try {
        total += countItems(QorTuple(sub), sub->getSchema(), limit, keyOnly, keyOrder);
      } catch (...) {
        delete sub;
        throw;
      }
      delete sub;
      return;
    }
    switch (column->getType()) {
      case QorColIntCollection:
      case QorColNumCollection:
      case QorColAnyCollection: {
        auto* set = static_cast<const QorDiscreteDataCollectionI*>(t->getCollectionValue(c));
        total += set ? set->getSize() : 0;
        return;
      }
      default:
        total += 1;
    }
  };
  if (keyOrder && schema->getKeyPropertyFlag()) {
    QorIntArray keys = schema->getOrMakeKeyIndexes();
    for (long j = 0; j < keys.getSize() && total <= limit; ++j) add(schema->getIndexFromKey(j));
  } else {
    for (long c = 0; c < n && total <= limit; ++c) {
      if (keyOnly && schema->getKeyPropertyFlag() && !schema->hasKeyProperty(c)) continue;
      add(c);
    }
  }
  return std::min(total, limit);
}

}  // namespace

void QorKalDataSerializerI::printTupleItems(const QorTuple& tuple, long keyForm, long colon) {
  QorTupleI* t = tuple.getImpl();
  if (!t) throw QorWrongUsage("ASSERT FAILED: Using empty QorTuple handle");
  const QorTupleSchemaI* schema = t->getSchema();
  long n = schema->getSize();
  bool keyed = keyForm && schema->getKeyPropertyFlag();
  bool names = _settings && _settings->isDisplayWithComponentName();
  // Items are reckoned at 8 characters: a tuple that does not fit the rest of
  // the line starts a new one, and one too long for any line breaks per item.
  bool sameLine = _sameLine;
  long position = outPos();
  long fitHere = availableWidth(position) / 8 + 1;
  if (countItems(tuple, schema, fitHere, keyed ? 1 : 0, 0) >= fitHere) {
    long fitLine = displayWidth() / 8 + 1;
    if (countItems(tuple, schema, fitLine, keyed ? 1 : 0, 0) < fitLine) {
      if (!_noSeparator) newline(position);
    } else {
      sameLine = false;
    }
  }
  SameLine scope(*this, sameLine);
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
    QorTupleI* sub = QorKalMakeFieldTuple(t, c);
    bool referenced = QorKalIsReferenceColumn(t, c);
    if (QorTupleCollectionI* owner = t->getCollection(); !referenced && owner && owner->hasReference()) {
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

void QorKalDataSerializerI::printArray(const QorTupleMap& map) { printArray(map.getImpl()); }

void QorKalDataSerializerI::printArray(const QorTupleMapI* map) {
  if (!map) {
    startArray();
    throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorTupleMap::getEnv");
  }
  std::vector<long> path((size_t)map->getNbDim(), 0);
  printTupleArray(map, path.data(), 0);
}

void QorKalDataSerializerI::printTupleArray(const QorTupleMapI* map, long* path, long depth) {
  startArray();
  long k = map->getNbDim();
  QorDiscreteDataCollectionI* indexSet = map->getIndexer(depth);
  long n = indexSet ? indexSet->getSize() : 0;
  bool labels = withIndex();
  if (depth < k - 1) {
    SameLine scope(*this, false);
    for (long i = 0; i < n; ++i) {
      if (labels) printIndex(indexSet, i);
      path[depth] = i;
      printTupleArray(map, path, depth + 1);
    }
  } else {
    SameLine scope(*this, !onePerLine());
    QorTuple cursor = map->makeTuple();
    try {
      for (long i = 0; i < n; ++i) {
        if (labels) printIndex(indexSet, i);
        path[depth] = i;
        map->QorAbstractTupleMapI::getAtAbsoluteIndex(QorKalTupleMapRow(map, path, k), cursor);
        printTuple(cursor);
      }
    } catch (...) {
      cursor.end();
      path[depth] = 0;
      throw;
    }
    cursor.end();
  }
  path[depth] = 0;
  endArray();
}

void QorKalDataSerializerI::printAccess(void* object, QorKalExtractableSerializerI* extractables) {
  auto* rtti = static_cast<QorRttiEnvObjectI*>(object);
  if (!rtti || !rtti->isType(QorKalMapHelper::AbsoluteAccessI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* access = static_cast<QorKalMapHelper::AbsoluteAccessI*>(rtti);
  startArray();
  QorAbstractMapI* map = access->getMap();
  long depth = access->getDepth();
  long k = map->getNbDim();
  QorDiscreteDataCollectionI* indexSet = map->getIndexer(depth);
  long n = indexSet ? indexSet->getSize() : 0;
  bool labels = withIndex();
  if (depth < k - 1) {
    SameLine scope(*this, false);
    for (long i = 0; i < n; ++i) {
      if (labels) printIndex(indexSet, i);
      auto* inner = new (getEnv()) QorKalMapHelper::AbsoluteAccessI(access, i);
      try {
        printAccess(inner, extractables);
      } catch (...) {
        delete inner;
        throw;
      }
      delete inner;
    }
  } else {
    SameLine scope(*this, !onePerLine());
    for (long i = 0; i < n; ++i) {
      if (labels) printIndex(indexSet, i);
      item();
      QorKalObject v = access->getItem(i);
      bool tuple = v.getType() == QorObjectBase::Tuple;
      try {
        if (extractables && v.isObject() && v.getType() != QorObjectBase::TuplePattern && !tuple) {
          extractables->printExtractable(QorExtractable(static_cast<QorExtractableI*>(v.getPointer())), *this);
        } else {
          printObject(v);
        }
      } catch (...) {
        if (tuple) delete static_cast<QorRttiEnvObjectI*>(v.getPointer());
        throw;
      }
      // Items of arrays of tuples are tuples made for the read.
      if (tuple) delete static_cast<QorRttiEnvObjectI*>(v.getPointer());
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
  } else if (t & QorObjectBase::TupleSet) {
    only(QorObjectBase::TupleSet, "ASSERT FAILED: Map Item is not a tupleSet");
    setNoSeparator();
    printCollection(static_cast<const QorDiscreteDataCollectionI*>(v.getPointer()));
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
    case K::TupleSetMap:
      printArray(static_cast<const QorMapI*>(value.getPointer()));
      return;
    case K::TupleMap:
      printArray(static_cast<const QorTupleMapI*>(static_cast<QorRttiEnvObjectI*>(value.getPointer())));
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
