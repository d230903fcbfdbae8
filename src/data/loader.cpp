#include "src/data/loader.h"

#include "src/data/custom_handler.h"

#include <sstream>
#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/map_helper.h"
#include "language/elements/tuple_support.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/printer/forms_tuples.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tupleset.h"
#include "language/types/type.h"
#include "language/util/kal_utils.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/handles.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/data_parser.h"
#include "src/data/data_source.h"

using Keys = QorKalMessages;

namespace {

QorKalMessageImpl WithNumber(Keys::Key const& key, long value) {
  QorKalMessageImpl message(key);
  message.addParameter(value);
  return message;
}

QorKalMessageImpl WithNumber(Keys::Key const& key, double value) {
  QorKalMessageImpl message(key);
  message.addParameter(value);
  return message;
}

}  // namespace

// ---- loading errors

QorKalDataDefaultLoader::InvalidIndex::InvalidIndex(long index)
    : Error(WithNumber(Keys::DATA_PARSER_INVALID_INDEX, index)) {}
QorKalDataDefaultLoader::InvalidIndex::InvalidIndex(double index)
    : Error(WithNumber(Keys::DATA_PARSER_INVALID_INDEX, index)) {}
QorKalDataDefaultLoader::InvalidIndex::InvalidIndex(std::string const& index)
    : Error(QorKalMessageImpl(Keys::DATA_PARSER_INVALID_INDEX, index)) {}
QorKalDataDefaultLoader::InvalidIndex::InvalidIndex(char const* index)
    : Error(QorKalMessageImpl(Keys::DATA_PARSER_INVALID_INDEX, index ? index : "")) {}
QorKalDataDefaultLoader::ArraySize::ArraySize(long expected)
    : Error(WithNumber(Keys::DATA_PARSER_ARRAY_SIZE, expected)) {}
QorKalDataDefaultLoader::TupleNotOpen::TupleNotOpen(long count, long isKey)
    : Error(WithNumber(isKey ? Keys::DATA_PARSER_KEY_TUPLE_NOT_OPEN : Keys::DATA_PARSER_TUPLE_NOT_OPEN, count)) {}
QorKalDataDefaultLoader::TupleNotClosed::TupleNotClosed(long count, long isKey)
    : Error(WithNumber(isKey ? Keys::DATA_PARSER_KEY_TUPLE_NOT_CLOSED : Keys::DATA_PARSER_TUPLE_NOT_CLOSED,
                       count)) {}

// ---- the default loader: every callback refused

void QorKalDataDefaultLoader::refuse(Keys::Key const& key) const {
  throw Error(QorKalMessageImpl(key, getExpectedInfo()));
}

void QorKalDataDefaultLoader::refuse(Keys::Key const& key, std::string const& value) const {
  throw Error(QorKalMessageImpl(key, getExpectedInfo(), value));
}

void QorKalDataDefaultLoader::refuse(Keys::Key const& key, long value) const {
  QorKalMessageImpl message(key, getExpectedInfo());
  message.addParameter(value);
  throw Error(message);
}

void QorKalDataDefaultLoader::refuse(Keys::Key const& key, double value) const {
  QorKalMessageImpl message(key, getExpectedInfo());
  message.addParameter(value);
  throw Error(message);
}

void QorKalDataDefaultLoader::internal(char const* operation, int line) {
  throw QorKalInternal(operation, __FILE__, line);
}

void QorKalDataDefaultLoader::startElement(char const* name, long) {
  refuse(Keys::DATA_LOADER_ELEMENT_UNEXPECTED, std::string(name ? name : ""));
}
void QorKalDataDefaultLoader::endElement() { refuse(Keys::DATA_LOADER_ELEMENT_UNEXPECTED, std::string(";")); }
void QorKalDataDefaultLoader::setElement(QorKalElementI& element) {
  refuse(Keys::DATA_LOADER_ELEMENT_UNEXPECTED, std::string(element.getName() ? element.getName() : ""));
}
void QorKalDataDefaultLoader::invoke(char const* name, char const*) {
  if (!name) throw Error(QorKalMessageImpl(Keys::DATA_LOADER_INVOKE_UNEXPECTED));
}
void QorKalDataDefaultLoader::startArray() { refuse(Keys::DATA_LOADER_ARRAY_UNEXPECTED); }
void QorKalDataDefaultLoader::endArray() { refuse(Keys::DATA_LOADER_ARRAY_UNEXPECTED); }
void QorKalDataDefaultLoader::startIndexedArray() { refuse(Keys::DATA_LOADER_ARRAY_UNEXPECTED); }
void QorKalDataDefaultLoader::endIndexedArray() { refuse(Keys::DATA_LOADER_ARRAY_UNEXPECTED); }
void QorKalDataDefaultLoader::startTuple() { refuse(Keys::DATA_LOADER_TUPLE_UNEXPECTED); }
void QorKalDataDefaultLoader::endTuple() { refuse(Keys::DATA_LOADER_TUPLE_UNEXPECTED); }
void QorKalDataDefaultLoader::startNamedTuple() { refuse(Keys::DATA_LOADER_TUPLE_UNEXPECTED); }
void QorKalDataDefaultLoader::endNamedTuple() { refuse(Keys::DATA_LOADER_TUPLE_UNEXPECTED); }
void QorKalDataDefaultLoader::startSet() { refuse(Keys::DATA_LOADER_SET_UNEXPECTED); }
void QorKalDataDefaultLoader::endSet() { refuse(Keys::DATA_LOADER_SET_UNEXPECTED); }
void QorKalDataDefaultLoader::setItemIntIndex(long index) { refuse(Keys::DATA_LOADER_INDEX_UNEXPECTED, index); }
void QorKalDataDefaultLoader::setItemNumIndex(double index) { refuse(Keys::DATA_LOADER_INDEX_UNEXPECTED, index); }
void QorKalDataDefaultLoader::setItemStringIndex(char const* index) {
  refuse(Keys::DATA_LOADER_INDEX_UNEXPECTED, std::string(index ? index : ""));
}
void QorKalDataDefaultLoader::setItemName(char const* name) {
  refuse(Keys::DATA_LOADER_NAME_UNEXPECTED, std::string(name ? name : ""));
}
void QorKalDataDefaultLoader::startItemTupleIndex() { refuse(Keys::DATA_LOADER_INDEX_UNEXPECTED, std::string("<*>")); }
void QorKalDataDefaultLoader::endItemTupleIndex() { refuse(Keys::DATA_LOADER_INDEX_UNEXPECTED, std::string("<*>")); }
void QorKalDataDefaultLoader::addIntItem(long value) { refuse(Keys::DATA_LOADER_ITEM_UNEXPECTED, value); }
void QorKalDataDefaultLoader::addNumItem(double value) { refuse(Keys::DATA_LOADER_ITEM_UNEXPECTED, value); }
void QorKalDataDefaultLoader::addStringItem(char const* value) {
  refuse(Keys::DATA_LOADER_ITEM_UNEXPECTED, std::string(value ? value : ""));
}
QorKalElementI* QorKalDataDefaultLoader::getElement(char const*) const {
  internal("QorKalDataDefaultLoader::getElement", __LINE__);
}
void QorKalDataDefaultLoader::executePrepare(char const*) {
  internal("QorKalDataDefaultLoader::executePrepare", __LINE__);
}
void QorKalDataDefaultLoader::executePrepare(QorKalScriptThunkI&) {
  internal("QorKalDataDefaultLoader::executePrepare", __LINE__);
}
void QorKalDataDefaultLoader::sheetConnection(char const*, char const*) {
  internal("QorKalDataDefaultLoader::sheetConnection", __LINE__);
}
void QorKalDataDefaultLoader::sheetReadElement(char const*, char const*, char const*) {
  internal("QorKalDataDefaultLoader::sheetReadElement", __LINE__);
}
void QorKalDataDefaultLoader::sheetWriteElement(char const*, char const*, char const*) {
  internal("QorKalDataDefaultLoader::sheetWriteElement", __LINE__);
}
long QorKalDataDefaultLoader::handlesCustom(char const*) {
  internal("QorKalDataDefaultLoader::handlesCustom", __LINE__);
}
void QorKalDataDefaultLoader::customConnection(char const*, char const*, char const*, char const*) {
  internal("QorKalDataDefaultLoader::customConnection", __LINE__);
}
void QorKalDataDefaultLoader::customReadElement(char const*, char const*, char const*, char const*) {
  internal("QorKalDataDefaultLoader::customRead", __LINE__);
}
void QorKalDataDefaultLoader::customPublishElement(char const*, char const*, char const*, char const*) {
  internal("QorKalDataDefaultLoader::customPublish", __LINE__);
}

// ---- the element loader

QorKalDataElementLoader::QorKalDataElementLoader(QorKalElementTable& table, QorKalSettingsI const& settings)
    : QorKalDataDefaultLoader(table.getEnv()), _table(table), _settings(settings) {
  QorKalRegisterTupleExceptionConverters();
  QorKalRegisterTupleSetErrorConverter();
}

QorKalDataElementLoader::~QorKalDataElementLoader() {
  try {
    closeCustomConnections();
  } catch (...) {
    // closing is best effort while a failed load unwinds
  }
  while (!_stack.empty()) {
    delete _stack.back();
    _stack.pop_back();
  }
}

void QorKalDataElementLoader::setCurrentDataSource(QorKalDataSourceI const& source) {
  _source = &source;
  while (!_stack.empty()) {
    delete _stack.back();
    _stack.pop_back();
  }
  _topLoader = nullptr;
  _justStarted = false;
}

bool QorKalDataElementLoader::isOverrideSource() const { return _source && _source->isOverride(); }

QorKalValue& QorKalDataElementLoader::getValue(char const* name, long override) {
  if (override || isOverrideSource()) return _table.getOverrideValue(name);
  return _table.getExternalValue(name);
}

void QorKalDataElementLoader::resolveElement(char const* name, QorKalValue const& value) {
  if (isOverrideSource()) {
    _table.resolveOverride(name, value);
  } else {
    _table.resolveExternal(name, value);
  }
}

void QorKalDataElementLoader::resolveElement(QorKalElementI const& element) {
  auto const* view = dynamic_cast<QorKalElementTableElementI const*>(&element);
  if (!view) {
    // Another kind of element: go through its name and value.
    resolveElement(element.getName(), element.getInternalValue());
    return;
  }
  if (isOverrideSource()) {
    _table.resolveOverride(*view);
  } else {
    _table.resolveExternal(*view);
  }
}

QorKalDataElementLoader::ValueLoader* QorKalDataElementLoader::pushValueLoader(QorKalValue const& value) {
  QorKalType const* type = value.getType();
  if (!type) throw QorKalAssertFailed(__FILE__, __LINE__);
  ValueLoader* loader;
  QorEnvI* env = getEnv();
  if (!type->isDecisionVariable() && (type->isInt() || type->isFloat() || type->isString())) {
    loader = new (env) PrimitiveValueLoader(*this, value);
  } else if (type->isArray()) {
    loader = new (env) ArrayValueLoader(*this, value);
  } else if (type->isSet()) {
    loader = new (env) SetValueLoader(*this, value);
  } else if (type->isTuple()) {
    loader = new (env) TupleValueLoader(*this, value);
  } else {
    // Tuples are not loaded from data text yet.
    throw Error(QorKalMessageImpl(Keys::DATA_LOADER_NO_DATATYPE));
  }
  _stack.push_back(loader);
  return loader;
}

QorKalDataElementLoader::ValueLoader* QorKalDataElementLoader::pushLoader(ValueLoader* loader) {
  _stack.push_back(loader);
  return loader;
}

QorKalValue QorKalDataElementLoader::popValueLoader() {
  ValueLoader* loader = _stack.back();
  _stack.pop_back();
  QorKalValue value = loader->getValue();
  bool wasTop = loader == _topLoader;
  delete loader;
  if (wasTop) {
    _topLoader = nullptr;
    resolveElement(_elementName, value);
  }
  return value;
}

QorKalDataElementLoader::ValueLoader* QorKalDataElementLoader::currentLoader() const {
  QorKalErrorHandlerI& handler = _table.getErrorHandler();
  if (handler.getAbortLevel() > 0) handler.throwAborted();
  return _stack.empty() ? nullptr : _stack.back();
}

std::string QorKalDataElementLoader::getExpectedInfo() const {
  ValueLoader* current = _stack.empty() ? nullptr : _stack.back();
  if (current == _topLoader && _elementName) return _elementName;
  return "?";
}

void QorKalDataElementLoader::startElement(char const* name, long override) {
  if (currentLoader()) QorKalDataDefaultLoader::startElement(name, override);
  QorKalValue& value = getValue(name, override);
  ValueLoader* loader = pushValueLoader(value);
  _topLoader = loader;
  _elementName = QorKalMakeSymbol(getEnv(), name);
  _lastCustomHandler = nullptr;
  _justStarted = true;
}

void QorKalDataElementLoader::endElement() {
  if (currentLoader()) QorKalDataDefaultLoader::endElement();
}

void QorKalDataElementLoader::setElement(QorKalElementI& element) {
  if (currentLoader()) QorKalDataDefaultLoader::setElement(element);
  resolveElement(element);
}

void QorKalDataElementLoader::invoke(char const* name, char const* function) {
  if (!name) QorKalDataDefaultLoader::invoke(name, function);
  if (QorKalCustomDataHandlerI* handler = _lastCustomHandler) {
    _lastCustomHandler = nullptr;
    handler->setDataHandler(this);
    try {
      handler->handleInvoke(name, function);
    } catch (...) {
      handler->setDataHandler(nullptr);
      throw;
    }
    handler->setDataHandler(nullptr);
    handler->throwRaisedError();
    return;
  }
  if (_scripting) {
    QorKalLocationI const& location = _source ? _source->getCurrentLocation() : QorKalLocationI::UNKNOWN;
    if (_scripting->executeDataInvoke(name, function ? function : "", location) != 0) return;
  }
  // No script engine is attached to a plain element load: the call cannot succeed.
  throw QorKalExceptionImpl(Keys::DATA_LOADER_INVOKE_FAILED, name, function ? function : "");
}

void QorKalDataElementLoader::startArray() {
  ValueLoader* current = currentLoader();
  if (!current) QorKalDataDefaultLoader::startArray();
  if (_justStarted && current == _topLoader) {
    if (!current->getExpectedType().isArray()) QorKalDataDefaultLoader::startArray();
    _justStarted = false;
    return;
  }
  current->startArray();
}

void QorKalDataElementLoader::startTuple() {
  ValueLoader* current = currentLoader();
  if (!current) QorKalDataDefaultLoader::startTuple();
  if (_justStarted && current == _topLoader) {
    if (!current->getExpectedType().isTuple()) QorKalDataDefaultLoader::startTuple();
    _justStarted = false;
    return;
  }
  current->startTuple();
}

void QorKalDataElementLoader::startNamedTuple() {
  ValueLoader* current = currentLoader();
  if (!current) QorKalDataDefaultLoader::startNamedTuple();
  if (_justStarted && current == _topLoader) {
    if (!current->getExpectedType().isTuple()) QorKalDataDefaultLoader::startNamedTuple();
    if (auto* tuple = dynamic_cast<TupleValueLoader*>(current)) tuple->setNamed(true);
    _justStarted = false;
    return;
  }
  current->startNamedTuple();
}

void QorKalDataElementLoader::startSet() {
  ValueLoader* current = currentLoader();
  if (!current) QorKalDataDefaultLoader::startSet();
  if (_justStarted && current == _topLoader) {
    if (!current->getExpectedType().isSet()) QorKalDataDefaultLoader::startSet();
    _justStarted = false;
    return;
  }
  current->startSet();
}

void QorKalDataElementLoader::startIndexedArray() { startArray(); }
void QorKalDataElementLoader::endIndexedArray() { endArray(); }

#define KAL_FORWARD(call, base)                  \
  if (ValueLoader* current = currentLoader()) { \
    current->call;                              \
  } else {                                      \
    QorKalDataDefaultLoader::base;              \
  }

void QorKalDataElementLoader::endArray() { KAL_FORWARD(endArray(), endArray()) }
void QorKalDataElementLoader::endTuple() { KAL_FORWARD(endTuple(), endTuple()) }
void QorKalDataElementLoader::endNamedTuple() { KAL_FORWARD(endNamedTuple(), endNamedTuple()) }
void QorKalDataElementLoader::endSet() { KAL_FORWARD(endSet(), endSet()) }
void QorKalDataElementLoader::setItemIntIndex(long i) { KAL_FORWARD(setItemIntIndex(i), setItemIntIndex(i)) }
void QorKalDataElementLoader::setItemNumIndex(double i) { KAL_FORWARD(setItemNumIndex(i), setItemNumIndex(i)) }
void QorKalDataElementLoader::setItemStringIndex(char const* i) {
  KAL_FORWARD(setItemStringIndex(i), setItemStringIndex(i))
}
void QorKalDataElementLoader::setItemName(char const* n) { KAL_FORWARD(setItemName(n), setItemName(n)) }
void QorKalDataElementLoader::startItemTupleIndex() { KAL_FORWARD(startItemTupleIndex(), startItemTupleIndex()) }
void QorKalDataElementLoader::endItemTupleIndex() { KAL_FORWARD(endItemTupleIndex(), endItemTupleIndex()) }
void QorKalDataElementLoader::addIntItem(long v) { KAL_FORWARD(addIntItem(v), addIntItem(v)) }
void QorKalDataElementLoader::addNumItem(double v) { KAL_FORWARD(addNumItem(v), addNumItem(v)) }
void QorKalDataElementLoader::addStringItem(char const* v) { KAL_FORWARD(addStringItem(v), addStringItem(v)) }

#undef KAL_FORWARD

QorKalElementI* QorKalDataElementLoader::getElement(char const* name) const {
  return _table.makeElementOrData(name);
}

void QorKalDataElementLoader::endOfDataSource(QorKalDataSourceI const& source) {
  if (!_topLoader) return;
  char const* sourceName = source.getDataSourceName();
  throw QorKalExceptionImpl(Keys::DATA_LOADER_ELEMENT_EOF_UNEXPECTED, sourceName ? sourceName : "",
                            _elementName ? _elementName : "");
}

char const* QorKalDataElementLoader::resolveString(char const* text) const {
  if (!text || text[0] != QorKalDataParser::MARK_UNRESOLVED_STRING) return text;
  char const* name = text + 1;
  QorKalElementI* element = nullptr;
  try {
    element = getElement(name);
  } catch (QorKalException const&) {
    element = nullptr;
  }
  if (element && element->getInternalValue().getTag() == QorKalValue::STRING) {
    char const* result = element->getInternalValue().getString();
    delete element;
    return result;
  }
  delete element;
  throw QorKalExceptionImpl(Keys::DATA_LOADER_ELEMENT_STRING_UNDEFINED, name);
}

// ---- value loaders

QorKalDataElementLoader::ValueLoader::ValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value)
    : QorKalDataDefaultLoader(owner.getEnv()), _owner(owner), _value(value), _type(value.getType()) {
  if (!_type) throw QorKalAssertFailed(__FILE__, __LINE__);
}

std::string QorKalDataElementLoader::ValueLoader::getExpectedInfo() const {
  char const* id = _type->getId();
  if (id && id != QorKalType::ID_INCOMPLETE) return id;
  return _type->getName() ? _type->getName() : "?";
}

void QorKalDataElementLoader::PrimitiveValueLoader::addIntItem(long v) {
  if (!_type->isInt() && !_type->isFloat()) QorKalDataDefaultLoader::addIntItem(v);
  QorKalValue next = QorKalValue::Long(v);
  next.setType(_type);
  next.setLocation(_value.hasLocation() ? _value.getLocation() : nullptr);
  _value = next;
  _owner.popValueLoader();
}

void QorKalDataElementLoader::PrimitiveValueLoader::addNumItem(double v) {
  if (!_type->isFloat()) QorKalDataDefaultLoader::addNumItem(v);
  QorKalValue next = QorKalValue::Double(v);
  next.setType(_type);
  next.setLocation(_value.hasLocation() ? _value.getLocation() : nullptr);
  _value = next;
  _owner.popValueLoader();
}

void QorKalDataElementLoader::PrimitiveValueLoader::addStringItem(char const* v) {
  if (!_type->isString()) QorKalDataDefaultLoader::addStringItem(v);
  QorKalValue next = QorKalValue::String(QorKalMakeSymbol(getEnv(), v));
  next.setType(_type);
  next.setLocation(_value.hasLocation() ? _value.getLocation() : nullptr);
  _value = next;
  _owner.popValueLoader();
}

QorKalDataElementLoader::SetValueLoader::SetValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value)
    : ValueLoader(owner, value) {
  QorKalCollectionType const* collection = _type->asCollection();
  _itemType = collection ? collection->getItemType() : nullptr;
  if (_value.getTag() != QorKalValue::POINTER || !_value.getPointer() || !_itemType)
    throw QorKalAssertFailed(__FILE__, __LINE__);
  _target = static_cast<QorDiscreteDataCollectionI*>(_value.getPointer());
  _checks = owner.getSettings().isWithDataChecks() != 0;
  _target->processBeforeFill();
}

void QorKalDataElementLoader::SetValueLoader::addIntItem(long v) {
  if (_itemType->isInt()) {
    auto* set = dynamic_cast<QorIntSetI*>(_target);
    if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (_checks) {
      set->addWithoutSort(v);
    } else {
      set->addWithoutCheck(v);
    }
  } else if (_itemType->isFloat()) {
    addNum(static_cast<double>(v));
  } else {
    QorKalDataDefaultLoader::addIntItem(v);
  }
}

void QorKalDataElementLoader::SetValueLoader::addNumItem(double v) {
  if (!_itemType->isFloat()) QorKalDataDefaultLoader::addNumItem(v);
  addNum(v);
}

void QorKalDataElementLoader::SetValueLoader::addNum(double v) {
  auto* set = dynamic_cast<QorNumSetI*>(_target);
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (_checks) {
    set->addWithoutSort(v);
  } else {
    set->addWithoutCheck(v);
  }
}

void QorKalDataElementLoader::SetValueLoader::addStringItem(char const* v) {
  if (!_itemType->isString()) QorKalDataDefaultLoader::addStringItem(v);
  auto* set = dynamic_cast<QorAnySetI*>(_target);
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  set->setItemKind(QorDataCollection::SymbolSet);
  if (_checks) {
    set->addWithoutSort(getEnv()->makeSymbol(v));
  } else {
    set->addWithoutCheck(getEnv()->makeSymbol(v));
  }
}

void QorKalDataElementLoader::SetValueLoader::endSet() {
  try {
    if (!_checks) {
      // Items went in without duplicate tests, in the order of the text: index them once now.
      if (auto* ints = dynamic_cast<QorIntSetI*>(_target)) ints->updateIndexes();
      if (auto* nums = dynamic_cast<QorNumSetI*>(_target)) nums->updateIndexes();
      if (auto* any = dynamic_cast<QorAnySetI*>(_target)) any->updateIndexes();
    }
    _target->processAfterFill(false);
  } catch (...) {
    _owner.popValueLoader();
    throw;
  }
  _owner.popValueLoader();
}

QorKalDataElementLoader::ArrayValueLoader::ArrayValueLoader(QorKalDataElementLoader& owner,
                                                            QorKalValue const& value)
    : ValueLoader(owner, value) {
  QorKalArrayType const* arrayType = _type->asArray();
  if (!arrayType || _value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  _itemType = arrayType->getItemType();
  _indexType = arrayType->getIndexValueType();
  if (!_indexType && arrayType->getIndexType()) {
    _indexType = QorKalArrayType::GetIndexType(*arrayType->getIndexType());
    arrayType->setIndexValueType(_indexType);
  }
  auto* object = static_cast<QorRttiEnvObjectI*>(_value.getPointer());
  _array = object ? dynamic_cast<QorMapI*>(object) : nullptr;
  _tuples = object && !_array ? dynamic_cast<QorTupleMapI*>(object) : nullptr;
  if (!_array && !_tuples) throw QorKalAssertFailed(__FILE__, __LINE__);
  _indexSet = _array ? _array->getIndexer() : _tuples->getIndexer(0);
}

QorKalDataElementLoader::ArrayValueLoader::ArrayValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value,
                                                            QorTupleMapI* tuples, std::vector<long> prefix)
    : ValueLoader(owner, value), _array(nullptr), _tuples(tuples), _prefix(std::move(prefix)) {
  QorKalArrayType const* arrayType = _type->asArray();
  if (!arrayType || !_tuples || (long)_prefix.size() >= _tuples->getNbDim()) throw QorKalAssertFailed(__FILE__, __LINE__);
  _itemType = arrayType->getItemType();
  _indexType = arrayType->getIndexValueType();
  if (!_indexType && arrayType->getIndexType()) {
    _indexType = QorKalArrayType::GetIndexType(*arrayType->getIndexType());
    arrayType->setIndexValueType(_indexType);
  }
  _indexSet = _tuples->getIndexer((long)_prefix.size());
}

long QorKalDataElementLoader::ArrayValueLoader::size() const {
  if (_array) return _array->getSize();
  return _indexSet ? _indexSet->getSize() : 0;
}

char const* QorKalDataElementLoader::ArrayValueLoader::arrayName() const {
  return _array ? _array->getName() : _tuples->getName();
}

void QorKalDataElementLoader::ArrayValueLoader::checkSize() const {
  long n = size();
  if (_position < 0 || _position >= n) throw ArraySize(n);
}

void QorKalDataElementLoader::ArrayValueLoader::setIndexPosition(long position, std::string const&) {
  _position = position;
  _sequential = false;
}

void QorKalDataElementLoader::ArrayValueLoader::setItemIntIndex(long index) {
  if (!_indexType || !_indexType->isInt()) QorKalDataDefaultLoader::setItemIntIndex(index);
  long position = _indexSet->getIndex(static_cast<QorInt>(index));
  if (position < 0) throw InvalidIndex(index);
  setIndexPosition(position, "");
}

void QorKalDataElementLoader::ArrayValueLoader::setItemNumIndex(double index) {
  if (!_indexType || !_indexType->isFloat()) QorKalDataDefaultLoader::setItemNumIndex(index);
  long position = _indexSet->getIndex(static_cast<QorNum>(index));
  if (position < 0) throw InvalidIndex(index);
  setIndexPosition(position, "");
}

void QorKalDataElementLoader::ArrayValueLoader::setItemStringIndex(char const* index) {
  if (!_indexType || !_indexType->isString()) QorKalDataDefaultLoader::setItemStringIndex(index);
  long position = _indexSet->getIndex(static_cast<QorAny>(getEnv()->makeSymbol(index)));
  if (position < 0) throw InvalidIndex(index);
  setIndexPosition(position, "");
}

void QorKalDataElementLoader::ArrayValueLoader::addIntItem(long v) {
  resolveTupleIndex();
  if (!_itemType->isInt() && !_itemType->isFloat()) QorKalDataDefaultLoader::addIntItem(v);
  checkSize();
  if (_array->getNbDim() != 1) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (_itemType->isFloat()) {
    _array->setAtAbsoluteIndex(_position, QorKalObject(static_cast<double>(v)));
  } else {
    _array->setAtAbsoluteIndex(_position, QorKalObject(v));
  }
  ++_position;
}

void QorKalDataElementLoader::ArrayValueLoader::addNumItem(double v) {
  resolveTupleIndex();
  if (!_itemType->isFloat()) QorKalDataDefaultLoader::addNumItem(v);
  checkSize();
  if (_array->getNbDim() != 1) throw QorKalAssertFailed(__FILE__, __LINE__);
  _array->setAtAbsoluteIndex(_position, QorKalObject(v));
  ++_position;
}

void QorKalDataElementLoader::ArrayValueLoader::addStringItem(char const* v) {
  resolveTupleIndex();
  if (!_itemType->isString()) QorKalDataDefaultLoader::addStringItem(v);
  checkSize();
  if (_array->getNbDim() != 1) throw QorKalAssertFailed(__FILE__, __LINE__);
  _array->setAtAbsoluteIndex(_position, QorKalObject(QorSymbol(getEnv()->makeSymbol(v))));
  ++_position;
}

void QorKalDataElementLoader::ArrayValueLoader::startArray() {
  resolveTupleIndex();
  if (!_itemType->isArray()) QorKalDataDefaultLoader::startArray();
  if (_tuples) {
    checkSize();
    std::vector<long> inner = _prefix;
    inner.push_back(_position++);
    QorKalValue subValue = QorKalValue::Pointer(_tuples);
    subValue.setType(_itemType);
    _owner.pushLoader(new (getEnv()) ArrayValueLoader(_owner, subValue, _tuples, std::move(inner)));
    return;
  }
  if (_array->getNbDim() < 2) throw QorWrongUsage("QorMapI: no sub-array at this level");
  if (_position < 0 || _position >= _array->getSize()) QorMapThrowOutOfBound(_array, _position);
  QorMapI* sub = _array->getSubMap(_position);
  ++_position;
  QorKalValue subValue = QorKalValue::Pointer(sub);
  subValue.setType(_itemType);
  _owner.pushValueLoader(subValue);
}

void QorKalDataElementLoader::ArrayValueLoader::startSet() {
  resolveTupleIndex();
  if (!_itemType->isSet()) QorKalDataDefaultLoader::startSet();
  if (!_array) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (_array->getNbDim() != 1) throw QorWrongUsage("QorMapI: sub-arrays left at this level");
  if (_position < 0 || _position >= _array->getSize()) QorMapThrowOutOfBound(_array, _position);
  QorKalCollectionType const* setType = _itemType->asCollection();
  QorKalType const* setItem = setType ? setType->getItemType() : nullptr;
  auto* set = static_cast<QorDiscreteDataCollectionI*>(_array->getAtAbsoluteIndex(_position).getPointer());
  if (!set) {
    // An empty set of the item kind takes the slot.
    QorEnvI* env = getEnv();
    if (setItem && setItem->isInt()) {
      auto* ints = new (env) QorIntSetI(env);
      QorIntCollectionMap(_array).setAtAbsoluteIndex(_position, QorIntCollection(ints));
      set = ints;
    } else if (setItem && setItem->isFloat()) {
      auto* nums = new (env) QorNumSetI(env);
      QorNumCollectionMap(_array).setAtAbsoluteIndex(_position, QorNumCollection(nums));
      set = nums;
    } else if (setItem && setItem->isString()) {
      auto* names = new (env) QorAnySetI(env);
      names->setItemKind(QorDataCollection::SymbolSet);
      QorAnyCollectionMap(_array).setAtAbsoluteIndex(_position, QorAnyCollection(names));
      set = names;
    } else if (setItem && setItem->isTuple() && _array->getSchema()) {
      auto* tuples = new (env) QorTupleSetI(env, _array->getSchema());
      QorAnyCollectionMap(_array).setAtAbsoluteIndex(_position, QorAnyCollection(tuples));
      set = tuples;
    } else {
      throw Error(QorKalMessageImpl(Keys::DATA_LOADER_NO_DATATYPE));
    }
  }
  ++_position;
  QorKalValue setValue = QorKalValue::Pointer(set);
  setValue.setType(_itemType);
  _owner.pushValueLoader(setValue);
}

void QorKalDataElementLoader::ArrayValueLoader::endArray() {
  try {
    // An index tuple without its item.
    if (_indexPending) QorKalDataDefaultLoader::endArray();
    if (_sequential) {
      long expected = size();
      if (_position < expected && _owner.getSettings().isWithWarnings()) {
        char const* name = arrayName();
        std::ostringstream printed;
        if (name) {
          QorKalPrinterI::PrintDenormalizedName(printed, name);
        } else {
          printed << "?";
        }
        QorKalMessageImpl message(Keys::ELEMENT_PARTIAL_ARRAY, printed.str());
        message.addParameter(expected);
        message.addParameter(_position);
        _owner.getElementTable().getErrorHandler().warning(message, QorKalLocationI::UNKNOWN);
      }
    }
  } catch (...) {
    _owner.popValueLoader();
    throw;
  }
  _owner.popValueLoader();
}

// ---- spreadsheet and custom statements

namespace {

void CheckSheetForCloud(char const* statement) {
  if (!QorKalIsRunOnServer()) return;
  throw QorKalDataDefaultLoader::Error(QorKalMessageImpl(Keys::CLOUD_UNSUPPORTED_SHEET_OP1, statement));
}

void CheckCustomDataForCloud(char const* statement) {
  if (!QorKalIsRunOnServer()) return;
  throw QorKalDataDefaultLoader::Error(QorKalMessageImpl(Keys::CLOUD_UNSUPPORTED_CUSTOM_DATA_OP1, statement));
}

// Publishes a context field on the handler for one call and takes it back, also on failure.
template <class Set, class Call>
void WithContext(QorKalCustomDataHandlerI& handler, Set set, Call call) {
  set(true);
  try {
    call();
  } catch (...) {
    set(false);
    throw;
  }
  set(false);
  handler.throwRaisedError();
}

}  // namespace

long QorKalDataElementLoader::handlesCustom(char const* kind) {
  return _customHandlers && kind && _customHandlers->hasCustomDataHandler(kind) ? 1 : 0;
}

void QorKalDataElementLoader::customConnection(char const* name, char const* text1, char const* text2,
                                               char const* kind) {
  CheckCustomDataForCloud("customConnection");
  if (!_customHandlers) QorKalDataDefaultLoader::customConnection(name, text1, text2, kind);
  QorKalCustomDataHandlerI& handler = *_customHandlers->getCustomDataHandler(kind);
  if (!handler.supportsUnresolvedStrings()) text2 = resolveString(text2);
  auto* source = const_cast<QorKalDataSourceI*>(_source);
  WithContext(
      handler, [&](bool on) { handler.setCurrentDataSource(on ? source : nullptr); },
      [&] { handler.handleConnection(name, text1, text2); });
  _lastCustomHandler = &handler;
}

void QorKalDataElementLoader::customReadElement(char const* element, char const* connection, char const* spec,
                                                char const* kind) {
  CheckCustomDataForCloud("customRead");
  if (!_customHandlers) QorKalDataDefaultLoader::customReadElement(element, connection, spec, kind);
  QorKalCustomDataHandlerI& handler = *_customHandlers->getCustomDataHandler(kind);
  if (!handler.supportsUnresolvedStrings()) spec = resolveString(spec);
  auto* source = const_cast<QorKalDataSourceI*>(_source);
  WithContext(
      handler,
      [&](bool on) {
        handler.setDataHandler(on ? this : nullptr);
        handler.setCurrentDataSource(on ? source : nullptr);
      },
      [&] { handler.handleReadElement(connection, element, spec); });
  _lastCustomHandler = &handler;
}

void QorKalDataElementLoader::customPublishElement(char const* element, char const* connection, char const* spec,
                                                   char const* kind) {
  CheckCustomDataForCloud("customPublish");
  if (!_customHandlers) QorKalDataDefaultLoader::customPublishElement(element, connection, spec, kind);
  QorKalCustomDataHandlerI& handler = *_customHandlers->getCustomDataHandler(kind);
  if (!handler.supportsUnresolvedStrings()) spec = resolveString(spec);
  QorKalDataSourceI* previous = handler.getCurrentDataSource();
  auto* source = const_cast<QorKalDataSourceI*>(_source);
  WithContext(
      handler, [&](bool on) { handler.setCurrentDataSource(on ? source : previous); },
      [&] { handler.handlePublishElement(connection, element, spec); });
  _lastCustomHandler = &handler;
}

void QorKalDataElementLoader::closeCustomConnections() {
  if (!_customHandlers) return;
  std::vector<char const*> names;
  _customHandlers->getCustomDataHandlerIds(names);
  for (char const* name : names) _customHandlers->getCustomDataHandler(name)->closeConnections();
}

void QorKalDataElementLoader::sheetConnection(char const*, char const* spec) {
  CheckSheetForCloud("sheetConnection");
  resolveString(spec);
  throw Error(QorKalMessageImpl(Keys::DATA_LOADER_SHEET_NOT_SUPPORTED));
}

void QorKalDataElementLoader::sheetReadElement(char const*, char const*, char const* spec) {
  CheckSheetForCloud("sheetRead");
  resolveString(spec);
  throw Error(QorKalMessageImpl(Keys::DATA_LOADER_SHEET_NOT_SUPPORTED));
}

void QorKalDataElementLoader::sheetWriteElement(char const*, char const* connection, char const*) {
  CheckSheetForCloud("sheetWrite");
  // No statement can define a sheet connection.
  throw Error(QorKalMessageImpl(Keys::DATA_LOADER_SHEET_NOT_DEFINED, connection ? connection : ""));
}

// ---- prepare blocks

namespace {
// The prepare block of a data source: its text and where it stands.
class PrepareThunk : public QorKalScriptThunkI {
public:
  PrepareThunk(char const* text, QorKalLocationI const& location) : text(text ? text : ""), location(&location) {}
  std::string text;
  QorKalLocationI const* location;
};
}  // namespace

void QorKalDataElementLoader::executePrepare(char const* text) {
  auto* source = const_cast<QorKalDataSourceI*>(_source);
  if (!_scripting || !source || source->hasPrepare()) QorKalDataDefaultLoader::executePrepare(text);
  auto* thunk = new PrepareThunk(text, source->getCurrentLocation());
  source->setPrepare(thunk);
  executePrepare(*thunk);
}

void QorKalDataElementLoader::executePrepare(QorKalScriptThunkI& thunk) {
  auto* prepare = dynamic_cast<PrepareThunk*>(&thunk);
  if (!_scripting || !prepare) QorKalDataDefaultLoader::executePrepare(thunk);
  // A failing block has reported its errors, as an execute block does; loading goes on.
  _scripting->executePrepare(prepare->text.c_str(), *prepare->location);
}
