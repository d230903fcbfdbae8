#include "language/builder/array_initializers.h"

#include <sstream>

#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/builder/loader_expr_support.h"
#include "language/builder/tuple_arrays.h"
#include "language/elements/element.h"
#include "language/elements/element_table.h"
#include "src/data/serializer.h"
#include "language/elements/solution_values.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_map.h"
#include "language/types/type.h"
#include "modelling/env/env.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_var.h"

namespace {

std::string TypeNameOf(const QorKalType* type) {
  if (!type) return "?";
  if (type->getName()) return type->getName();
  return type->getId() ? type->getId() : "?";
}

QorDiscreteDataCollectionI* AsCollection(const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) return nullptr;
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (!object || !object->isType(QorDiscreteDataCollectionI::GetTypeInfo())) return nullptr;
  return static_cast<QorDiscreteDataCollectionI*>(object);
}

// Activates the model's solution getter for a post-processing computation.
struct PostProcessingGetter {
  QorKalSolutionGetterI* getter = nullptr;
  PostProcessingGetter(QorKalLoader& loader, bool on) {
    if (!on || !loader.getModel()) return;
    getter = loader.getModel()->getCurrentSolutionGetter();
    if (getter) getter->activate();
  }
  ~PostProcessingGetter() {
    if (getter) getter->desactivate();
  }
};

}  // namespace

// ---- dimensions

DimensionsValueVisitor::DimensionsValueVisitor(QorKalLoader& loader, const QorKalNode* dimensions)
    : _loader(loader), _dimensions(dimensions) {}

DimensionsValueVisitor::~DimensionsValueVisitor() {
  // The visitor owns the arrays, not what they hold.
  _indexSets.end();
  _indexValues.end();
}

QorDiscreteDataCollectionArray DimensionsValueVisitor::getIndexer() {
  if (!_made) {
    QorEnvI* env = _loader.getFactory().getDataEnv();
    _indexSets = QorDiscreteDataCollectionArray(QorEnv(env), 0);
    _indexValues = QorMapIndexArray(env, 0);
    _made = true;
  }
  if (!_dimensions) return _indexSets;
  auto* list = dynamic_cast<const QorKalCompositeNode*>(_dimensions);
  if (!list) throw QorKalAssertFailed(__FILE__, __LINE__);
  for (long i = 0; i < list->getSize(); ++i) {
    auto* dimension = dynamic_cast<const QorKalDimensionNode*>(list->getNodeInternal(i));
    if (dimension) visitDimension(*dimension);
  }
  return _indexSets;
}

void DimensionsValueVisitor::visitDimension(const QorKalDimensionNode& dimension) {
  const QorKalKorvelFactory& factory = _loader.getFactory();
  QorGeneratorI* generator = nullptr;
  QorDiscreteDataCollectionI* indexSet = nullptr;
  QorKalObject indexValue;
  if (dimension.isQualifier()) {
    auto* qualifier = dynamic_cast<const QorKalQualifierNode*>(dimension.getNode(0));
    if (!qualifier || qualifier->getSize() < 2) throw QorKalAssertFailed(__FILE__, __LINE__);
    QorKalValue evaluated = _loader.getValue(*qualifier->getNode(1));
    indexSet = AsCollection(factory.snapshotValue(evaluated));
    if (!indexSet) throw QorKalAssertFailed(__FILE__, __LINE__);
    // The loader's own qualifier visit declares the index and makes the generator.
    QorKalLoader::GeneratorArray made;
    QorKalLoader::GeneratorArray* saved = _loader.getCurrentGenerators();
    _loader.setCurrentGenerators(&made);
    try {
      qualifier->acceptVisitor(_loader);
    } catch (...) {
      _loader.setCurrentGenerators(saved);
      throw;
    }
    _loader.setCurrentGenerators(saved);
    if (made.size() != 1) throw QorKalAssertFailed(__FILE__, __LINE__);
    generator = made[0];
    _named = true;
    auto* key = static_cast<QorExtractableI*>(generator->getIndexKey());
    if (key) indexValue = QorKalObject(QorExtractable(key));
  } else {
    const QorKalNode* setNode = dimension.getNode(0);
    QorKalValue evaluated = _loader.getValue(*setNode);
    indexSet = AsCollection(factory.snapshotValue(evaluated));
    if (!indexSet) {
      QorKalExceptionImpl error(QorKalMessages::CHECKER_INDEXER_TYPE, TypeNameOf(evaluated.hasType() ? evaluated.getType() : nullptr));
      error.setLocation(&_loader.getLocation(dimension));
      throw error;
    }
    const QorKalType* setType = evaluated.hasType() ? evaluated.getType() : nullptr;
    if (!setType) throw QorKalAssertFailed(__FILE__, __LINE__);
    const QorKalType* indexType = QorKalArrayType::GetIndexType(*setType);
    QorExtractableI* index = newIndex(factory, *indexType);
    generator = getGenerator(factory, indexSet, index, nullptr);
    indexValue = QorKalObject(QorExtractable(index));
  }
  _indexSets.add(QorDiscreteDataCollection(indexSet));
  if (_loader.isWithLocations() && generator && !QorKalKorvelFactory::HasLocation(generator))
    QorKalKorvelFactory::addLocation(generator, _loader.getLocation(dimension));
  _generators.push_back(generator);
  _indexValues.add(indexValue);
}

// ---- common part

QorKalArrayItemInitializer::QorKalArrayItemInitializer(QorKalLoader& loader, const QorKalType& type,
                                                       const QorKalLocationI& location, const char* name,
                                                       const QorKalNode* dimensions,
                                                       const QorKalLoader::NameSet& available)
    : Initializer(loader.getEnv(), type, location),
      _loader(loader),
      _name(name),
      _dimensions(dimensions),
      _postProcessing(loader.getEffectivePhase() == QorKalLoader::POST_PROCESSING),
      _available(available) {}

QorKalArrayItemInitializer::~QorKalArrayItemInitializer() { QorKalArrayItemInitializer::doReset(); }

long QorKalArrayItemInitializer::getThreshold() const { return _loader.getSettings().getBigMapThreshold(); }

long QorKalArrayItemInitializer::isConsistentDump() const { return _loader.getSettings().isDumpConsistent() ? 1 : 0; }

const QorKalType& QorKalArrayItemInitializer::itemType() const {
  const QorKalArrayType* array = getType()->asArray();
  if (!array || !array->getTargetItemType()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *array->getTargetItemType();
}

QorDiscreteDataCollectionArray QorKalArrayItemInitializer::open() {
  _loader.pushScope(1, _postProcessing ? 1 : 0, _available);
  _scopePushed = true;
  delete _visitor;
  _visitor = new DimensionsValueVisitor(_loader, _dimensions);
  return _visitor->getIndexer();
}

void QorKalArrayItemInitializer::makeComprehensionIterator() {
  QorAbstractMapI* array = getAbstractMap();
  if (!_visitor || !_visitor->hasNamedIndex() || !array || array->getTotalSize() == 0) return;
  const QorKalLoader::GeneratorArray& generators = _visitor->getGenerators();
  QorEnvI* env = _loader.getFactory().getModelEnv();
  _comprehension = QorComprehensionI::Make(env, (long)generators.size(), generators.data());
  _loader.getFactory().recordExtractable(_comprehension);
  auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(static_cast<QorAlgorithmI*>(_loader.getFactory().getEvaluator()));
  if (!evaluator) throw QorKalInternal("no model evaluator for array items", __FILE__, __LINE__);
  _comprehensionIterator = new QorAdvModelEvaluator::Iterator(evaluator, _comprehension);
}

void QorKalArrayItemInitializer::advance() {
  if (_comprehensionIterator && _comprehensionIterator->ok()) ++*_comprehensionIterator;
}

void QorKalArrayItemInitializer::doReset() {
  if (_scopePushed) {
    _scopePushed = false;
    _loader.popScope();
  }
  if (_comprehensionIterator) {
    if (_comprehensionIterator->isValid()) _comprehensionIterator->end();
    delete _comprehensionIterator;
    _comprehensionIterator = nullptr;
  }
  _comprehension = nullptr;
  delete _visitor;
  _visitor = nullptr;
  delete _iterator;
  _iterator = nullptr;
}

// ---- generated arrays

class GenerateArrayInitializer::MyInitAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  MyInitAction(GenerateArrayInitializer& init, QorKalValue& value, const QorKalLocationI& location)
      : TryCatchAction(init.getEnv()), _init(init), _value(value), _location(&location) {}
  void doTry() override { _init.runItems(_value); }
  void doFinally(QorKalErrorHandlerI& handler) override {
    if (!isCaught()) return;
    std::string name = "?";
    if (_init.getIterator()) name = _init.getName(_init.getElementName() ? _init.getElementName() : "");
    std::ostringstream text;
    QorKalMapHelper::PrintDenormalizedName(text, name.c_str());
    handler.error(QorKalMessageImpl(QorKalMessages::LOADER_ARRAY_ITEM_INIT_FAIL, text.str()), *_location);
  }
  const QorKalLocationI& getLocation() const override { return *_location; }

 private:
  GenerateArrayInitializer& _init;
  QorKalValue& _value;
  const QorKalLocationI* _location;
};

GenerateArrayInitializer::GenerateArrayInitializer(QorKalLoader& loader, const QorKalType& type,
                                                   const QorKalLocationI& location, const char* name,
                                                   const QorKalNode* dimensions, const QorKalNode& item,
                                                   const QorKalNode* references,
                                                   const QorKalLoader::NameSet& available)
    : QorKalArrayItemInitializer(loader, type, location, name, dimensions, available),
      _item(&item),
      _references(references) {}

void GenerateArrayInitializer::doInitialize(QorKalValue& value) {
  PostProcessingGetter getter(_loader, _postProcessing);
  QorDiscreteDataCollectionArray indexSets = open();
  const QorKalArrayType* arrayType = getType()->asArray();
  if (!arrayType) throw QorKalAssertFailed(__FILE__, __LINE__);
  _loader.newArray(*arrayType, _name, indexSets, value);
  if (_references) {
    _loader.setReferences(value, *_references);
    _references = nullptr;
  }
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getTag() == QorKalValue::POINTER ? value.getPointer() : nullptr);
  if (object && object->isType(QorTupleMapI::GetTypeInfo())) {
    _abstractArray = static_cast<QorTupleMapI*>(object);
  } else {
    if (!object || !object->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    _array = static_cast<QorMapI*>(object);
  }
  QorAbstractMapI* array = getAbstractMap();
  if (array->getTotalSize() == 0) {
    QorKalMapHelper::Initializer::doInitialize(value);
    return;
  }
  _itemValue = _loader.getValue(*_item);
  makeComprehensionIterator();
  _fast = nullptr;
  const QorKalLocationI& location = _loader.getLocation(*_item);
  QorKalValue result = QorKalValue::Pointer(array);
  _loader.getErrorHandler().tryCatch(new (getEnv()) MyInitAction(*this, result, location));
  value = QorKalValue::Pointer(array);
  QorKalInitializer::doInitialize(value);
  ReleaseAllResources(_loader.getFactory(), _itemValue);
  ReleaseExpr(_loader.getFactory(), _itemValue);
}

void GenerateArrayInitializer::doReset() {
  QorKalArrayItemInitializer::doReset();
  _itemValue = QorKalValue();
  _array = nullptr;
  _abstractArray = nullptr;
}

// An item of an array of tuples: the item tuple made ground for the current
// indexes, stored into the item's line.
void GenerateArrayInitializer::initItem(QorAbstractMapI* array, const QorIntFixedArray& positions) {
  _loader.checkAbort();
  auto* tuples = dynamic_cast<QorTupleMapI*>(array);
  if (!tuples) throw QorKalAssertFailed(__FILE__, __LINE__);
  std::vector<long> at((size_t)positions.getSize());
  for (long d = 0; d < positions.getSize(); ++d) at[(size_t)d] = positions[d];
  long row = QorKalTupleMapRow(tuples, at.data(), (long)at.size());
  auto* object = static_cast<QorRttiEnvObjectI*>(_itemValue.getTag() == QorKalValue::POINTER ? _itemValue.getPointer()
                                                                                              : nullptr);
  if (auto* pattern = dynamic_cast<QorTuplePatternI*>(object)) {
    auto* evaluator =
        dynamic_cast<QorAdvModelEvaluatorI*>(static_cast<QorAlgorithmI*>(_loader.getFactory().getEvaluator()));
    if (!evaluator) throw QorKalInternal("no model evaluator for array items", __FILE__, __LINE__);
    QorTuplePatternI* ground = QorAdvModelEvaluator(evaluator).evaluateAsConstPattern(QorTuplePattern(pattern)).getImpl();
    try {
      QorKalSetTupleMapItem(tuples, row, QorKalValue::Pointer(ground));
    } catch (...) {
      if (ground == pattern) ground->decrExprUsed(); else ground->end();
      throw;
    }
    if (ground == pattern) ground->decrExprUsed(); else ground->end();
  } else if (object && object->isType(QorTupleExprI::GetTypeInfo())) {
    // Another tuple expression (a conditional, a move in a set): its tuple now.
    auto* evaluator =
        dynamic_cast<QorAdvModelEvaluatorI*>(static_cast<QorAlgorithmI*>(_loader.getFactory().getEvaluator()));
    if (!evaluator) throw QorKalInternal("no model evaluator for array items", __FILE__, __LINE__);
    QorTuple tuple =
        QorAdvModelEvaluator(evaluator).evaluate(QorTupleExprArg(static_cast<QorTupleExprI*>(object)), nullptr);
    try {
      QorKalSetTupleMapItem(tuples, row, QorKalValue::Pointer(tuple.getImpl()));
    } catch (...) {
      tuple.end();
      throw;
    }
    tuple.end();
  } else {
    QorKalSetTupleMapItem(tuples, row, _itemValue);
  }
  advance();
}

void GenerateArrayInitializer::initItem(QorMapI* itemArray, long position) {
  _loader.checkAbort();
  const QorKalType& item = itemType();
  const QorKalKorvelFactory& factory = _loader.getFactory();
  QorKalValue value;
  if (item.isDecisionExpression()) throw QorKalInternal("dexpr generic array", __FILE__, __LINE__);
  if (item.isDecisionVariable()) {
    value = SnapshotDVar(factory, _itemValue);
  } else if (_fast) {
    value = _fast(factory, _itemValue, nullptr);
    value = SnapshotDeepCopyIfNeeded(factory, _itemValue, value);
  } else {
    value = factory.snapshotValue(_itemValue, nullptr, &_fast);
    value = SnapshotDeepCopyIfNeeded(factory, _itemValue, value);
  }
  advance();
  setSlotValue(item, itemArray, position, value);
}

// ---- decision variables

DecisionVariableArrayInitializer::DecisionVariableArrayInitializer(
    QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location, const char* name,
    const QorKalNode* dimensions, const QorKalNode* domain, const QorKalNode* intervalProps, const QorKalNode* types,
    const QorKalLoader::NameSet& available)
    : QorKalArrayItemInitializer(loader, type, location, name, dimensions, available),
      _domain(domain),
      _intervalProps(intervalProps),
      _types(types) {}

void DecisionVariableArrayInitializer::doInitialize(QorKalValue& value) {
  QorDiscreteDataCollectionArray indexSets = open();
  QorExtractableMap map = _loader.getFactory().varMap(_name, indexSets);
  _array = map.getImpl();
  if (!_array) throw QorKalAssertFailed(__FILE__, __LINE__);
  value = QorKalValue::Pointer(_array);
  const QorKalType& item = itemType();
  const QorKalDecisionVarType* dvar = item.asDecisionVar();
  if (!dvar) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (item.isInterval() || item.isSequence())
    throw QorKalInternal("arrays of interval or sequence variables unsupported", __FILE__, __LINE__);
  if (_array->getTotalSize() == 0) {
    QorKalMapHelper::Initializer::doInitialize(value);
    return;
  }
  bool withNames = _loader.getSettings().isWithNames();
  if (!_visitor->hasNamedIndex()) {
    // The domain cannot mention an index: one shared domain for every item, in one pass.
    _domainValue = _domain ? _loader.getValue(*_domain) : QorKalValue::Pointer(nullptr);
    if (_types) _typesValue = _loader.getValue(*_types);
    QorVarDomainI* shared = QorKalVarDomain(_loader, *dvar, _domainValue);
    QorEnvI* env = _loader.getFactory().getModelEnv();
    QorKalMapHelper::Iterator it(_array, getThreshold(), isConsistentDump(), -1, -1);
    for (; it.ok(); it.next()) {
      const char* itemName = withNames ? it.indexToString(_name ? _name : "") : nullptr;
      QorNumVarI* var = shared ? new (env) QorNumVarI(env, shared, itemName) : new (env) QorNumVarI(env, itemName);
      _loader.getFactory().recordDVar(var);
      setSlotValue(item, it.getItemMap(), it.getAbsoluteItemIndex(), QorKalValue::Pointer(var));
    }
    QorKalInitializer::doInitialize(value);
    return;
  }
  makeComprehensionIterator();
  QorKalMapHelper::Initializer::doInitialize(value);
}

void DecisionVariableArrayInitializer::initItem(QorMapI* itemArray, long position) {
  _loader.checkAbort();
  const QorKalType& item = itemType();
  const QorKalDecisionVarType* dvar = item.asDecisionVar();
  if (!dvar) throw QorKalAssertFailed(__FILE__, __LINE__);
  const char* itemName = _loader.getSettings().isWithNames() ? getName(_name ? _name : "") : nullptr;
  QorKalValue domain = _domain ? _loader.getValue(*_domain) : QorKalValue::Pointer(nullptr);
  QorKalValue types = _types ? _loader.getValue(*_types) : QorKalValue::Pointer(nullptr);
  QorExtractableI* var = getVar(_loader, itemName, *dvar, domain, types);
  advance();
  setSlotValue(item, itemArray, position, QorKalValue::Pointer(var));
}

void DecisionVariableArrayInitializer::doReset() {
  QorKalArrayItemInitializer::doReset();
  _domainValue = QorKalValue();
  _typesValue = QorKalValue();
  _array = nullptr;
}

// ---- functions

FunctionArrayInitializer::FunctionArrayInitializer(QorKalLoader& loader, const QorKalType& type,
                                                   const QorKalLocationI& location, int kind, const char* name,
                                                   const QorKalNode* dimensions, const QorKalNode* transition,
                                                   const QorKalLoader::NameSet& available)
    : QorKalArrayItemInitializer(loader, type, location, name, dimensions, available),
      _kind(kind),
      _transition(transition) {}

void FunctionArrayInitializer::doInitialize(QorKalValue&) {
  static const char* const kinds[] = {"piecewise", "stepwise", "cumul", "state"};
  throw QorKalInternal("arrays of functions unsupported", kinds[_kind >= 0 && _kind < 4 ? _kind : 0], __FILE__,
                       __LINE__);
}

void FunctionArrayInitializer::initItem(QorMapI*, long) { throw QorKalAssertFailed(__FILE__, __LINE__); }

// ---- installation

namespace {

QorKalInitializer* MakeGenerate(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                                const char* name, const QorKalNode* dimensions, const QorKalNode& item,
                                const QorKalNode* references, const QorKalLoader::NameSet& available) {
  return new GenerateArrayInitializer(loader, type, location, name, dimensions, item, references, available);
}

QorKalInitializer* MakeDecisionVariables(QorKalLoader& loader, const QorKalType& type,
                                         const QorKalLocationI& location, const char* name,
                                         const QorKalNode* dimensions, const QorKalNode* domain,
                                         const QorKalNode* intervalProps, const QorKalNode* types,
                                         const QorKalLoader::NameSet& available) {
  return new DecisionVariableArrayInitializer(loader, type, location, name, dimensions, domain, intervalProps, types,
                                              available);
}

QorKalInitializer* MakeFunctions(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                                 int kind, const char* name, const QorKalNode* dimensions,
                                 const QorKalNode* transition, const QorKalLoader::NameSet& available) {
  return new FunctionArrayInitializer(loader, type, location, kind, name, dimensions, transition, available);
}

bool GetterAvailable(QorKalSolutionGetterI* getter) { return getter->isSolutionAvailable(); }
void GetterActivate(QorKalSolutionGetterI* getter) { getter->activate(); }
void GetterDesactivate(QorKalSolutionGetterI* getter) { getter->desactivate(); }
int64_t GetterEvalInt(QorKalSolutionGetterI* getter, QorNumExprI* expr) { return getter->evalIntExpr(expr); }
double GetterEvalNum(QorKalSolutionGetterI* getter, QorNumExprI* expr) { return getter->evalNumExpr(expr); }
bool GetterConverts(QorKalSolutionGetterI* getter) {
  return getter->getBridge() ? getter->getBridge()->isConvertAllIntVars() : false;
}

void PrintThroughSerializer(const QorKalElementI& element, QorKalDataSerializerI& serializer) {
  serializer.printElementValue(element);
}

// An index outside an array's index set, reported with the array's name.
bool ConvertOutOfBound(QorKalErrorHandlerI& handler, const QorException& exception, const QorKalLocationI& location,
                       long asWarning) {
  auto* e = dynamic_cast<const QorMapOutOfBoundException*>(&exception);
  if (!e) return false;
  const QorAbstractMapI* map = e->getMap();
  const char* name = map && map->getName() ? map->getName() : "Unnamed";
  std::ostringstream index;
  index.imbue(std::locale::classic());
  try {
    QorKalMapHelper::PrintIndex(index, e->getIndex(), 0);
  } catch (const QorException&) {
    index << "?";
  }
  QorKalMessageImpl message(QorKalMessages::LOADER_MAP_OUT_OF_BOUND, name, index.str());
  // Met while generating, the index has no place of its own: the statement's.
  const QorKalLocationI& where = location.isUnknown() && QorKalKorvelFactory::HasLocation(e->getContext())
                                     ? QorKalKorvelFactory::GetLocation(e->getContext())
                                     : location;
  if (asWarning) {
    handler.warning(message, where);
  } else {
    handler.error(message, where);
  }
  return true;
}

}  // namespace

void QorKalInstallArrayServices() {
  QorKalErrorHandlerI::RegisterConverter(&ConvertOutOfBound);
  QorKalRegisterInvalidExpressionConverter();
  QorKalErrorHandlerI::_extractableLocator = &QorKalKorvelFactory::GetLocation;
  QorKalElementI::SetDefaultPrinter(&PrintThroughSerializer);
  QorKalArrayInitializerMakers::Generate = &MakeGenerate;
  QorKalArrayInitializerMakers::DecisionVariables = &MakeDecisionVariables;
  QorKalArrayInitializerMakers::Functions = &MakeFunctions;
  QorKalSolutionHooks::IsSolutionAvailable = &GetterAvailable;
  QorKalSolutionHooks::Activate = &GetterActivate;
  QorKalSolutionHooks::Desactivate = &GetterDesactivate;
  QorKalSolutionHooks::EvalIntExpr = &GetterEvalInt;
  QorKalSolutionHooks::EvalNumExpr = &GetterEvalNum;
  QorKalSolutionHooks::IsConvertAllIntVars = &GetterConverts;
}
