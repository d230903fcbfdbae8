// What the element initialisers compute when the element table first asks for
// an element: zero values, values of initial expressions, schemas, decision
// variables and expressions, arrays, labels.
#include <locale>
#include <sstream>
#include <string>

#include "language/arrays/dexpr_map_light.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/initializers.h"
#include "language/builder/loader_labels.h"
#include "language/elements/map_helper.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"
#include "language/elements/element_table.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "language/types/refcount.h"
#include "modelling/collections/range.h"
#include "modelling/expr/generator.h"
#include "modelling/objects/extractable.h"

namespace {

std::string TypeName(const QorKalType& type) {
  const char* n = GetTypeName(type);
  return n ? n : "";
}

QorRttiEnvObjectI* ObjectOf(const QorKalValue& value) {
  return value.getTag() == QorKalValue::POINTER ? static_cast<QorRttiEnvObjectI*>(value.getPointer()) : nullptr;
}

// Marks a set expression with the sort sense of its set type.
void MarkSorted(QorKalLoader& loader, const QorKalValue& value) {
  if (!value.hasType() || !value.getType()->isSet()) return;
  const QorKalSetType* set = value.getType()->asSet();
  if (!set) return;
  QorKalSetType::Modifier m = set->getModifier();
  if (m != QorKalSetType::SORTED && m != QorKalSetType::REVERSED) return;
  if (auto* x = dynamic_cast<QorExtractableI*>(ObjectOf(value)))
    loader.getFactory().markSortedSetExpr(x, (QorDataCollection::SortSense)loader.toSortSense(m));
}

// Activates a solution getter for the life of the guard.
struct ActiveGetter {
  QorKalSolutionGetterI* getter;
  explicit ActiveGetter(QorKalSolutionGetterI* g) : getter(g) {
    if (getter) getter->activate();
  }
  ~ActiveGetter() {
    if (getter) getter->desactivate();
  }
};

}  // namespace

// ---- LoadingInitializer ----

LoadingInitializer::LoadingInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location)
    : QorKalInitializer(loader.getEnv(), type, location), _loader(&loader) {
  loader.getElementTable().getElementNames(_available, false);
}

LoadingInitializer::~LoadingInitializer() = default;

void LoadingInitializer::finish(QorKalValue& value) {
  _loader->checkAbort();
  QorKalInitializer::doInitialize(value);
}

void LoadingInitializer::doInitialize(QorKalValue& value) { finish(value); }

void LoadingInitializer::doReset() {
  if (_scopePushed) {
    _loader->popScope();
    _scopePushed = false;
  }
}

QorKalSolutionGetterI* LoadingInitializer::solutionGetter() const {
  QorKalModelI* model = _loader->getModel();
  return model ? model->getCurrentSolutionGetter() : nullptr;
}

QorKalValue LoadingInitializer::initialize() {
  _loader->pushScope(_isolated, _postProcessing ? 1 : 0, _available);
  _scopePushed = true;
  try {
    ActiveGetter getter(_postProcessing ? solutionGetter() : nullptr);
    return QorKalInitializer::initialize();
  } catch (...) {
    doReset();  // also when the getter could not be had
    throw;
  }
}

// ---- zero values ----

void ZeroInitializer::doInitialize(QorKalValue& value) {
  const QorKalType& type = *getType();
  if (type.isString()) {
    value = QorKalValue::String(QorKalMakeSymbol(getEnv(), ""));
  } else if (type.isFloat()) {
    value = QorKalValue::Double(0.0);
  } else if (type.isRange()) {
    QorEnvI* env = _loader->getFactory().getDataEnv();
    auto* range = new (env) QorIntRangeI(env, 0, -1);
    QorKalRefCountManager::NewObject(*range);
    value = QorKalValue::Pointer(range);
  } else {
    value = QorKalValue::Long(0);
  }
  finish(value);
}

void ZeroConstraintInitializer::doInitialize(QorKalValue& value) {
  value = QorKalValue::Pointer(nullptr);
  finish(value);
}

void ZeroSetInitializer::doInitialize(QorKalValue& value) {
  const QorKalSetType* set = getType()->asSet();
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  _loader->newSet(*set, _name, value);
  if (_references) {
    _loader->setReferences(value, *_references);
    _referencesApplied = true;
  }
  MarkSorted(*_loader, value);
  finish(value);
}

// Commits the cells into the set and ends them, also when the commit throws.
static long commitCells(QorTupleCollectionI* set, QorTupleCellArray cells) {
  long row = -1;
  try {
    row = set->commit(cells);
  } catch (...) {
    cells.end();
    throw;
  }
  cells.end();
  return row;
}

// A tuple of zero fields, as a row of the hidden set of its type.
void ZeroTupleInitializer::doInitialize(QorKalValue& value) {
  const QorKalTupleType* tuple = getType()->asTuple();
  if (!tuple) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorTupleCollectionI* hidden = _loader->getDummyTupleSet(*tuple);
  long row = commitCells(hidden, hidden->makeDefaultValue());
  QorEnvI* env = hidden->getEnv();
  value = QorKalValue::Pointer(new (env) QorTupleI(env, hidden, row));
  value.setType(getType());
  finish(value);
}

void ZeroArrayInitializer::computeIndexSets(QorDiscreteDataCollectionArray& indexes) {
  if (!_dimensions) return;
  auto* list = dynamic_cast<const QorKalCompositeNode*>(_dimensions);
  if (!list) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalKorvelFactory& factory = _loader->getFactory();
  for (long i = 0; i < list->getSize(); ++i) {
    auto* dimension = dynamic_cast<const QorKalDimensionNode*>(list->getNodeInternal(i));
    if (!dimension) continue;
    const QorKalNode* setNode = dimension->getNode(0);
    if (dimension->isQualifier()) {
      auto* qualifier = dynamic_cast<const QorKalQualifierNode*>(setNode);
      if (!qualifier) throw QorKalAssertFailed(__FILE__, __LINE__);
      setNode = qualifier->getNode(1);
    }
    QorKalValue evaluated = _loader->getValue(*setNode);
    QorKalValue snapshot = factory.snapshotValue(evaluated);
    auto* collection = dynamic_cast<QorDiscreteDataCollectionI*>(ObjectOf(snapshot));
    if (!collection) {
      QorKalExceptionImpl error(QorKalMessages::CHECKER_INDEXER_TYPE,
                                evaluated.hasType() ? TypeName(*evaluated.getType()) : std::string("?"));
      error.setLocation(&_loader->getLocation(*dimension));
      throw error;
    }
    indexes.add(QorDiscreteDataCollection(collection));
  }
}

void ZeroArrayInitializer::doInitialize(QorKalValue& value) {
  const QorKalArrayType* array = getType()->asArray();
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorDiscreteDataCollectionArray indexes(QorEnv(_loader->getFactory().getDataEnv()), 0);
  try {
    computeIndexSets(indexes);
    _loader->newArray(*array, _name, indexes, value);
  } catch (...) {
    indexes.end();
    throw;
  }
  indexes.end();
  if (_references) {
    _loader->setReferences(value, *_references);
    _referencesApplied = true;
  }
  finish(value);
}

void ZeroPiecewiseFunctionInitializer::doInitialize(QorKalValue& value) {
  _loader->newPiecewiseFunction(*getType(), _name, value);
  finish(value);
}

void ZeroStepwiseFunctionInitializer::doInitialize(QorKalValue& value) {
  _loader->newStepwiseFunction(*getType(), _name, value);
  finish(value);
}

void ZeroCumulFunctionInitializer::doInitialize(QorKalValue& value) {
  _loader->newCumulFunction(*getType(), _name, value);
  finish(value);
}

void StateFunctionInitializer::doInitialize(QorKalValue& value) {
  if (_transition) {
    QorKalValue transitions = _loader->getValue(*_transition);
    _loader->newStateFunction(*getType(), _name, transitions, value);
  } else {
    _loader->newStateFunction(*getType(), _name, value);
  }
  finish(value);
}

// ---- values of initial expressions ----

void SimpleInitializer::doInitialize(QorKalValue& value) {
  const QorKalKorvelFactory& factory = _loader->getFactory();
  try {
    value = _loader->getValue(*_init);
  } catch (const QorTupleCollection::DuplicatedException& e) {
    // The duplicate is reported against a set named after the element.
    if (_name && e.getCollection()) const_cast<QorTupleCollectionI*>(e.getCollection())->setName(_name);
    throw;
  }
  if (_references) {
    _loader->setReferences(value, *_references);
    _referencesApplied = true;
  }
  MarkSorted(*_loader, value);
  const QorKalType& declared = *getType();
  if (declared.isDecisionVariable()) {
    const QorKalDecisionVarType* decision = declared.asDecisionVar();
    if (!decision) throw QorKalAssertFailed(__FILE__, __LINE__);
    const QorKalType* base = decision->getMappedValueType();
    if (base && (base->isInt() || base->isFloat())) {
      if (declared.isInt()) {
        QorIntExprI* expr = factory.getLiteralInt(value);
        value = QorKalValue::Pointer(factory.decisionIntExpr(expr, _name));
      } else {
        QorNumExprI* expr = factory.getLiteralNum(value);
        value = QorKalValue::Pointer(factory.decisionNumExpr(expr, _name));
      }
    } else if (_name && value.getTag() == QorKalValue::POINTER && value.getPointer()) {
      SetName(_name, value);
    }
  } else {
    QorKalValue evaluated = value;
    QorKalValue snapshot = factory.snapshotValue(evaluated);
    value = SnapshotDeepCopyIfNeeded(*_loader, evaluated, snapshot);
    ReleaseAllResources(factory, evaluated);
    ReleaseExpr(factory, evaluated);
    if (_name && value.getTag() == QorKalValue::POINTER && value.getPointer()) SetName(_name, value);
  }
  finish(value);
}

namespace {
// The tuple a concrete tuple value holds: a tuple, or a constant tuple expression (first(), item()...).
QorTupleI* TupleOf(QorRttiEnvObjectI* object) {
  if (auto* tuple = dynamic_cast<QorTupleI*>(object)) return tuple;
  if (auto* constant = dynamic_cast<QorTupleConstI*>(object)) return constant->getTuple();
  return nullptr;
}
}  // namespace

// A tuple element lives as one row of the hidden set of its type.
void TupleInitializer::doInitialize(QorKalValue& value) {
  const QorKalTupleType* tuple = getType()->asTuple();
  if (!tuple) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue evaluated = _loader->getValue(*_init);
  QorRttiEnvObjectI* object = ObjectOf(evaluated);
  QorTupleCollectionI* hidden = _loader->getDummyTupleSet(*tuple);
  long row = -1;
  if (auto* pattern = dynamic_cast<QorTuplePatternI*>(object)) {
    if (!pattern->isPatternConst()) throw QorKalInternal("tuple of expressions", tuple->getName() ? tuple->getName() : "");
    row = hidden->commit(hidden->getOrMakeSharedTupleCells(pattern));
  } else if (auto* source = TupleOf(object)) {
    row = commitCells(hidden, source->makeTupleCells());
  } else {
    throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  QorEnvI* env = hidden->getEnv();
  value = QorKalValue::Pointer(new (env) QorTupleI(env, hidden, row));
  value.setType(getType());
  finish(value);
}

SchemaInitializer::SchemaInitializer(QorKalLoader& loader, const QorKalLocationI& location,
                                     const QorKalTupleDeclarationNode& node)
    : LoadingInitializer(loader, QorKalType::SCHEMA, location), _node(&node) {}

void SchemaInitializer::doInitialize(QorKalValue& value) {
  const QorKalKorvelFactory& factory = _loader->getFactory();
  QorKalIdNode* id = _node->getIdNodeOrNull();
  QorTupleSchemaI* schema = factory.tupleSchema(id ? id->getId() : "");
  if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* fields = dynamic_cast<const QorKalCompositeNode*>(_node->getNode(1));
  if (!fields) throw QorKalAssertFailed(__FILE__, __LINE__);
  for (long i = 0; i < fields->getSize(); ++i) {
    auto* field = dynamic_cast<const QorKalTupleComponentNode*>(fields->getNodeInternal(i));
    if (!field) continue;
    const QorKalType* type = field->getType();
    QorKalIdNode* fieldId = field->getIdNodeOrNull();
    const char* name = fieldId ? fieldId->getId() : nullptr;
    if (!type) throw QorKalAssertFailed(__FILE__, __LINE__);
    bool added = true;
    if (type->isInt()) {
      schema->addIntColumn(name);
    } else if (type->isFloat()) {
      schema->addNumColumn(name);
    } else if (type->isString()) {
      schema->addSymbolColumn(name);
    } else if (type->isTuple()) {
      schema->addTupleColumn(_loader->getSchema(*type->asTuple()), name);
    } else if (type->isArray()) {
      // Array fields need the index sets of the field's dimensions kept on the column.
      throw QorKalInternal("complex array in tuple", name ? name : "");
    } else if (type->isSet()) {
      const QorKalType* item = type->asSet()->getItemType();
      if (item && item->isInt())
        schema->addIntCollectionColumn(name);
      else if (item && item->isFloat())
        schema->addNumCollectionColumn(name);
      else if (item && item->isString())
        schema->addAnyCollectionColumn(name);
      else
        added = false;
    } else {
      added = false;
    }
    if (added && field->isKey()) schema->setKeyProperty(name);
  }
  value = QorKalValue::Pointer(schema);
  finish(value);
}

void DecisionVariableInitializer::doInitialize(QorKalValue& value) {
  const QorKalDecisionVarType* type = getType()->asDecisionVar();
  if (!type) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue domain = QorKalValue::Pointer(nullptr);
  if (_domain)
    domain = _loader->getValue(*_domain);
  else if (_intervalProps)
    domain = _loader->getValue(*_intervalProps);
  QorKalValue types = QorKalValue::Pointer(nullptr);
  if (_types) types = _loader->getValue(*_types);
  const char* name = _loader->getSettings().isWithNames() ? _name : nullptr;
  QorExtractableI* variable = getVar(*_loader, name, *type, domain, types);
  if (!type->isInterval() && _domain) ReleaseExpr(_loader->getFactory(), domain);
  value = QorKalValue::Pointer(variable);
  finish(value);
}

void ExtensionArrayInitializer::doInitialize(QorKalValue& value) {
  ZeroArrayInitializer::doInitialize(value);
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* array = dynamic_cast<QorAbstractMapI*>(ObjectOf(value));
  if (value.getPointer() && !array) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (QorAbstractMapI* kept = _loader->fillExtensionArray(array, *_init)) {
    const QorKalLocationI* location = value.hasLocation() ? value.getLocation() : nullptr;
    value = QorKalValue::Pointer(kept);
    if (location) value.setLocation(location);
  }
}

namespace {

// The tuple a tuple field of tuple holds; a field that references another set names that set's row.
QorTupleI* FieldTuple(QorEnvI* env, QorTupleI* tuple, long c) {
  QorTupleCollectionI* owner = tuple->getCollection();
  QorDataCollectionI* column = owner ? owner->getColumn(c) : nullptr;
  if (!column || !column->isTupleRefColumn()) return tuple->makeTupleValue(c);
  auto* ref = static_cast<QorTupleRefDataColumnI*>(column);
  const long row = owner->getAbsoluteIndexFromTupleIndex(tuple->getIndex());
  if (row < 0 || row >= ref->getSize()) throw QorWrongUsage("Tuple not found");
  return new (env) QorTupleI(env, ref->getReferencedSet(), ref->getValue(row));
}

// Binds each name of a tuple pattern to the matching field of tuple: numbers and strings as
// values, tuple fields as constant tuple expressions; nested patterns take the nested tuple.
void BindPatternItems(QorEnvI* env, const QorKalKorvelFactory& factory, QorStringHashTable<QorKalValue>& table,
                      const QorKalTupleExpression* pattern, QorTupleI* tuple, const char* name) {
  QorKalCompositeNode* items = pattern->getComponents();
  const long n = items ? items->getSize() : 0;
  const QorTupleSchemaI* schema = tuple->getSchema();
  if (!schema || n != schema->getSize()) throw QorKalInternal("dexpr array over a partial tuple pattern", name);
  for (long c = 0; c < n; ++c) {
    auto* node = dynamic_cast<const QorKalExpressionNode*>(items->getNodeInternal(c));
    const QorKalExpression* item = node ? node->getExpression() : nullptr;
    if (auto* nested = dynamic_cast<const QorKalTupleExpression*>(item)) {
      QorTupleI* inner = FieldTuple(env, tuple, c);
      BindPatternItems(env, factory, table, nested, inner, name);
      continue;
    }
    auto* location = dynamic_cast<const QorKalLocationExpression*>(item);
    if (!location) throw QorKalInternal("dexpr array over a tuple pattern with constant items", name);
    QorKalValue bound;
    const auto type = schema->getColumn(c)->getType();
    if (type == QorColInt) {
      bound = QorKalValue::Long(tuple->getIntValue(c));
    } else if (type == QorColNum) {
      bound = QorKalValue::Double(tuple->getNumValue(c));
    } else if (type == QorColSymbol) {
      bound = QorKalValue::String(tuple->getStringValue(c));
    } else if (type == QorColTuple) {
      bound = QorKalValue::Pointer(factory.tupleExpr(FieldTuple(env, tuple, c)));
      bound.setType(location->getTypeOrNull());
    } else {
      throw QorKalInternal("dexpr array index kind", name);
    }
    table.addWithoutCheck(QorKalMakeSymbol(env, location->getId()), bound);
  }
}

}  // namespace

namespace {

// Item names as the builder gives them to the items of stored arrays.
class DExprItemNamer : public QorDExprMapNamer {
 public:
  DExprItemNamer(const char* prefix, const QorKalSettingsI& settings)
      : _prefix(prefix ? prefix : ""),
        _withNames(settings.isWithNames() != 0),
        _threshold(settings.getBigMapThreshold()),
        _consistent(settings.isDumpConsistent()) {}

  const char* itemName(const QorExprMapLightBaseI* map, const long* positions) override {
    if (!_withNames) return nullptr;
    const long n = map->getNbDim();
    const bool big = _threshold != -1 && map->getTotalSize() >= _threshold;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << _prefix;
    for (long d = 0; d < n; ++d) {
      if (big) {
        if (_consistent)
          text << '(' << positions[d] << ')';
        else
          text << '#' << positions[d];
      } else {
        text << '(';
        QorKalMapHelper::PrintIndex(text, map->getIndexer(d), positions[d], _consistent);
        text << ')';
      }
    }
    _name = text.str();
    if (big) {
      if (_name.size() > 256) _name.resize(256);
    } else {
      _name = QorKalMapHelper::NormalizeName(_name.c_str());
    }
    return _name.c_str();
  }

  void nameFull(QorMapI* full) override {
    QorKalMapHelper::SetName(full, _prefix.c_str(), (int)_threshold, _withNames, _consistent);
  }

 private:
  std::string _prefix;
  bool _withNames;
  long _threshold;
  long _consistent;
  std::string _name;
};

}  // namespace

bool DecisionExprArrayInitializer::initializeLight(const std::vector<const char*>& names,
                                                   const std::vector<const QorKalTupleExpression*>& patterns,
                                                   QorKalValue& value) {
  // The item expression is built once over formal indices; items are made
  // when asked for. Dimensions written as tuple patterns keep the
  // item-by-item build.
  for (const QorKalTupleExpression* pattern : patterns)
    if (pattern) return false;
  const QorKalArrayType* array = getType()->asArray();
  const QorKalType* target = array->getTargetItemType();
  QorDiscreteDataCollectionArray indexes(QorEnv(_loader->getFactory().getDataEnv()), 0);
  std::vector<const QorKalType*> indexTypes;
  const QorKalArrayType* level = array;
  for (size_t d = 0; d < names.size(); ++d) {
    const QorKalType* indexType = level && level->getIndexType() ? level->getIndexType() : nullptr;
    const QorKalType* item = indexType ? QorKalArrayType::GetIndexType(*indexType) : nullptr;
    if (!item || !(item->isInt() || item->isFloat() || item->isString() || item->isTuple())) return false;
    indexTypes.push_back(item);
    level = level->getItemType() && level->getItemType()->isArray() ? level->getItemType()->asArray() : nullptr;
  }
  const QorKalKorvelFactory& factory = _loader->getFactory();
  QorExprMapLightBaseI* light = nullptr;
  try {
    computeIndexSets(indexes);
    if (indexes.getSize() != (long)names.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
    _loader->pushScope(QorKalLoader::INHERIT);
    QorKalValue item;
    QorMapIndexArray formals(getEnv(), 0);
    try {
      for (size_t d = 0; d < names.size(); ++d) {
        auto* entry = _loader->newFormalParameter(names[d], *indexTypes[d]);
        auto* index = static_cast<QorExtractableI*>(entry->value.getPointer());
        if (index->isType(QorIntIndexI::GetTypeInfo()))
          formals.add(QorKalObject(QorIntIndex(static_cast<QorIntIndexI*>(index))));
        else if (index->isType(QorNumIndexI::GetTypeInfo()))
          formals.add(QorKalObject(QorNumIndex(static_cast<QorNumIndexI*>(index))));
        else
          formals.add(QorKalObject(QorExtractable(index)));
      }
      item = _loader->getValue(*_item);
    } catch (...) {
      _loader->popScope();
      formals.end();
      throw;
    }
    _loader->popScope();
    std::vector<QorDiscreteDataCollectionI*> sets;
    for (long d = 0; d < indexes.getSize(); ++d) sets.push_back(indexes[d]);
    try {
      if (target->isInt()) {
        QorIntExprI* expr = factory.getLiteralInt(item);
        light = new (expr->getEnv()) QorIntExprMapLightI(expr->getEnv(), expr, sets.data(), (long)sets.size(), formals);
      } else {
        QorNumExprI* expr = factory.getLiteralNum(item);
        light = new (expr->getEnv()) QorNumExprMapLightI(expr->getEnv(), expr, sets.data(), (long)sets.size(), formals);
      }
    } catch (...) {
      formals.end();
      throw;
    }
    formals.end();
  } catch (...) {
    indexes.end();
    throw;
  }
  indexes.end();
  light->setName(_name);
  light->setNamer(new DExprItemNamer(_name, _loader->getSettings()));
  value = QorKalValue::Pointer(light);
  value.setType(getType());
  finish(value);
  return true;
}

void DecisionExprArrayInitializer::doInitialize(QorKalValue& value) {
  // Each item is the item expression built again with the dimensions' index
  // names bound to the item's index values: a decision expression per item.
  const QorKalArrayType* array = getType()->asArray();
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* target = array->getTargetItemType();
  if (!target) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* list = dynamic_cast<const QorKalCompositeNode*>(_dimensions);
  if (!list) throw QorKalAssertFailed(__FILE__, __LINE__);
  // Per dimension, the index name, or the tuple pattern whose items take the row's fields.
  std::vector<const char*> names;
  std::vector<const QorKalTupleExpression*> patterns;
  for (long i = 0; i < list->getSize(); ++i) {
    auto* dimension = dynamic_cast<const QorKalDimensionNode*>(list->getNodeInternal(i));
    if (!dimension) continue;
    auto* qualifier = dimension->isQualifier() ? dynamic_cast<const QorKalQualifierNode*>(dimension->getNode(0)) : nullptr;
    auto* pattern = qualifier ? dynamic_cast<const QorKalCompositeNode*>(qualifier->getNode(0)) : nullptr;
    auto* indexNode = pattern ? dynamic_cast<const QorKalExpressionNode*>(pattern->getNode(0)) : nullptr;
    auto* location = indexNode ? dynamic_cast<const QorKalLocationExpression*>(indexNode->getExpression()) : nullptr;
    auto* tuple = indexNode ? dynamic_cast<const QorKalTupleExpression*>(indexNode->getExpression()) : nullptr;
    if (!location && !tuple) throw QorKalInternal("dexpr array over unnamed dimensions", _name ? _name : "");
    names.push_back(location ? location->getId() : nullptr);
    patterns.push_back(tuple);
  }
  if (initializeLight(names, patterns, value)) return;
  ZeroArrayInitializer::doInitialize(value);
  auto* map = dynamic_cast<QorMapI*>(ObjectOf(value));
  if (!map) throw QorKalAssertFailed(__FILE__, __LINE__);
  if ((long)names.size() != map->getNbDim()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalKorvelFactory& factory = _loader->getFactory();
  QorKalSettingsI& settings = _loader->getSettings();
  bool withNames = settings.isWithNames() != 0;
  QorKalMapHelper::Iterator it(map, settings.getBigMapThreshold(), settings.isDumpConsistent(), -1, -1);
  std::string prefix = _name ? _name : "";
  for (; it.ok(); it.next()) {
    _loader->checkAbort();
    _loader->pushScope(QorKalLoader::INHERIT);
    QorKalValue item;
    try {
      QorStringHashTable<QorKalValue>& table = _loader->getCurrentScope()->getTable();
      for (long d = 0; d < (long)names.size(); ++d) {
        QorKalObject index = map->getIndexer(d) ? QorKalObject(map->getIndexer(d)->getMapItem(it.getPosition(d)))
                                                : QorKalObject(it.getPosition(d));
        QorKalValue bound;
        if (patterns[d] && index.getType() != QorObjectBase::Tuple)
          throw QorKalInternal("dexpr array index kind", _name ? _name : "");
        switch (index.getType()) {
          case QorObjectBase::Int:
            bound = QorKalValue::Long(index.getInt());
            break;
          case QorObjectBase::Num:
            bound = QorKalValue::Double(index.getNum());
            break;
          case QorObjectBase::Symbol:
            bound = QorKalValue::String(static_cast<QorSymbolI*>(index.getPointer())->getName());
            break;
          case QorObjectBase::Tuple: {  // a row of the tuple set, typed by the dimension's index set
            if (patterns[d]) {
              BindPatternItems(getEnv(), factory, table, patterns[d], static_cast<QorTupleI*>(index.getPointer()),
                               _name ? _name : "");
              continue;
            }
            const QorKalArrayType* level = array;
            for (long k = 0; k < d && level; ++k)
              level = level->getItemType() && level->getItemType()->isArray() ? level->getItemType()->asArray()
                                                                                : nullptr;
            if (!level || !level->getIndexType()) throw QorKalInternal("dexpr array index kind", _name ? _name : "");
            bound = QorKalValue::Pointer(factory.tupleExpr(static_cast<QorTupleI*>(index.getPointer())));
            bound.setType(QorKalArrayType::GetIndexType(*level->getIndexType()));
            break;
          }
          default:
            throw QorKalInternal("dexpr array index kind", _name ? _name : "");
        }
        table.addWithoutCheck(QorKalMakeSymbol(getEnv(), names[d]), bound);
      }
      item = _loader->getValue(*_item);
    } catch (...) {
      _loader->popScope();
      throw;
    }
    _loader->popScope();
    const char* itemName = withNames ? it.indexToString(prefix) : nullptr;
    QorExtractableI* expr = nullptr;
    if (target->isInt())
      expr = factory.decisionIntExpr(factory.getLiteralInt(item), itemName);
    else
      expr = factory.decisionNumExpr(factory.getLiteralNum(item), itemName);
    QorMapI* itemMap = it.getItemMap();
    itemMap->setAtAbsoluteIndex(it.getPosition(map->getNbDim() - 1), QorKalObject(QorObjectBase::Object, expr));
  }
  finish(value);
}

// ---- labels ----

ZeroLabelInitializer::ZeroLabelInitializer(QorKalLoader& loader, const QorKalType& type,
                                           const QorKalLocationI& location, const char* label,
                                           const QorKalLoader::GeneratorArray* generators)
    : LoadingInitializer(loader, type, location), _label(label) {
  if (generators) _generators = *generators;
}

ZeroLabelInitializer::~ZeroLabelInitializer() = default;

void ZeroLabelInitializer::doInitialize(QorKalValue& value) {
  const QorKalArrayType* array = getType()->isArray() ? getType()->asArray() : nullptr;
  if (!array) {
    value = QorKalValue::Pointer(nullptr);
    finish(value);
    return;
  }
  QorDiscreteDataCollectionArray indexes(QorEnv(_loader->getFactory().getDataEnv()), 0);
  QorAddressHashTable<long> seen(getEnv()->getMemoryManager(), 31);
  QorKalLabelDimensions dims(indexes, seen);
  try {
    for (QorGeneratorI* generator : _generators) fillMapIndexer(dims, generator, (long)_generators.size());
    _loader->newArray(*array, _label, indexes, value);
    // Split tuples are read back per instance from their component indexes.
    QorMapIndexArray keys = dims.takeKeys(getEnv());
    if (keys.getImpl()) RecordLabelIndexes(*_loader, _label, keys);
  } catch (...) {
    indexes.end();
    throw;
  }
  indexes.end();
  finish(value);
}

void ZeroLabelInitializer::fillMapIndexer(QorKalLabelDimensions& dims, QorGeneratorI* generator, long count) {
  if (!generator) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorDiscreteDataCollectionI* collection = nullptr;
  const QorKalKorvelFactory& factory = _loader->getFactory();
  if (generator->hasDiscreteDataCollection()) {
    collection = static_cast<QorDiscreteDataCollectionI*>(generator->getDiscreteDataCollection());
  } else {
    try {
      if (auto* ints = dynamic_cast<QorIntCollectionExprGeneratorI*>(generator)) {
        QorIntCollectionExprI* set = ints->getSetExpr();
        if (auto* range = dynamic_cast<QorIntRangeExprI*>(static_cast<QorExtractableI*>(set)))
          collection = factory.evaluate(range);
        else
          collection = factory.evaluateSet(set);
      } else if (auto* nums = dynamic_cast<QorNumCollectionExprGeneratorI*>(generator)) {
        collection = factory.evaluateSet(nums->getSetExpr());
      }
    } catch (const QorException&) {
      collection = nullptr;  // a set that depends on an outer index
    }
  }
  if (!collection) throw QorKalExceptionImpl(QorKalMessages::LOADER_UNSUPPORTED_LABEL);
  if (collection->isIntCollection() || dynamic_cast<QorIntCollectionI*>(collection)) {
    auto* ints = dynamic_cast<QorIntGeneratorI*>(generator);
    if (!ints) throw QorKalAssertFailed(__FILE__, __LINE__);
    dims.add(QorKalObject(QorObjectBase::Type(QorObjectBase::Object | QorObjectBase::Index | QorObjectBase::Int),
                          ints->getIndex()),
             collection);
  } else if (collection->isNumCollection() || dynamic_cast<QorNumCollectionI*>(collection)) {
    auto* nums = dynamic_cast<QorNumGeneratorI*>(generator);
    if (!nums) throw QorKalAssertFailed(__FILE__, __LINE__);
    dims.add(QorKalObject(QorObjectBase::Type(QorObjectBase::Object | QorObjectBase::Index | QorObjectBase::Num),
                          nums->getIndex()),
             collection);
  } else if (FillTupleLabelIndexer(dims, generator, collection, count)) {
  } else if (collection->isAnySet() || collection->isSymbolSet()) {
    dims.add(QorKalObject(QorObjectBase::Type(QorObjectBase::Object | QorObjectBase::Symbol), generator->getIndexKey()),
             collection);
  } else {
    throw QorKalInternal("generator type unsupported for label indexing");
  }
}
