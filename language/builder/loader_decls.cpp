// Declarations: the choice of the initialiser of every declared element, tuple
// schemas, and the empty containers (arrays, sets) that elements start from.
#include <cstring>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/initializers.h"
#include "language/builder/loader.h"
#include "language/builder/tuple_set_map.h"
#include "language/elements/element_table.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/messages/error_handler.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tupleset.h"
#include "language/types/refcount.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

QorKalArrayInitializerMakers::GenerateMaker QorKalArrayInitializerMakers::Generate = nullptr;
QorKalArrayInitializerMakers::DecisionVariableMaker QorKalArrayInitializerMakers::DecisionVariables = nullptr;
QorKalArrayInitializerMakers::FunctionMaker QorKalArrayInitializerMakers::Functions = nullptr;

const char* const QorKalLoader::DUMMY_TUPLE_SET_PREFIX = ".dummySet.";

namespace {

const char* NameOf(const QorKalLocalVarNode& declaration) {
  QorKalIdNode* id = declaration.getIdNodeOrNull();
  if (!id) throw QorKalAssertFailed(__FILE__, __LINE__);
  return id->getId();
}

const QorKalType& TypeOf(const QorKalLocalVarNode& declaration) {
  const QorKalType* type = declaration.getType();
  if (!type) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *type;
}

const QorKalNode* ChildOrNull(const QorKalCompositeNode& node, long position) {
  return node.getSize() > position ? node.getNodeInternal(position) : nullptr;
}

// The item type of an array type's innermost level.
const QorKalType& TargetItem(const QorKalType& type) {
  const QorKalArrayType* array = type.asArray();
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* item = array->getTargetItemType();
  if (!item) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *item;
}

bool TupleItemsWithReferences(const QorKalType& itemType, const QorKalLocalVarNode& declaration) {
  return itemType.isTuple() && declaration.getDeclarator() && declaration.getDeclarator()->hasReferences();
}

// The declared name of a tuple type: its own, or that of the declaration it came from.
const char* TupleName(const QorKalTupleType& type) {
  if (type.getName()) return type.getName();
  const QorKalType* schema = type.getSchemaType();
  return schema ? schema->getName() : nullptr;
}

std::string TypeName(const QorKalType& type) {
  const char* n = GetTypeName(type);
  return n ? n : "";
}

}  // namespace

// ---- visits ----

void QorKalLoader::visitLocalVar(const QorKalLocalVarNode& declaration) {
  checkAbort();
  const char* name = NameOf(declaration);
  if (declaration.isInitialized()) {
    QorKalInitializer* init = newInitializer(declaration);
    bool internal = declaration.isDecisionExpression() || !declaration.isDecisionVariable();
    resolve(name, init, internal);
  } else if (declaration.isDecisionVariable()) {
    resolve(name, newDecisionVariableInitializer(declaration), false);
  } else if (declaration.isParameter()) {
    unresolvedExternal(name, newZeroInitializer(declaration));
  } else if (declaration.isUninitialized()) {
    const QorKalType& type = TypeOf(declaration);
    const QorKalType& item = type.isArray() ? TargetItem(type) : type;
    resolve(name, newZeroInitializer(declaration), !item.isConstraint());
  }
  resetCurrentValue();
}

void QorKalLoader::visitTupleDeclaration(const QorKalTupleDeclarationNode& declaration) {
  checkAbort();
  QorKalIdNode* id = declaration.getIdNodeOrNull();
  if (!id) throw QorKalAssertFailed(__FILE__, __LINE__);
  resolve(id->getId(), new SchemaInitializer(*this, getLocation(declaration), declaration), false);
  resetCurrentValue();
}

// ---- initialiser choice ----

QorKalInitializer* QorKalLoader::newInitializer(const QorKalLocalVarNode& declaration) {
  const QorKalType& type = TypeOf(declaration);
  QorKalExpressionNode* init = declaration.getInit();
  if (!init) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalLocationI& location = getLocation(*init);
  const char* name = NameOf(declaration);
  if (type.isInt() || type.isBoolean() || type.isFloat() || type.isRange())
    return new SimpleInitializer(*this, type, location, *init, name);
  if (type.isString()) return new SimpleInitializer(*this, type, location, *init, nullptr);
  if (type.isSet()) {
    auto* simple = new SimpleInitializer(*this, type, location, *init, name);
    const QorKalSetType* set = type.asSet();
    if (set && set->getItemType() && TupleItemsWithReferences(*set->getItemType(), declaration))
      simple->setReferences(declaration.getReferences());
    return simple;
  }
  if (type.isTuple()) return new TupleInitializer(*this, type, location, *init);
  if (type.isArray()) {
    const QorKalType& item = TargetItem(type);
    const QorKalNode* references = TupleItemsWithReferences(item, declaration) ? declaration.getReferences() : nullptr;
    const QorKalType* initType = init->getExpression()->getTypeOrNull();
    if (initType && initType->isArray()) {
      auto* extension = new ExtensionArrayInitializer(*this, type, location, name, declaration.getDimensions(), *init);
      extension->setReferences(references);
      return extension;
    }
    if (item.isDecisionExpression())
      return new DecisionExprArrayInitializer(*this, type, location, name, declaration.getDimensions(), *init);
    if (!QorKalArrayInitializerMakers::Generate) throw QorKalInternal("no initializer", "generated array");
    NameSet available;
    _elementTable->getElementNames(available, false);
    return QorKalArrayInitializerMakers::Generate(*this, type, location, name, declaration.getDimensions(), *init,
                                                  references, available);
  }
  if (type.isFunction() || type.isInterval() || type.isSequence())
    return new SimpleInitializer(*this, type, location, *init, name);
  throw QorKalInternal("no initializer", TypeName(type));
}

QorKalInitializer* QorKalLoader::newDecisionVariableInitializer(const QorKalLocalVarNode& declaration) {
  const QorKalType& type = TypeOf(declaration);
  const QorKalLocationI& location = getLocation(declaration);
  const char* name = NameOf(declaration);
  const QorKalNode* domain = ChildOrNull(declaration, 2);
  const QorKalNode* types = domain ? ChildOrNull(declaration, 5) : nullptr;
  const QorKalNode* props = domain ? nullptr : ChildOrNull(declaration, 4);
  if (type.isArray()) {
    NameSet available;
    _elementTable->getElementNames(available, false);
    if (!QorKalArrayInitializerMakers::DecisionVariables)
      throw QorKalInternal("no dvar initializer", "array of decision variables");
    return QorKalArrayInitializerMakers::DecisionVariables(*this, type, location, name, declaration.getDimensions(),
                                                           domain, props, types, available);
  }
  if (type.isDecisionVariable())
    return new DecisionVariableInitializer(*this, type, location, name, domain, props, types);
  throw QorKalInternal("no dvar initializer", TypeName(type));
}

QorKalInitializer* QorKalLoader::newZeroInitializer(const QorKalLocalVarNode& declaration) {
  const QorKalType& type = TypeOf(declaration);
  const QorKalLocationI& location = getLocation(declaration);
  const char* name = NameOf(declaration);
  if (type.isInt() || type.isBoolean() || type.isFloat() || type.isRange() || type.isString())
    return new ZeroInitializer(*this, type, location);
  if (type.isArray()) {
    const QorKalType& item = TargetItem(type);
    int kind = item.isStateFunction()      ? 3
               : item.isCumulFunction()    ? 2
               : item.isPiecewiseFunction() ? 0
               : item.isStepwiseFunction() ? 1
                                           : -1;
    if (kind >= 0) {
      if (!QorKalArrayInitializerMakers::Functions) throw QorKalInternal("no zero initializer", TypeName(type));
      NameSet available;
      _elementTable->getElementNames(available, false);
      const QorKalNode* transition = kind == 3 && declaration.hasTransition() ? declaration.getNodeInternal(2) : nullptr;
      return QorKalArrayInitializerMakers::Functions(*this, type, location, kind, name, declaration.getDimensions(),
                                                     transition, available);
    }
    auto* zero = new ZeroArrayInitializer(*this, type, location, name, declaration.getDimensions());
    if (TupleItemsWithReferences(item, declaration)) zero->setReferences(declaration.getReferences());
    return zero;
  }
  if (type.isSet()) {
    auto* zero = new ZeroSetInitializer(*this, type, location, name);
    const QorKalSetType* set = type.asSet();
    if (set && set->getItemType() && TupleItemsWithReferences(*set->getItemType(), declaration))
      zero->setReferences(declaration.getReferences());
    return zero;
  }
  if (type.isTuple()) return new ZeroTupleInitializer(*this, type, location);
  if (type.isConstraint()) return new ZeroConstraintInitializer(*this, QorKalType::CONSTRAINT, location);
  if (type.isCumulFunction()) return new ZeroCumulFunctionInitializer(*this, type, location, name);
  if (type.isStateFunction())
    return new StateFunctionInitializer(*this, type, location, name,
                                        declaration.hasTransition() ? declaration.getNodeInternal(2) : nullptr);
  if (type.isPiecewiseFunction()) return new ZeroPiecewiseFunctionInitializer(*this, type, location, name);
  if (type.isStepwiseFunction()) return new ZeroStepwiseFunctionInitializer(*this, type, location, name);
  throw QorKalInternal("no zero initializer", TypeName(type));
}

// ---- tuple schemas and hidden tuple sets ----

QorTupleSchemaI* QorKalLoader::makeSchema(const char* name, const QorKalTupleType& type) const {
  QorTupleSchemaI* schema = _factory->tupleSchema(name);
  for (long i = 0; i < type.getComponentCount(); ++i) {
    const QorKalType* component = type.getComponentType(i);
    if (!component) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (component->isArray()) throw QorKalInternal("tuple schema with array");
    if (component->isInt()) {
      schema->addIntColumn();
    } else if (component->isFloat()) {
      schema->addNumColumn();
    } else if (component->isString()) {
      schema->addSymbolColumn();
    } else if (component->isTuple()) {
      schema->addTupleColumn(getSchema(*component->asTuple()));
    } else if (component->isSet()) {
      const QorKalType* item = component->asSet()->getItemType();
      if (item && item->isInt())
        schema->addIntCollectionColumn();
      else if (item && item->isFloat())
        schema->addNumCollectionColumn();
      else if (item && item->isString())
        schema->addAnyCollectionColumn();
    }
  }
  return schema;
}

QorTupleSchemaI* QorKalLoader::getSchema(const QorKalTupleType& type) const {
  const char* name = TupleName(type);
  if (!name || !*name) {
    QorTupleSchemaI* schema = makeSchema("", type);
    QorKalRefCountManager::Increment(*schema);
    _factory->recordObject(schema);
    return schema;
  }
  Scope* root = _scope;
  while (root->getParentScope()) root = root->getParentScope();
  QorKalValue value = root->get(name);
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (!object) return nullptr;
  auto* schema = dynamic_cast<QorTupleSchemaI*>(object);
  if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
  return schema;
}

void QorKalLoader::resolve(const QorKalTupleType& type) {
  const char* name = TupleName(type);
  if (!name || !*name) return;
  QorKalValue ignored;
  if (_scope->find(name, ignored)) return;
  QorKalValue value = QorKalValue::Pointer(makeSchema(name, type));
  value.setType(&QorKalType::SCHEMA);
  _scope->getTable().addWithoutCheck(QorKalMakeSymbol(getEnv(), name), value);
}

QorTupleCollectionI* QorKalLoader::getDummyTupleSet(const QorKalTupleType& type) const {
  const char* typeName = TupleName(type) ? TupleName(type) : "";
  std::string name = std::string(DUMMY_TUPLE_SET_PREFIX) + typeName;
  const char* interned = QorKalMakeSymbol(getEnv(), name.c_str());
  if (_elementTable->isInitialized(interned)) {  // hidden names are not listed as elements
    QorKalValue& known = _elementTable->getValue(interned);
    auto* collection = dynamic_cast<QorTupleCollectionI*>(static_cast<QorRttiEnvObjectI*>(known.getPointer()));
    if (!collection) throw QorKalAssertFailed(__FILE__, __LINE__);
    return collection;
  }
  _scope->get(typeName);  // the type's schema must be known here
  QorTupleSchemaI* schema = getSchema(type);
  QorEnvI* env = _factory->getDataEnv();
  auto* collection = new (env) QorTupleCollectionI(env, schema, 0);
  collection->setName(interned);
  QorKalRefCountManager::NewObject(*collection);
  QorKalValue value = QorKalValue::Pointer(collection);
  value.setType(&QorKalType::TUPLE_SET);
  _elementTable->setValue(interned, value);
  return collection;
}

bool QorKalLoader::IsDummyTupleSet(const QorTupleCollectionI* collection) {
  const char* name = collection ? collection->getName() : nullptr;
  return name && std::strncmp(name, DUMMY_TUPLE_SET_PREFIX, std::strlen(DUMMY_TUPLE_SET_PREFIX)) == 0;
}

// ---- empty containers ----

void QorKalLoader::newArray(const QorKalArrayType& type, const char* name, const QorDiscreteDataCollectionArray& indexes,
                            QorKalValue& value) const {
  const QorKalType& item = TargetItem(type);
  QorAbstractMapI* array = nullptr;
  if (item.isTuple()) {
    const_cast<QorKalLoader*>(this)->resolve(*item.asTuple());
    QorTupleSchemaI* schema = getSchema(*item.asTuple());
    if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
    array = _factory->tupleMap(name, indexes, schema).getImpl();
  } else if (item.isFloat() || item.isInt()) {
    if (item.isDecisionVariable())
      array = _factory->varMap(name, indexes).getImpl();
    else if (item.isFloat())
      array = _factory->numMap(name, indexes).getImpl();
    else
      array = _factory->intMap(name, indexes).getImpl();
  } else if (item.isString()) {
    array = _factory->symbolMap(name, indexes);
  } else if (item.isConstraint()) {
    array = _factory->constraintMap(name, indexes).getImpl();
  } else if (item.isSet()) {
    const QorKalSetType* set = item.asSet();
    const QorKalType* setItem = set->getItemType();
    auto sense = (QorDataCollection::SortSense)toSortSense(set->getModifier());
    if (setItem && setItem->isFloat())
      array = _factory->numSetMap(name, indexes, sense).getImpl();
    else if (setItem && setItem->isInt())
      array = _factory->intSetMap(name, indexes, sense).getImpl();
    else if (setItem && setItem->isString())
      array = _factory->symbolSetMap(name, indexes, sense).getImpl();
    else if (setItem && setItem->isTuple()) {
      const_cast<QorKalLoader*>(this)->resolve(*setItem->asTuple());
      QorTupleSchemaI* schema = getSchema(*setItem->asTuple());
      if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
      array = _factory->tupleSetMap(name, schema, indexes, sense).getImpl();
    } else
      throw QorKalInternal("unsupported array", TypeName(type));
  } else {
    // Scheduling objects and functions have no arrays in this build.
    throw QorKalInternal("unsupported array", TypeName(type));
  }
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  value = QorKalValue::Pointer(array);
  value.setType(&type);
}

void QorKalLoader::newSet(const QorKalSetType& type, const char* name, QorKalValue& value) const {
  const QorKalType* item = type.getItemType();
  if (!item) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = _factory->getDataEnv();
  QorDiscreteDataCollectionI* set = nullptr;
  const auto sense = (QorDataCollection::SortSense)toSortSense(type.getModifier());
  if (item->isInt()) {
    set = QorAdvCollectionHelper::newIntSet(env, sense);
  } else if (item->isFloat()) {
    set = QorAdvCollectionHelper::newNumSet(env, sense);
  } else if (item->isString()) {
    set = QorAdvCollectionHelper::newSymbolSet(env, sense);
  } else if (item->isTuple()) {
    const_cast<QorKalLoader*>(this)->resolve(*item->asTuple());
    QorTupleSchemaI* schema = getSchema(*item->asTuple());
    if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
    set = QorNewTupleSet(env, schema, sense);
  } else {
    throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  if (name) set->setName(name);
  QorKalRefCountManager::NewObject(*set);
  value = QorKalValue::Pointer(set);
  value.setType(&type);
}

void QorKalLoader::newSet(const QorKalSetType& type, const QorMapIndexArray& items, QorKalValue& value) const {
  const QorKalType* item = type.getItemType();
  if (!item) throw QorKalAssertFailed(__FILE__, __LINE__);
  // Set expressions over open items have no modelling-layer class yet: the
  // listed values must be known now (ground), and the set is data.
  QorEnvI* env = _factory->getDataEnv();
  const QorKalKorvelFactory& factory = *_factory;
  auto groundExpr = [&](const QorKalObject& x) -> QorExtractableI* {
    if (!(x.getType() & QorObjectBase::Object)) return nullptr;
    auto* object = static_cast<QorExtractableI*>(x.getPointer());
    if (!object || !object->isGround()) throw QorKalInternal("set by extension over expressions", TypeName(type));
    return object;
  };
  auto intOf = [&](const QorKalObject& x) -> long {
    if (QorExtractableI* e = groundExpr(x)) {
      auto* ie = dynamic_cast<QorIntExprI*>(e);
      if (!ie) throw QorKalAssertFailed(__FILE__, __LINE__);
      return factory.evaluate(ie);
    }
    return x.getInt();
  };
  auto numOf = [&](const QorKalObject& x) -> double {
    if (QorExtractableI* e = groundExpr(x)) {
      if (auto* ie = dynamic_cast<QorIntExprI*>(e)) return (double)factory.evaluate(ie);
      auto* ne = dynamic_cast<QorNumExprI*>(e);
      if (!ne) throw QorKalAssertFailed(__FILE__, __LINE__);
      return factory.evaluate(ne);
    }
    return x.getType() == QorObjectBase::Int ? (double)x.getInt() : x.getNum();
  };
  QorDiscreteDataCollectionI* set = nullptr;
  long n = items.getSize();
  const auto sense = (QorDataCollection::SortSense)toSortSense(type.getModifier());
  try {
  if (item->isInt()) {
    auto* ints = QorAdvCollectionHelper::newIntSet(env, sense);
    set = ints;
    ints->processBeforeFill();  // sorted once, after the last item
    for (long i = 0; i < n; ++i) ints->add(intOf(items[i]));
  } else if (item->isFloat()) {
    auto* nums = QorAdvCollectionHelper::newNumSet(env, sense);
    set = nums;
    nums->processBeforeFill();
    for (long i = 0; i < n; ++i) nums->add(numOf(items[i]));
  } else if (item->isString()) {
    auto* symbols = QorAdvCollectionHelper::newSymbolSet(env, sense);
    set = symbols;
    symbols->processBeforeFill();
    for (long i = 0; i < n; ++i) {
      QorKalObject x = items[i];
      const char* text = nullptr;
      if (x.getType() == QorObjectBase::Symbol) {
        text = static_cast<QorSymbolI*>(x.getPointer())->getName();
      } else if (QorExtractableI* e = groundExpr(x)) {
        QorKalValue v = factory.snapshotValue(QorKalValue::Pointer(e));
        if (v.getTag() != QorKalValue::STRING) throw QorKalAssertFailed(__FILE__, __LINE__);
        text = v.getString();
      } else {
        throw QorKalInternal("set by extension over expressions", TypeName(type));
      }
      // Symbols of another environment are interned again in the data environment.
      symbols->add(env->makeSymbol(text));
    }
  } else if (item->isTuple()) {
    const_cast<QorKalLoader*>(this)->resolve(*item->asTuple());
    QorTupleSchemaI* schema = getSchema(*item->asTuple());
    if (!schema) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* tuples = QorNewTupleSet(env, schema, sense);
    set = tuples;
    // Sorted once, after the last item.
    tuples->processBeforeFill();
    for (long i = 0; i < n; ++i) {
      QorKalObject x = items[i];
      auto* object = static_cast<QorRttiEnvObjectI*>(x.getPointer());
      if (object && object->isType(QorTuplePatternI::GetTypeInfo())) {
        auto* pattern = static_cast<QorTuplePatternI*>(object);
        if (!pattern->isPatternConst()) {
          // Items written as expressions known now (<i, i mod 7> for each i): their values.
          auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(static_cast<QorAlgorithmI*>(factory.getEvaluator()));
          if (!evaluator) throw QorKalInternal("set by extension over expressions", TypeName(type));
          QorTuplePatternI* ground =
              QorAdvModelEvaluator(evaluator).evaluateAsConstPattern(QorTuplePattern(pattern)).getImpl();
          if (!ground || !ground->isPatternConst())
            throw QorKalInternal("set by extension over expressions", TypeName(type));
          auto release = [&] {
            if (ground == pattern)
              ground->decrExprUsed();
            else
              ground->end();
          };
          try {
            tuples->commit(tuples->getOrMakeSharedTupleCells(ground), 1);
          } catch (...) {
            release();
            throw;
          }
          release();
          continue;
        }
        QorTupleCellArray cells = tuples->getOrMakeSharedTupleCells(pattern);
        tuples->commit(cells, 1);
      } else if (object && object->isType(QorTupleI::GetTypeInfo())) {
        auto* tuple = static_cast<QorTupleI*>(object);
        QorTupleCellArray cells(tuple->makeTupleCells());
        try {
          tuples->commit(cells, 1);
        } catch (...) {
          cells.end();
          throw;
        }
        cells.end();
      } else {
        throw QorKalInternal("set by extension over expressions", TypeName(type));
      }
    }
  } else {
    throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  } catch (const QorTupleCollection::DuplicatedException&) {
    // The message names the set: it lives on with the model's objects.
    if (set) _factory->recordObject(set);
    throw;
  } catch (...) {
    delete set;  // not counted yet
    throw;
  }
  set->processAfterFill(false);
  QorKalRefCountManager::NewObject(*set);
  value = QorKalValue::Pointer(set);
  value.setType(&type);
}

// ---- index-like objects ----

bool checkExtr(const QorExtractableI* object) {
  if (!object) return false;
  if (dynamic_cast<const QorGeneratorI*>(object)) return true;
  const char* typeName = object->getRttiTypeName();
  return typeName && (!std::strcmp(typeName, "QorIntIndexI") || !std::strcmp(typeName, "QorNumIndexI") ||
                      !std::strcmp(typeName, "QorTupleIndexI") || !std::strcmp(typeName, "QorSymbolIndexI"));
}

QorKalValue SnapshotDeepCopyIfNeeded(const QorKalLoader& loader, const QorKalValue& evaluated,
                                     const QorKalValue& snapshot) {
  return SnapshotDeepCopyIfNeeded(loader.getFactory(), evaluated, snapshot);
}
