// The loader's iterating expressions: qualifiers become generators, and
// aggregates, all expressions, forall assignments, set and array
// comprehensions, set extensions and labelled constraints are built over them.
#include <memory>
#include <vector>

#include "language/builder/factory.h"
#include "language/builder/initializers.h"
#include "language/builder/loader.h"
#include "language/builder/loader_scope.h"
#include "language/builder/loader_expr_support.h"
#include "language/builder/loader_labels.h"
#include "language/builder/loader_sets.h"
#include "language/builder/map_helper.h"
#include "language/builtins/function.h"
#include "language/elements/model_definition.h"
#include "language/instance/model.h"
#include "language/messages/location.h"
#include "language/tuples/collection_index.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/set.h"
#include "modelling/objects/symbol_expr.h"
#include "modelling/constraints/constraint.h"

using kalexpr::ExtractableOf;
using GeneratorArray = QorKalLoader::GeneratorArray;

namespace {

using ScopeGuard = QorKalScopeGuard;

[[noreturn]] void notYet(const char* what) { throw QorKalInternal("NOT YET", what, __FILE__, __LINE__); }

using GeneratorSwap = QorKalGeneratorSwap;

QorKalValue generatorsValue(GeneratorArray& generators) { return QorKalValue::Pointer(&generators); }

// The label state of a left-hand side: saved, fresh while the label is read, put back after.
class LabelRead {
 public:
  explicit LabelRead(QorKalLoader& loader) : _loader(loader), _saved(loader.getCurrentLabelIndexArray()) {
    _fresh = QorMapIndexArray(loader.getEnv(), 0);
    _loader.setCurrentLabelIndexArray(&_fresh);
    _loader.setCurrentLabelName(nullptr);
  }
  ~LabelRead() {
    _loader.setCurrentLabelIndexArray(_saved);
    if (!_kept) _fresh.end();
  }
  // The index expressions read; the caller owns them from here on.
  QorMapIndexArray take() {
    _kept = true;
    return _fresh;
  }

 private:
  QorKalLoader& _loader;
  QorMapIndexArray* _saved;
  QorMapIndexArray _fresh;
  bool _kept = false;
};

// A tuple set whose items are a name (typically the tuple index itself): the
// computed form would keep tuples that live only while their binding does.
bool bodyIsTupleName(const QorKalSetComprehensionExpression& s) {
  const QorKalType* type = s.getType();
  const QorKalCollectionType* set = type ? type->asCollection() : nullptr;
  if (!set || !set->getItemType() || !set->getItemType()->isTuple() || !s.getExpression()) return false;
  auto* node = dynamic_cast<const QorKalExpressionNode*>(s.getExpression()->getNode());
  QorKalExpression* e = node ? node->getExpressionOrNull() : nullptr;
  return dynamic_cast<QorKalLocationExpression*>(e) != nullptr;
}

QorConstraintI* asConstraint(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  QorExtractableI* x = ExtractableOf(value);
  if (x) {
    if (!x->isType(QorConstraintI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    return static_cast<QorConstraintI*>(x);
  }
  return kalexpr::ConstantConstraint(factory, value);
}

}  // namespace

// ---- indexes and generators ----

QorExtractableI* newIndex(const QorKalKorvelFactory& factory, const QorKalType& indexType) {
  QorEnvI* env = factory.getModelEnv();
  const QorKalType& type = indexType.getTargetType();
  if (type.isFloat()) return new (env) QorNumIndexI(env);
  if (type.isInt()) return new (env) QorIntIndexI(env);
  if (type.isString()) return new (env) QorSymbolIndexI(env);
  if (type.isTuple()) return new (env) QorTupleIndexI(env);
  if (type.isSet()) {
    // A set-valued field bound by a tuple pattern.
    const QorKalType* item = type.asSet() ? type.asSet()->getItemType() : nullptr;
    if (item && item->isInt()) return new (env) QorIntCollectionIndexI(env);
    if (item && item->isFloat()) return new (env) QorNumCollectionIndexI(env);
    if (item && item->isString()) return new (env) QorSymbolCollectionIndexI(env);
  }
  if (type.isSet() || type.isArray()) notYet("set index");
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

QorGeneratorI* getGenerator(const QorKalKorvelFactory& factory, QorRttiEnvObjectI* collection, QorExtractableI* index,
                            QorConstraintI* filter) {
  if (!collection || !index) throw QorKalAssertFailed(__FILE__, __LINE__);
  bool intIndex = index->isType(QorIntIndexI::GetTypeInfo());
  bool numIndex = index->isType(QorNumIndexI::GetTypeInfo());
  QorGeneratorI* generator = nullptr;
  if (collection->isType(QorDiscreteDataCollectionI::GetTypeInfo())) {
    auto* data = static_cast<QorDiscreteDataCollectionI*>(collection);
    if (data->isIntCollection()) {
      if (!intIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
      generator = static_cast<QorIntIndexI*>(index)->within(
          factory.intCollectionExpr(static_cast<QorIntCollectionI*>(data)));
    } else if (data->isNumCollection()) {
      if (!numIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
      generator = static_cast<QorNumIndexI*>(index)->within(
          factory.numCollectionExpr(static_cast<QorNumCollectionI*>(data)));
    } else if (data->isTupleSet()) {
      auto* tuples = static_cast<QorTupleSetI*>(data);
      auto* tupleIndex = index->isType(QorTupleIndexI::GetTypeInfo()) ? static_cast<QorTupleIndexI*>(index) : nullptr;
      if (!tupleIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
      if (!tupleIndex->getSchema()) tupleIndex->setSchema(tuples->getSchema());
      generator = tupleIndex->within(tuples);
    } else {
      if (!index->isType(QorSymbolIndexI::GetTypeInfo()) || !data->isType(QorAnySetI::GetTypeInfo()))
        throw QorKalAssertFailed(__FILE__, __LINE__);
      QorExtractableI* set = factory.symbolCollectionExpr(static_cast<QorAnySetI*>(data));
      if (!set || !set->isType(QorSymbolCollectionExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      generator = static_cast<QorSymbolIndexI*>(index)->within(static_cast<QorSymbolCollectionExprI*>(set));
    }
  } else if (collection->isType(QorIntCollectionExprI::GetTypeInfo())) {
    if (!intIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
    generator = static_cast<QorIntIndexI*>(index)->within(static_cast<QorIntCollectionExprI*>(collection));
  } else if (collection->isType(QorNumCollectionExprI::GetTypeInfo())) {
    if (!numIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
    generator = static_cast<QorNumIndexI*>(index)->within(static_cast<QorNumCollectionExprI*>(collection));
  } else if (collection->isType(QorSymbolCollectionExprI::GetTypeInfo())) {
    if (!index->isType(QorSymbolIndexI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    generator = static_cast<QorSymbolIndexI*>(index)->within(static_cast<QorSymbolCollectionExprI*>(collection));
  } else if (collection->isType(QorTupleSetExprI::GetTypeInfo())) {
    auto* tuples = static_cast<QorTupleSetExprI*>(collection);
    auto* tupleIndex = index->isType(QorTupleIndexI::GetTypeInfo()) ? static_cast<QorTupleIndexI*>(index) : nullptr;
    if (!tupleIndex) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (!tupleIndex->getSchema() && tuples->getSchema()) tupleIndex->setSchema(tuples->getSchema());
    generator = tupleIndex->within(tuples);
  } else if (index->isType(QorSymbolIndexI::GetTypeInfo())) {
    QorExtractableI* set = factory.getLiteralSymbolCollection(QorKalValue::Pointer(collection));
    if (!set || !set->isType(QorSymbolCollectionExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    generator = static_cast<QorSymbolIndexI*>(index)->within(static_cast<QorSymbolCollectionExprI*>(set));
  } else {
    // Tuple indexes run over tuple-set expressions that do not exist yet.
    throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  if (generator && filter) generator = generator->suchThat(filter);
  if (!generator) throw QorKalAssertFailed(__FILE__, __LINE__);
  return factory.recordGenerator(generator);
}

void QorKalLoader::visitQualifier(const QorKalQualifierNode& q) {
  checkAbort();
  GeneratorArray* target = _currentGenerators;
  if (q.getSize() < 2) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue collection = getValue(*q.getNode(1));
  QorRttiEnvObjectI* collectionObject = kalexpr::ObjectOf(collection);
  if (!collectionObject) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue pattern = getValue(*q.getNode(0));
  QorExtractableI* index = ExtractableOf(pattern);
  if (!index) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorConstraintI* filter = nullptr;
  if (q.hasFilter()) {
    QorKalValue f = getValue(*q.getNode(2));
    if (ExtractableOf(f)) {
      filter = asConstraint(getFactory(), f);
    } else {
      long v = f.getTag() == QorKalValue::DOUBLE ? (long)f.getDouble() : f.getLong();
      filter = getFactory().literalCt(v > 0 ? 1 : 0);
      QorKalValue saved = _currentValue;
      currentExtractable(filter, q);
      _currentValue = saved;
    }
  }
  QorGeneratorI* generator = getGenerator(getFactory(), collectionObject, index, filter);
  if (_withLocations && !QorKalKorvelFactory::HasLocation(generator))
    QorKalKorvelFactory::addLocation(generator, getLocation(q));
  if (!target) throw QorKalAssertFailed(__FILE__, __LINE__);
  target->push_back(generator);
  _currentGenerators = target;
}

// ---- aggregates ----

void QorKalLoader::visitAggregate(const QorKalAggregateExpression& a) {
  _labelPending = false;
  ScopeGuard scope(*this);
  bool forall = a.getOpCode() == QorKalOpCode::FORALL;
  long mark = forall ? recordQualifiersStart() : 0;
  struct Recording {
    QorKalLoader& loader;
    bool on;
    long mark;
    ~Recording() {
      if (on) loader.recordQualifiersEnd(mark);
    }
  } recording{*this, forall, mark};

  GeneratorSwap swap(*this);
  GeneratorArray& generators = swap.visit(a.getQualifiers());
  if (forall) recordQualifiers(generators);
  QorKalValue body = getValue(*a.getExpression()->getNode());
  if (a.getOpCode() == QorKalOpCode::UNION || a.getOpCode() == QorKalOpCode::INTER) {
    // union and inter of a set-valued body over the qualifiers.
    const QorKalType* type = a.getTypeOrNull();
    if (!type || !type->isSet()) type = a.getExpression()->getTypeOrNull();
    body.setType(a.getExpression()->getTypeOrNull());
    QorKalSetAggregateKind kind = a.getOpCode() == QorKalOpCode::UNION ? QorKalUnionOfSets : QorKalInterOfSets;
    QorExtractableI* result = setAggregate(type, kind, generators, body);
    if (!result) throw QorKalInternal("set aggregate over", type && type->getName() ? type->getName() : "?", __FILE__, __LINE__);
    if (_withLocations && !QorKalKorvelFactory::HasLocation(result))
      QorKalKorvelFactory::addLocation(result, getLocation(*a.getNode()));
    _currentValue = QorKalValue::Pointer(result);
    _currentValue.setType(type);
    return;
  }
  if (forall) {
    recording.on = false;
    recordQualifiersEnd(mark);
  }
  if (kalexpr::IsNullObject(body)) {
    resetCurrentValue();
    swap.clearOnExit();
    return;
  }
  kalexpr::ValueList arguments{generatorsValue(generators), body};
  QorKalValue result = kalexpr::Invoke(*a.getFunction(), getFactory(), arguments);
  if (forall) {
    QorExtractableI* x = ExtractableOf(result);
    if (!x) throw QorKalAssertFailed(__FILE__, __LINE__);
    currentExtractable(x, *a.getNode());
  } else {
    // An aggregate keeps its place even without the setting: an error of one
    // of its terms, met only when the model is generated, is reported there.
    if (QorExtractableI* x = ExtractableOf(result))
      if (!QorKalKorvelFactory::HasLocation(x)) QorKalKorvelFactory::addLocation(x, getLocation(*a.getNode()));
    _currentValue = result;
  }
}

void QorKalLoader::visitAll(const QorKalAllExpression& a) {
  ScopeGuard scope(*this);
  GeneratorSwap swap(*this);
  GeneratorArray& generators = swap.visit(a.getQualifiers());
  QorKalValue range = a.hasRange() ? getValue(*a.getRange()->getNode()) : QorKalValue();
  QorKalValue item = getValue(*a.getExpression()->getNode());
  kalexpr::ValueList arguments{generatorsValue(generators), range, item};
  QorKalValue result = kalexpr::Invoke(*a.getFunction(), getFactory(), arguments);
  if (result.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  checkAbort();
  QorExtractableI* x = ExtractableOf(result);
  if (x && _withLocations && !QorKalKorvelFactory::HasLocation(x))
    QorKalKorvelFactory::addLocation(x, getLocation(*a.getNode()));
  _currentValue = result;
}

void QorKalLoader::visitForallAssign(const QorKalForallAssignExpression& f) {
  _labelPending = false;
  ScopeGuard scope(*this);
  GeneratorSwap swap(*this);
  GeneratorArray& generators = swap.visit(f.getQualifiers());
  QorKalValue body = getValue(*f.getExpression()->getNode());
  kalexpr::ValueList arguments{generatorsValue(generators), body};
  QorKalValue result = kalexpr::Invoke(*f.getFunction(), getFactory(), arguments);

  const char* name = nullptr;
  {
    LabelRead label(*this);
    getValue(*f.getLhs()->getNode());
    name = _labelName;
    QorMapIndexArray indexes = label.take();
    RecordLabelIndexes(*this, name, indexes);
  }
  QorConstraintI* constraint = asConstraint(getFactory(), body);
  if (name) {
    constraint->setNameNoNotif(name);
    QorKalKorvelFactory::addLabel(constraint, name);
  }
  _labelsUsed = true;
  QorExtractableI* x = ExtractableOf(result);
  if (!x) throw QorKalAssertFailed(__FILE__, __LINE__);
  currentExtractable(x, *f.getNode());
}

void QorKalLoader::visitLabeled(const QorKalLabeledExpression& l) {
  const QorKalKorvelFactory& factory = getFactory();
  QorKalExpression* labelled = l.getExpression();
  if (QorKalExpressionNode* labelNode = l.getLabelNode()) {
    const char* name = nullptr;
    {
      LabelRead label(*this);
      getValue(*labelNode);
      name = _labelName;
      QorMapIndexArray indexes = label.take();
      RecordLabelIndexes(*this, name, indexes);
    }
    _labelPending = true;
    QorKalValue value;
    try {
      labelled->acceptVisitor(static_cast<QorKalExpressionVisitor&>(*this));
      value = _currentValue;
    } catch (...) {
      _labelPending = false;
      throw;
    }
    _labelPending = false;
    QorConstraintI* constraint = asConstraint(factory, value);
    if (!ExtractableOf(value)) currentExtractable(constraint, *l.getNode());
    if (name) {
      constraint->setNameNoNotif(name);
      QorKalKorvelFactory::addLabel(constraint, name);
    }
    _labelsUsed = true;
    _currentValue = QorKalValue::Pointer(constraint);
    return;
  }

  GeneratorArray recorded;
  if (_recordedQualifiers) recorded = *_recordedQualifiers;
  _labelPending = true;
  QorKalValue value;
  try {
    labelled->acceptVisitor(static_cast<QorKalExpressionVisitor&>(*this));
    value = _currentValue;
  } catch (...) {
    _labelPending = false;
    throw;
  }
  _labelPending = false;
  QorConstraintI* constraint = asConstraint(factory, value);
  if (!ExtractableOf(value)) currentExtractable(constraint, *l.getNode());
  const char* label = l.getLabel();
  if (label) QorKalKorvelFactory::addLabel(constraint, label);
  _currentValue = QorKalValue::Pointer(constraint);
  _currentValue.setType(value.hasType() ? value.getType() : nullptr);

  QorKalModelDefinitionI* definition = _model ? _model->getModelDefinition() : nullptr;
  if (!label || !definition || !definition->hasElementDefinition(label)) return;
  _labelsUsed = true;
  // The label's own type: an array of constraints inside foralls.
  const QorKalType* type = l.getTypeOrNull() ? l.getTypeOrNull() : labelled->getTypeOrNull();
  if (!type) type = &QorKalType::CONSTRAINT;
  auto* initializer = new ZeroLabelInitializer(*this, *type, getLocation(*labelled->getNode()), label, &recorded);
  QorKalValue saved = _currentValue;
  resolve(label, initializer, false, 1);
  _currentValue = saved;
}

// ---- comprehensions and extensions ----

void QorKalLoader::visitSetComprehension(const QorKalSetComprehensionExpression& s) {
  // Over sets known now the set is computed at once.
  QorKalValue computed;
  if (!bodyIsTupleName(s) && computeSetComprehension(s, computed)) {
    _currentValue = computed;
    return;
  }
  ScopeGuard scope(*this);
  GeneratorSwap swap(*this);
  GeneratorArray& generators = swap.visit(s.getQualifiers());
  QorKalValue body = getValue(*s.getExpression()->getNode());
  body.setType(s.getExpression()->getType());
  const QorKalType* type = s.getType();
  QorExtractableI* result = setAggregate(type, QorKalSetOfValues, generators, body);
  if (!result) throw QorKalInternal("set comprehension over", type && type->getName() ? type->getName() : "?", __FILE__, __LINE__);
  if (_withLocations && !QorKalKorvelFactory::HasLocation(result))
    QorKalKorvelFactory::addLocation(result, getLocation(*s.getNode()));
  _currentValue = QorKalValue::Pointer(result);
  _currentValue.setType(type);
}

// The body as an expression of the set type's items, then the aggregate.
QorExtractableI* QorKalLoader::setAggregate(const QorKalType* type, int kind, const GeneratorArray& generators,
                                            const QorKalValue& body) {
  if (!type || !type->isCollection() || generators.empty()) return nullptr;
  const QorKalType* item = type->asCollection()->getItemType();
  if (!item) return nullptr;
  const QorKalKorvelFactory& factory = getFactory();
  QorExtractableI* x = nullptr;
  const QorTupleSchemaI* schema = nullptr;
  if (item->isTuple()) {
    resolve(*item->asTuple());
    schema = getSchema(*item->asTuple());
  }
  if (kind != QorKalSetOfValues) {
    if (item->isInt()) x = factory.getLiteralIntCollection(body);
    else if (item->isFloat()) x = factory.getLiteralNumCollection(body);
    else if (item->isString()) x = factory.getLiteralSymbolCollection(body);
    else if (item->isTuple()) x = factory.getLiteralTupleSet(body);
  } else {
    if (item->isInt()) x = factory.getLiteralInt(body);
    else if (item->isFloat()) x = factory.getLiteralNum(body);
    else if (item->isString()) x = factory.getLiteralSymbol(body);
    else if (item->isTuple()) x = factory.getLiteralTuple(body);
  }
  if (!x) return nullptr;
  return QorKalMakeSetAggregate(factory, *type, static_cast<QorKalSetAggregateKind>(kind),
                                static_cast<long>(generators.size()), generators.data(), x, schema);
}

void QorKalLoader::visitSetExtension(const QorKalSetExtensionExpression& e) {
  QorMapIndexArray items(getEnv(), 0);
  struct Ender {
    QorMapIndexArray& items;
    ~Ender() { items.end(); }
  } ender{items};
  std::vector<QorKalValue> values;
  bool open = false;
  if (e.hasExpressions()) {
    QorKalCompositeNode* list = e.getExpressions();
    for (long i = 0; i < list->getSize(); ++i) {
      QorKalNode* node = list->getNodeInternal(i);
      if (!node) continue;
      QorKalValue item = getValue(*node);
      QorExtractableI* x = ExtractableOf(item);
      if (x && !x->isGround()) open = true;
      values.push_back(item);
      items.add(QorKalMapHelper::ToMapIndex(item, getEnv()));
    }
  }
  const QorKalType* type = e.getType();
  if (!type->isSet()) throw QorKalAssertFailed(__FILE__, __LINE__);
  // Items known per instantiation only: the set is an expression over them.
  if (open) {
    const QorKalType* item = type->asCollection() ? type->asCollection()->getItemType() : nullptr;
    const QorTupleSchemaI* schema = nullptr;
    if (item && item->isTuple()) {
      resolve(*item->asTuple());
      schema = getSchema(*item->asTuple());
    }
    if (QorExtractableI* x = QorKalMakeSetByExtension(getFactory(), *type, values, schema)) {
      _currentValue = QorKalValue::Pointer(x);
      _currentValue.setType(type);
      return;
    }
  }
  QorKalValue value;
  newSet(*type->asSet(), items, value);
  _currentValue = value;
}

void QorKalLoader::visitArrayComprehension(const QorKalArrayComprehensionExpression& c) {
  QorAbstractMapI* array = _fillArray;
  if (!array) {
    QorKalExceptionImpl error(QorKalMessages::LOADER_NOTYET_EXTENSION);
    error.setLocation(&getLocation(*c.getNode()));
    throw error;
  }
  ScopeGuard scope(*this);
  QorRttiEnvObjectI* access = _fillAccess;
  bool outermost = _labelIndexArray == nullptr;
  QorMapIndexArray* outerIndexes = _labelIndexArray;
  QorMapIndexArray levelIndexes;
  std::unique_ptr<GeneratorSwap> swap;
  if (outermost) {
    levelIndexes = QorMapIndexArray(getEnv(), 0);
    _labelIndexArray = &levelIndexes;
    swap = std::make_unique<GeneratorSwap>(*this);
    swap->visit(nullptr);
    // The generators of all levels accumulate in the outermost array.
    _currentGenerators = swap->own();
  }
  struct Leave {
    QorKalLoader& loader;
    bool outermost;
    QorMapIndexArray* outer;
    QorMapIndexArray& level;
    QorAbstractMapI* array;
    QorRttiEnvObjectI* access;
    ~Leave() {
      if (outermost) {
        loader.setCurrentLabelIndexArray(outer);
        level.end();
      }
      loader.setArrayBeingFilled(array, access);
    }
  } leave{*this, outermost, outerIndexes, levelIndexes, array, access};

  if (c.hasQualifiers()) c.getQualifiers()->acceptVisitor(static_cast<QorKalAstVisitor&>(*this));
  GeneratorArray* generators = _currentGenerators;

  QorKalValue index = getValue(*c.getIndex()->getNode());
  index.setType(c.getIndex()->getTypeOrNull());
  _labelIndexArray->add(QorKalMapHelper::ToMapIndex(index, getEnv()));

  if (_labelIndexArray->getSize() == array->getNbDim()) {
    QorMapIndexArray indexes = *_labelIndexArray;
    QorMapIndexArray inner(getEnv(), 0);
    _labelIndexArray = &inner;
    QorKalValue item;
    try {
      item = getValue(*c.getItem()->getNode());
    } catch (...) {
      _labelIndexArray = outermost ? &levelIndexes : outerIndexes;
      inner.end();
      throw;
    }
    _labelIndexArray = outermost ? &levelIndexes : outerIndexes;
    inner.end();
    const QorKalType* itemType = c.getItem()->getTypeOrNull();
    item.setType(itemType);
    // An item of an array of decision expressions is a decision expression
    // over the item's expression.
    if (getEffectivePhase() != POST_PROCESSING && itemType && itemType->isDecisionExpression()) {
      const QorKalKorvelFactory& factory = getFactory();
      QorExtractableI* d = itemType->isInt() ? static_cast<QorExtractableI*>(factory.decisionIntExpr(factory.getLiteralInt(item), nullptr))
                                             : factory.decisionNumExpr(factory.getLiteralNum(item), nullptr);
      item = QorKalValue::Pointer(d);
      item.setType(itemType);
    }
    QorGeneratorArray list(new (getEnv()) QorArrayI(getEnv(), 0, sizeof(QorGeneratorI*)));
    if (generators)
      for (QorGeneratorI* g : *generators) list.add(g);
    struct ListEnder {
      QorGeneratorArray& list;
      ~ListEnder() { list.end(); }
    } listEnder{list};
    QorKalMapHelper::InitMapComprehension(*this, getLocation(*c.getItem()->getNode()), array, list, indexes,
                                          QorKalMapHelper::ToMapIndex(item, getEnv()));
  } else {
    getValue(*c.getItem()->getNode());
  }
  _currentValue = QorKalValue::Pointer(array);
}
