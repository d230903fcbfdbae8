// Tuples in model expressions: tuple literals become tuple patterns, field
// selections read a concrete tuple now or build a tuple-cell expression, and
// the reference clauses of tuple sets are declared to their sets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_expr_support.h"
#include "language/elements/map_helper.h"
#include "language/elements/tuple_support.h"
#include "language/compiler/syntax_tree.h"
#include "language/elements/expressions.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"

using kalexpr::ObjectOf;

namespace {

[[noreturn]] void Unsupported() { throw QorWrongUsage("unsupported tuple component"); }

template <class T>
T* As(QorRttiEnvObjectI* object) {
  return object && object->isType(T::GetTypeInfo()) ? static_cast<T*>(object) : nullptr;
}

// The restoring guard of the scope's reuse-visible-names flag.
struct ReuseNames {
  QorKalLoader::Scope* scope;
  bool saved;
  explicit ReuseNames(QorKalLoader::Scope* s) : scope(s), saved(s ? s->reuseVisibleNames : false) {
    if (scope) scope->reuseVisibleNames = true;
  }
  ~ReuseNames() {
    if (scope) scope->reuseVisibleNames = saved;
  }
};

QorKalObject PatternItem(QorNumExprI* e) { return QorKalObject(QorNumExprArg(e)); }

QorKalObject PatternItem(QorIntExprI* e) { return QorKalObject(QorIntExprArg(e)); }

// A set-valued component: the set expression of a set element, marked with its sort sense.
QorKalObject SetComponent(const QorKalLoader& loader, const QorKalSetType& setType, QorRttiEnvObjectI* object) {
  const QorKalKorvelFactory& factory = loader.getFactory();
  const QorKalType* item = setType.getItemType();
  QorExtractableI* expression = nullptr;
  if (item && item->isFloat()) {
    if (auto* e = As<QorNumCollectionExprI>(object))
      expression = e;
    else if (auto* c = As<QorNumCollectionI>(object))
      expression = factory.numCollectionExpr(c);
  } else if (item && item->isInt()) {
    if (auto* e = As<QorIntCollectionExprI>(object))
      expression = e;
    else if (auto* c = As<QorIntCollectionI>(object))
      expression = factory.intCollectionExpr(c);
  } else if (item && item->isString()) {
    if (auto* e = As<QorSymbolCollectionExprI>(object))
      expression = e;
    else if (auto* c = As<QorAnySetI>(object))
      expression = factory.symbolCollectionExpr(c);
  } else {
    return QorKalObject();
  }
  if (!expression) return QorKalObject();
  return QorKalObject(QorExtractable(expression));
}

// The numeric field of an item of an array of tuples at an index expression:
// the field's values by item row, indexed by the row the item expression
// stands for. Null for fields of other kinds.
QorExtractableI* FieldOfTupleArrayItem(const QorKalKorvelFactory& factory, QorTupleSubMapExprI* item,
                                       const QorKalType& fieldType, const char* field) {
  if (!fieldType.isInt() && !fieldType.isFloat()) return nullptr;
  QorTupleMapI* array = item->getTupleMap();
  QorIntSubMapExprI* rows = item->getIntSubMap();
  if (!array || !rows) return nullptr;
  QorTupleCollectionI* items = array->getTupleCollection();
  const QorTupleSchemaI* schema = items->getSchema();
  long column = schema ? schema->getColumnIndex(field) : -1;
  if (column < 0) return nullptr;
  QorEnvI* env = factory.getDataEnv();
  long n = array->getTotalSize();
  auto* range = new (env) QorIntRangeI(env, 0, n - 1);
  QorTuple cursor = array->makeTuple();
  QorMapI* values = nullptr;
  try {
    if (fieldType.isInt()) {
      QorIntMap byRow{QorEnv(env), QorDiscreteDataCollection(range)};
      values = byRow.getImpl();
      for (long r = 0; r < n; ++r) {
        array->QorAbstractTupleMapI::getAtAbsoluteIndex(r, cursor);
        byRow.eltAtAbsoluteIndex(r) = cursor.getImpl()->getIntValue(column);
      }
    } else {
      QorNumMap byRow{QorEnv(env), QorDiscreteDataCollection(range)};
      values = byRow.getImpl();
      for (long r = 0; r < n; ++r) {
        array->QorAbstractTupleMapI::getAtAbsoluteIndex(r, cursor);
        byRow.eltAtAbsoluteIndex(r) = cursor.getImpl()->getNumValue(column);
      }
    }
  } catch (...) {
    cursor.end();
    delete values;
    delete range;
    throw;
  }
  cursor.end();
  // The column lives with the model's objects, its index set after it.
  factory.recordObject(values);
  factory.recordObject(range);
  QorMapExtractIndexI* index = QorMapExtractIndexI::make(QorIntExprArg(rows));
  if (fieldType.isInt()) return QorIntMap(values).make(index).getImpl();
  return QorNumMap(values).make(index).getImpl();
}

}  // namespace

void QorKalLoader::visitTuple(const QorKalTupleExpression& literal) {
  checkAbort();
  const QorKalType* type = literal.getType();
  const QorKalTupleType* tuple = nullptr;
  if (type && type->isTuple()) {
    tuple = type->asTuple();
  } else if (type && type->isSchema()) {
    tuple = type->asSchema()->getTupleType();
  }
  if (!tuple) throw QorKalAssertFailed(__FILE__, __LINE__);
  resolve(*tuple);
  QorKalCompositeNode* components = literal.getComponents();
  long n = components ? components->getSize() : 0;
  const QorKalTupleType* used = tuple;
  if (n != tuple->getComponentCount() && tuple->getKeyType()) used = tuple->getKeyType();
  QorEnvI* env = getFactory().getModelEnv();
  QorKalObject* cells = QorTuplePatternI::AllocItems(env, n);
  try {
    ReuseNames reuse(_scope);
    for (long i = 0; i < n; ++i) {
      const QorKalNode* node = components->getNodeInternal(i);
      QorKalValue v = getValue(*node);
      used->checkComponentIndex(i);
      const QorKalType* c = used->getComponentType(i);
      if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
      QorRttiEnvObjectI* object = v.getTag() == QorKalValue::POINTER ? ObjectOf(v) : nullptr;
      QorKalObject cell;
      if (c->isFloat()) {
        if (v.getTag() == QorKalValue::LONG) {
          cell = QorKalObject((double)v.getLong());
        } else if (v.getTag() == QorKalValue::DOUBLE) {
          cell = QorKalObject(v.getDouble());
        } else if (auto* ce = As<QorNumCollectionExprI>(object)) {
          cell = QorKalObject(QorExtractable(ce));
        } else if (auto* e = As<QorNumExprI>(object)) {
          cell = PatternItem(e);
        }
      } else if (c->isInt()) {
        if (v.getTag() == QorKalValue::LONG) {
          cell = QorKalObject(v.getLong());
        } else if (auto* ce = As<QorIntCollectionExprI>(object)) {
          cell = QorKalObject(QorExtractable(ce));
        } else if (auto* e = As<QorIntExprI>(object)) {
          cell = PatternItem(e);
        }
      } else if (c->isString()) {
        if (v.getTag() == QorKalValue::STRING) {
          cell = QorKalObject(QorSymbol(env->makeSymbol(v.getString())));
        } else if (v.getTag() == QorKalValue::POINTER) {
          auto* e = As<QorSymbolExprI>(object);
          if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
          cell = QorKalObject(QorSymbolExprArg(e));
        }
      } else if (c->isTuple()) {
        if (auto* t = As<QorTupleI>(object)) {
          cell = QorKalObject(QorTuple(t));
        } else if (auto* e = As<QorTupleExprI>(object)) {
          cell = QorKalObject(QorTupleExprArg(e));
        }
      } else if (c->isSet()) {
        if (c->asSet()->getItemType() && !c->asSet()->getItemType()->isTuple())
          cell = SetComponent(*this, *c->asSet(), object);
      } else {
        Unsupported();
      }
      cells[i] = cell;
    }
  } catch (...) {
    QorTuplePatternI::FreeItems(env, cells, n);
    throw;
  }
  auto* pattern = new (env) QorTuplePatternI(env, n, cells);
  if (used != tuple) pattern->setKeyProperty(1);
  currentExtractable(pattern, *literal.getNode());
}

void QorKalLoader::visitTupleLocation(const QorKalTupleLocationExpression& selection) {
  checkAbort();
  QorKalExpression* prefix = selection.getPrefix();
  if (!prefix) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue operand = getValue(*prefix->getNode());
  QorRttiEnvObjectI* object = operand.getTag() == QorKalValue::POINTER ? ObjectOf(operand) : nullptr;
  const QorKalType* type = prefix->getType();
  if (type && type->isSchema()) type = type->asSchema()->getTupleType();
  if (!type || !type->isTuple()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalTupleType& tuple = *type->asTuple();
  const char* field = selection.getId();
  long column = tuple.getComponentIndex(field);
  const QorKalType* fieldType = tuple.getComponentType(column);
  if (!fieldType) throw QorKalAssertFailed(__FILE__, __LINE__);
  // A field of a constant tuple is read now, also through references.
  if (auto* constant = As<QorTupleConstI>(object)) object = constant->getTuple();
  std::unique_ptr<QorTupleI> groundItem;
  if (auto* item = As<QorTupleSubMapExprI>(object); item && item->getIntSubMap() && item->getTupleMap() &&
                                                      item->getIntSubMap()->isGround()) {
    // An item at constant indexes is read now.
    QorTupleCollectionI* items = item->getTupleMap()->getTupleCollection();
    long row = getFactory().evaluate(static_cast<QorIntExprI*>(item->getIntSubMap()));
    QorEnvI* env = items->getEnv();
    groundItem.reset(new (env) QorTupleI(env, items, items->getTupleIndexFromAbsoluteIndex(row)));
    object = groundItem.get();
  }
  if (auto* item = As<QorTupleSubMapExprI>(object)) {
    if (QorExtractableI* cell = FieldOfTupleArrayItem(getFactory(), item, *fieldType, field)) {
      currentExtractable(cell, *selection.getNode());
      return;
    }
  }
  if (auto* expression = As<QorTupleExprI>(object)) {
    if (!expression->getSchema()) expression->setSchema(getSchema(tuple));
    QorTupleExprArg arg(expression);
    QorExtractableI* cell = nullptr;
    if (fieldType->isInt()) {
      cell = arg.getInt(field).getImpl();
    } else if (fieldType->isFloat()) {
      cell = arg.getNum(field).getImpl();
    } else if (fieldType->isString()) {
      cell = arg.getSymbol(field).getImpl();
    } else if (fieldType->isTuple()) {
      cell = arg.getTuple(field).getImpl();
    } else if (fieldType->isSet() && fieldType->asSet()->getItemType()) {
      const QorKalType* item = fieldType->asSet()->getItemType();
      if (item->isInt())
        cell = arg.getIntCollection(field).getImpl();
      else if (item->isFloat())
        cell = arg.getNumCollection(field).getImpl();
      else if (item->isString())
        cell = arg.getSymbolCollection(field).getImpl();
    }
    if (!cell) throw QorKalAssertFailed(__FILE__, __LINE__);
    currentExtractable(cell, *selection.getNode());
    return;
  }
  if (auto* concrete = As<QorTupleI>(object)) {
    QorTuple handle(concrete);
    try {
      long c = concrete->getSchema() ? concrete->getSchema()->getColumnIndex(field) : -1;
      if (c < 0) throw QorWrongUsage("no column");
      if (fieldType->isInt()) {
        _currentValue = QorKalValue::Long(concrete->getIntValue(c));
      } else if (fieldType->isFloat()) {
        _currentValue = QorKalValue::Double(concrete->getNumValue(c));
      } else if (fieldType->isString()) {
        QorSymbolI* s = concrete->getSymbolValue(c);
        _currentValue = QorKalValue::String(QorKalMakeSymbol(getEnv(), s ? s->getName() : ""));
      } else if (fieldType->isTuple()) {
        _currentValue = QorKalValue::Pointer(QorKalMakeFieldTuple(concrete, c));
      } else if (fieldType->isSet() && fieldType->asSet()->getItemType()) {
        const QorKalType* item = fieldType->asSet()->getItemType();
        void* set = item->isInt()     ? (void*)handle.getIntCollectionValue(c)
                    : item->isFloat() ? (void*)handle.getNumCollectionValue(c)
                                      : (void*)handle.getAnyCollectionValue(c);
        _currentValue = QorKalValue::Pointer(set);
      } else {
        _currentValue = QorKalValue::Pointer(nullptr);
      }
    } catch (const QorException&) {
      const QorTupleCollectionI* owner = concrete->getCollection();
      const char* setName = owner && owner->getName() ? owner->getName() : "?";
      const QorTupleSchemaI* schema = owner ? owner->getSchema() : nullptr;
      const char* schemaName = schema && schema->getNameText() ? schema->getNameText() : "?";
      std::string text = std::string("Unknown column ") + field + " in " + setName + " with schema " + schemaName;
      throw QorWrongUsage(concrete->getEnv()->makeSymbol(text.c_str())->getName());
    }
    return;
  }
  throw QorKalInternal("unsupported tuple", __FILE__, __LINE__);
}

// ---- references of tuple sets to other tuple sets ----

void QorKalLoader::setReferences(QorKalValue& value, const QorKalNode& references) {
  QorKalRegisterTupleSetErrorConverter();
  QorKalValue saved = _currentValue;
  const QorKalType* type = value.hasType() ? value.getType() : nullptr;
  if (!type) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* item = type->isSet() ? type->asSet()->getItemType() : type->asArray()->getTargetItemType();
  if (!item || !item->isTuple()) throw QorKalAssertFailed(__FILE__, __LINE__);
  std::vector<long> components;
  std::vector<QorDiscreteDataCollectionI*> sets;
  struct Restore {
    QorKalLoader& loader;
    QorKalValue saved;
    ~Restore() {
      loader.currentTupleType = nullptr;
      loader.referenceComponents = nullptr;
      loader.referencedSets = nullptr;
      loader._currentValue = saved;
    }
  } restore{*this, saved};
  currentTupleType = item->asTuple();
  referenceComponents = &components;
  referencedSets = &sets;
  auto visitOne = [&](const QorKalNode* node) {
    if (auto* reference = dynamic_cast<const QorKalReferenceNode*>(node)) visitReference(*reference);
  };
  if (auto* list = dynamic_cast<const QorKalCompositeNode*>(&references);
      list && !dynamic_cast<const QorKalReferenceNode*>(&references)) {
    for (long i = 0; i < list->getSize(); ++i) visitOne(list->getNodeInternal(i));
  } else {
    visitOne(&references);
  }
  QorRttiEnvObjectI* object = ObjectOf(value);
  std::vector<QorTupleCollectionI*> targets;
  if (type->isSet()) {
    QorTupleCollectionI* target = As<QorTupleSetI>(object);
    if (!target) {
      // A tuple-set expression keeps its references until it becomes a set.
      auto* expression = As<QorExtractableI>(object);
      if (!expression) throw QorKalAssertFailed(__FILE__, __LINE__);
      if (expression->hasProperty(QorTupleSetReferencesPropertyI::TupleSetReferences))
        throw QorWrongUsage("references are already set");
      QorEnvI* env = expression->getEnv();
      QorIntArray columns(QorEnv(env), 0);
      QorAnyArray collections(QorEnv(env), 0);
      for (size_t k = 0; k < components.size(); ++k) {
        columns.add(components[k]);
        collections.add(static_cast<void*>(sets[k]));
      }
      expression->addProperty(new (env->getGeneralAllocator())
                                  QorTupleSetReferencesPropertyI(env->getGeneralAllocator(), columns, collections));
      return;
    }
    targets.push_back(target);
  } else if (auto* tuples = As<QorTupleMapI>(object)) {
    // The items of an array of tuples are the rows of its one collection.
    targets.push_back(tuples->getTupleCollection());
  } else {
    auto* array = As<QorMapI>(object);
    if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
    // Every set of an array of tuple sets refers to the same sets.
    std::function<void(QorMapI*)> collect = [&](QorMapI* level) {
      for (long i = 0, n = level->getItems()->getSize(); i < n; ++i) {
        if (level->getNbDim() > 1) {
          if (QorMapI* sub = level->getSubMap(i)) collect(sub);
        } else if (auto* set = As<QorTupleSetI>(static_cast<QorRttiEnvObjectI*>(level->getAtAbsoluteIndex(i).getPointer()))) {
          targets.push_back(set);
        }
      }
    };
    collect(array);
  }
  for (QorTupleCollectionI* target : targets) {
    QorEnvI* env = target->getEnv();
    QorIntArray columns(QorEnv(env), 0);
    QorAnyArray collections(QorEnv(env), 0);
    for (size_t k = 0; k < components.size(); ++k) {
      columns.add(components[k]);
      collections.add(static_cast<void*>(sets[k]));
    }
    try {
      target->setReferences(columns, collections);
    } catch (...) {
      columns.end();
      collections.end();
      throw;
    }
    columns.end();
    collections.end();
    QorKalRefCountManager::AddSetReferenceDependencies(*target);
  }
}

void QorKalLoader::visitReference(const QorKalReferenceNode& reference) {
  checkAbort();
  if (!currentTupleType || !referenceComponents || !referencedSets) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* setName = dynamic_cast<const QorKalIdNode*>(reference.getNodeInternal(1));
  auto* path = dynamic_cast<const QorKalCompositeNode*>(reference.getNodeInternal(0));
  if (!setName || !path) throw QorKalAssertFailed(__FILE__, __LINE__);
  // The lookup may initialise a set with references of its own.
  const QorKalTupleType* type = currentTupleType;
  std::vector<long>* components = referenceComponents;
  std::vector<QorDiscreteDataCollectionI*>* sets = referencedSets;
  QorKalValue found = _scope->get(setName->getId(), getLocation(*setName));
  currentTupleType = type;
  referenceComponents = components;
  referencedSets = sets;
  auto* referenced = As<QorDiscreteDataCollectionI>(ObjectOf(found));
  if (!referenced) throw QorKalAssertFailed(__FILE__, __LINE__);
  for (long i = 0; i < path->getSize(); ++i) {
    auto* id = dynamic_cast<const QorKalIdNode*>(path->getNodeInternal(i));
    if (!id) throw QorKalAssertFailed(__FILE__, __LINE__);
    components->push_back(type->getComponentIndex(id->getId()));
    sets->push_back(referenced);
  }
}

// ---- set comprehensions over data, computed now ----

namespace {

// The name a simple qualifier binds, or null for a pattern.
const char* BoundName(const QorKalNode* pattern) {
  if (auto* wrapped = dynamic_cast<const QorKalPatternNode*>(pattern))
    pattern = wrapped->getSize() > 0 ? wrapped->getNodeInternal(0) : nullptr;
  auto* node = dynamic_cast<const QorKalExpressionNode*>(pattern);
  QorKalExpression* e = node ? node->getExpressionOrNull() : nullptr;
  auto* location = dynamic_cast<QorKalLocationExpression*>(e);
  return location ? location->getId() : nullptr;
}

}  // namespace

// Runs the qualifiers over the sets they name, binding each name to every
// value in turn, and collects the item of every binding that passes the
// filters. Answers false, having changed nothing, when a qualifier is not a
// name over a set known now.
bool QorKalLoader::computeSetComprehension(const QorKalSetComprehensionExpression& s, QorKalValue& result) {
  QorKalCompositeNode* qualifiers = s.getQualifiers();
  const QorKalType* type = s.getType();
  if (!qualifiers || !type || !type->isSet() || !s.getExpression()) return false;
  std::vector<const QorKalQualifierNode*> list;
  for (long i = 0; i < qualifiers->getSize(); ++i) {
    auto* q = dynamic_cast<const QorKalQualifierNode*>(qualifiers->getNodeInternal(i));
    if (!q || dynamic_cast<const QorKalSequenceQualifierNode*>(q) || q->getSize() < 2 || !BoundName(q->getNode(0)))
      return false;
    list.push_back(q);
  }
  pushScope(INHERIT);
  struct Pop {
    QorKalLoader& loader;
    ~Pop() { loader.popScope(); }
  } pop{*this};
  QorEnvI* env = getEnv();
  QorMapIndexArray items(env, 0);
  struct Ender {
    QorMapIndexArray& items;
    ~Ender() { items.end(); }
  } ender{items};
  // Depth-first over the qualifiers; false when a set is not known now.
  std::function<bool(size_t)> run = [&](size_t depth) -> bool {
    if (depth == list.size()) {
      QorKalValue item = getValue(*s.getExpression()->getNode());
      item.setType(s.getExpression()->getType());
      items.add(QorKalMapHelper::ToMapIndex(item, env));
      return true;
    }
    const QorKalQualifierNode& q = *list[depth];
    QorKalValue collection = getValue(*q.getNode(1));
    QorRttiEnvObjectI* object = collection.getTag() == QorKalValue::POINTER ? ObjectOf(collection) : nullptr;
    auto* set = As<QorDiscreteDataCollectionI>(object);
    struct Range {
      QorDiscreteDataCollectionI* made = nullptr;
      ~Range() { delete made; }
    } range;
    if (auto* ints = As<QorIntRangeExprI>(object); !set && ints && ints->isGround()) {
      range.made = getFactory().evaluate(ints);
      set = range.made;
    }
    if (!set) return false;
    const QorKalType* setType = collection.hasType() ? collection.getType() : nullptr;
    const QorKalType* itemType = setType && setType->isCollection() ? setType->asCollection()->getItemType() : nullptr;
    const char* name = QorKalMakeSymbol(env, BoundName(q.getNode(0)));
    QorStringHashTable<QorKalValue>& table = _scope->getTable();
    if (!table.contains(name)) table.addWithoutCheck(name, QorKalValue());
    auto* entry = table.lookup(name);
    for (long i = 0, n = set->getSize(); i < n; ++i) {
      QorKalValue bound;
      QorTupleI* row = nullptr;
      if (set->isIntCollection()) {
        bound = QorKalValue::Long(set->getIntValue(i));
      } else if (set->isNumCollection()) {
        bound = QorKalValue::Double(set->getNumValue(i));
      } else if (set->isTupleCollection()) {
        auto* tuples = static_cast<QorTupleCollectionI*>(set);
        row = new (tuples->getEnv()) QorEvalTupleI(tuples->getEnv(), tuples, i);
        bound = QorKalValue::Pointer(row);
      } else {
        bound = QorKalValue::String(QorKalMakeSymbol(env, set->getStringValue(i)));
      }
      if (itemType) bound.setType(itemType);
      entry->value = bound;
      struct Drop {
        QorTupleI* row;
        ~Drop() { delete row; }
      } drop{row};
      if (q.hasFilter()) {
        QorKalValue f = getValue(*q.getNode(2));
        if (f.getTag() == QorKalValue::LONG) {
          if (!f.getLong()) continue;
        } else if (f.getTag() == QorKalValue::DOUBLE) {
          if (f.getDouble() == 0) continue;
        } else if (auto* truth = As<QorIntExprI>(ObjectOf(f)); truth && truth->isGround()) {
          if (!getFactory().evaluate(truth)) continue;
        } else {
          return false;
        }
      }
      if (!run(depth + 1)) return false;
    }
    return true;
  };
  if (!run(0)) return false;
  newSet(*type->asSet(), items, result);
  return true;
}
