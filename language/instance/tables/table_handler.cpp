#include "language/instance/tables/table_handler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/elements/element_view.h"
#include "language/elements/model_definition.h"
#include "language/elements/tuple_support.h"
#include "language/instance/model.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/types/element_definition.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/data_handler.h"
#include "src/data/data_source.h"

using QorKalTable::throwError;
using Handler = QorKalTableDataHandlerI;

namespace {

class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
};

std::ostream& NullStream() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

const char* TypeName(long kind) { return QorKalElementDefinitionType::ToString(kind); }

// The open input side of one read statement; the rows are closed on every path.
class ReadRows {
public:
  ReadRows(const Handler::ConnectionInfo& connection, QorEnvI* env, const QorKalModelI* model,
           const QorKalDataSourceI* source, const char* spec)
      : _connection(connection.connection), _context(env, model, source) {
    QorKalTable::Error opening;
    QorKalTableInputRowsS* rows = nullptr;
    Handler::checkError(_connection->openInputRows(_connection, &opening, &_context, spec ? spec : "", &rows));
    _rows = rows;
  }
  ReadRows(const ReadRows&) = delete;
  ReadRows& operator=(const ReadRows&) = delete;
  ~ReadRows() {
    if (_rows) _connection->closeInputRows(_connection, _rows);
  }
  int columnCount() {
    int count = 0;
    _error.reset();
    Handler::checkError(_rows->getColumnCount(_rows, &_error, &count));
    return count;
  }
  bool next() {
    int has = 0;
    _error.reset();
    Handler::checkError(_rows->next(_rows, &_error, &has));
    return has != 0;
  }
  long long readInt(int column) {
    long long value = 0;
    _error.reset();
    Handler::checkError(_rows->readInt(_rows, &_error, column, &value));
    return value;
  }
  double readNum(int column) {
    double value = 0;
    _error.reset();
    Handler::checkError(_rows->readNum(_rows, &_error, column, &value));
    return value;
  }
  std::string readString(int column) {
    const char* value = nullptr;
    _error.reset();
    Handler::checkError(_rows->readString(_rows, &_error, column, &value));
    if (!value) throwError("no text for column %d", column);
    return value;
  }
  void selectedFields(char& separator, const char* const*& names) {
    separator = 0;
    names = nullptr;
    _error.reset();
    Handler::checkError(_rows->getSelectedTupleFields(_rows, &_error, &separator, &names));
  }

private:
  QorKalTableConnectionS* _connection;
  QorKalTableInputRowsS* _rows = nullptr;
  QorKalTable::Error _error;
  QorKalTable::Context _context;
};

using Kind = QorKalElementDefinitionType;

// Reads column `column` of the current row as `kind` and hands it to the loader.
void AddValue(QorKalDataHandlerI& target, ReadRows& rows, long kind, int column) {
  switch (kind) {
    case Kind::INT:
      target.addIntItem(static_cast<long>(rows.readInt(column)));
      return;
    case Kind::FLOAT:
      target.addNumItem(rows.readNum(column));
      return;
    case Kind::STRING:
      target.addStringItem(rows.readString(column).c_str());
      return;
    default:
      throwError("cannot read 2-dimensional array of %s", TypeName(kind));
  }
}

void ReadTuple(QorKalDataHandlerI& target, ReadRows& rows, const std::vector<Handler::TupleField>& fields) {
  for (const Handler::TupleField& field : fields) {
    switch (field.kind) {
      case Handler::StartTuple:
        target.startTuple();
        break;
      case Handler::EndTuple:
        target.endTuple();
        break;
      case Handler::IntLeaf:
        target.addIntItem(field.column < 0 ? 0 : static_cast<long>(rows.readInt(field.column)));
        break;
      case Handler::FloatLeaf:
        target.addNumItem(field.column < 0 ? 0.0 : rows.readNum(field.column));
        break;
      case Handler::StringLeaf:
        target.addStringItem(field.column < 0 ? "" : rows.readString(field.column).c_str());
        break;
      default:
        break;
    }
  }
}

std::vector<Handler::TupleField> FieldsForRows(const QorKalTupleSchemaDefinitionI* schema, ReadRows& rows) {
  char separator = 0;
  const char* const* names = nullptr;
  rows.selectedFields(separator, names);
  int count = rows.columnCount();
  std::vector<Handler::TupleField> list;
  int32_t counter = 0;
  Handler::getTupleFields(schema, "", counter, list, separator ? separator : '.');
  if (names) Handler::adjustFieldsByName(names, count, list);
  return list;
}

}  // namespace

// ---- the handler ----

Handler::QorKalTableDataHandlerI(QorEnvI* env, const QorKalModelI* model, QorKalTableConstructFunction construct)
    : QorKalCustomDataHandlerI(env),
      _model(model),
      _trace(std::getenv("QORKALTABLEDATAHANDLERTRACE") ? &std::cout : &NullStream()),
      _construct(construct) {}

Handler::~QorKalTableDataHandlerI() { closeConnections(); }

void Handler::checkError(QorKalTableErrorS* error) { QorKalTable::Error::check(error); }

std::string Handler::hidePasswords(const char* text) {
  std::string result = text ? text : "";
  static const char key[] = "password=";
  size_t from = 0;
  for (;;) {
    size_t at = std::string::npos;
    for (size_t i = from; i + sizeof key - 1 <= result.size(); ++i) {
      if (strncasecmp(result.c_str() + i, key, sizeof key - 1) == 0 &&
          (i == 0 || !std::isalnum(static_cast<unsigned char>(result[i - 1])))) {
        at = i;
        break;
      }
    }
    if (at == std::string::npos) return result;
    size_t value = at + sizeof key - 1;
    size_t end = value;
    while (end < result.size() && !std::strchr("&;, \t\"'", result[end])) ++end;
    result.replace(value, end - value, "");
    from = value;
  }
}

void Handler::trace(const char* operation, const char* a, const char* b, const char* c) {
  *_trace << operation << "(" << (a ? a : "") << ", " << (b ? b : "") << ", " << (c ? c : "") << ")" << std::endl;
}

const Handler::ConnectionInfo* Handler::findConnection(const std::string& name) const {
  auto it = _connections.find(name);
  return it == _connections.end() ? nullptr : &it->second;
}

void Handler::handleConnection(const char* name, const char* text1, const char* text2) {
  trace("handleConnection", name, hidePasswords(text1).c_str(), hidePasswords(text2).c_str());
  std::string key = name ? name : "";
  if (findConnection(key)) throwError("connection %s already exists", key.c_str());
  QorKalTable::Error error;
  QorKalTableFactoryS* factory = nullptr;
  checkError(_construct(&error, &factory));
  QorKalTableConnectionS* connection = nullptr;
  try {
    error.reset();
    QorKalTable::Context context(getEnv(), _model, getCurrentDataSource());
    checkError(factory->connect(text1 ? text1 : "", text2 ? text2 : "", 1, &context, &error, &connection));
    _connections.emplace(key, ConnectionInfo{connection, key, text1 ? text1 : "", text2 ? text2 : ""});
  } catch (...) {
    if (connection) connection->destroy(connection);
    factory->decRef(factory);
    throw;
  }
  factory->decRef(factory);
}

void Handler::closeConnections() {
  while (!_connections.empty()) {
    auto first = _connections.begin();
    QorKalTableConnectionS* connection = first->second.connection;
    _connections.erase(first);
    if (connection) connection->destroy(connection);
  }
}

void Handler::handleInvoke(const char* element, const char* function) {
  *_trace << "handleInvoke(" << (element ? element : "") << ", " << (function ? function : "") << ")"
          << std::endl;
  throwError("invoke() not supported");
}

void Handler::getTupleFields(const QorKalTupleSchemaDefinitionI* definition, const std::string& prefix,
                             int32_t& counter, std::vector<TupleField>& list, char separator) {
  list.push_back({StartTuple, "", -1});
  for (const QorKalElementDefinitionI* field : definition->getComponents()) {
    std::string name = field->getName() ? field->getName() : "";
    switch (field->getKind()) {
      case Kind::INT:
      case Kind::FLOAT:
      case Kind::STRING:
        list.push_back({field->getKind(), prefix + name, counter++});
        break;
      case Kind::TUPLE:
        getTupleFields(field->asTuple()->getSchema(), prefix + name + separator, counter, list, separator);
        break;
      default:
        throwError("cannot read elements of type %s", TypeName(field->getKind()));
    }
  }
  list.push_back({EndTuple, "", -1});
}

void Handler::getTupleFields(const QorTupleSchemaI& schema, const std::string& prefix, int32_t& counter,
                             std::vector<TupleField>& list, char separator) {
  list.push_back({StartTuple, "", -1});
  for (long i = 0; i < schema.getSize(); ++i) {
    const QorColumnDefinitionI* column = schema.getColumn(i);
    std::string name = column->getNameText() ? column->getNameText() : "";
    int type = static_cast<int>(column->getType());
    switch (type) {
      case QorColInt:
        list.push_back({IntLeaf, prefix + name, counter++});
        break;
      case QorColNum:
        list.push_back({FloatLeaf, prefix + name, counter++});
        break;
      case QorColSymbol:
        list.push_back({StringLeaf, prefix + name, counter++});
        break;
      case QorColTuple:
        getTupleFields(*schema.getTupleColumn(i), prefix + name + separator, counter, list, separator);
        break;
      default:
        throwError("cannot read tuple fields of type QorDataCollection::QorDataType %d", type);
    }
  }
  list.push_back({EndTuple, "", -1});
}

void Handler::adjustFieldsByName(const char* const* names, int count, std::vector<TupleField>& list) {
  std::map<std::string, int32_t> index;
  for (int i = 0; i < count; ++i) index[names[i] ? names[i] : ""] = i;
  for (TupleField& field : list) {
    if (field.column == -1) continue;
    auto it = index.find(field.path);
    field.column = it == index.end() ? -1 : it->second;
  }
}

void Handler::handleReadElement(const char* connection, const char* element, const char* spec) {
  trace("handleReadElement", connection, element, spec);
  const ConnectionInfo* info = findConnection(connection ? connection : "");
  if (!info) throwError("unknown connection %s", connection ? connection : "");
  QorKalModelI* model = const_cast<QorKalModelI*>(_model);
  const QorKalElementDefinitionI* definition = model->getModelDefinition()->getElementDefinition(element);
  QorKalDataHandlerI& target = *getDataHandler();
  auto open = [&] { return std::make_unique<ReadRows>(*info, getEnv(), _model, getCurrentDataSource(), spec); };
  // One value per row from column 0, between the given structure calls.
  auto readData = [&](long kind, void (QorKalDataHandlerI::*start)(), void (QorKalDataHandlerI::*end)()) {
    auto rows = open();
    target.startElement(element, 0);
    if (start) (target.*start)();
    while (rows->next()) {
      AddValue(target, *rows, kind, 0);
      if (!start) break;
    }
    if (end) (target.*end)();
    target.endElement();
  };
  // One structure per row, one item per column.
  auto fillFromRow = [&](ReadRows& rows, int count, long kind, void (QorKalDataHandlerI::*start)(),
                         void (QorKalDataHandlerI::*end)()) {
    while (rows.next()) {
      (target.*start)();
      for (int c = 0; c < count; ++c) AddValue(target, rows, kind, c);
      (target.*end)();
    }
  };
  const long kind = definition->getKind();
  switch (kind) {
    case Kind::INT:
    case Kind::FLOAT:
    case Kind::STRING:
      readData(kind, nullptr, nullptr);
      return;
    case Kind::ARRAY: {
      const QorKalArrayDefinitionI* array = definition->asArray();
      size_t dimensions = array->getIndexers().size();
      const QorKalElementDefinitionI* item = array->getItem();
      if (dimensions == 1) {
        long itemKind = item->getKind();
        if (itemKind == Kind::INT || itemKind == Kind::FLOAT || itemKind == Kind::STRING) {
          readData(itemKind, &QorKalDataHandlerI::startArray, &QorKalDataHandlerI::endArray);
        } else if (itemKind == Kind::SET) {
          auto rows = open();
          int count = rows->columnCount();
          target.startElement(element, 0);
          target.startArray();
          fillFromRow(*rows, count, item->getLeaf()->getKind(), &QorKalDataHandlerI::startSet,
                      &QorKalDataHandlerI::endSet);
          target.endArray();
          target.endElement();
        } else if (itemKind == Kind::TUPLE) {
          auto rows = open();
          std::vector<TupleField> fields = FieldsForRows(item->asTuple()->getSchema(), *rows);
          target.startElement(element, 0);
          target.startArray();
          while (rows->next()) ReadTuple(target, *rows, fields);
          target.endArray();
          target.endElement();
        } else {
          throwError("cannot read %s which is array of %s", element, TypeName(itemKind));
        }
      } else if (dimensions == 2) {
        auto rows = open();
        int count = rows->columnCount();
        long leaf = item->getLeaf()->getKind();
        if (leaf != Kind::INT && leaf != Kind::FLOAT && leaf != Kind::STRING)
          throwError("cannot read array of %s", TypeName(leaf));
        target.startElement(element, 0);
        target.startArray();
        fillFromRow(*rows, count, leaf, &QorKalDataHandlerI::startArray, &QorKalDataHandlerI::endArray);
        target.endArray();
        target.endElement();
      } else {
        throwError("cannot input arrays with %ld dimensions", static_cast<long>(dimensions));
      }
      return;
    }
    case Kind::SET: {
      const QorKalElementDefinitionI* item = definition->asSet()->getItem();
      long itemKind = item->getKind();
      if (itemKind == Kind::INT || itemKind == Kind::FLOAT || itemKind == Kind::STRING) {
        readData(itemKind, &QorKalDataHandlerI::startSet, &QorKalDataHandlerI::endSet);
      } else if (itemKind == Kind::ARRAY || itemKind == Kind::SET) {
        auto rows = open();
        int count = rows->columnCount();
        long inner = itemKind == Kind::ARRAY ? item->asArray()->getItem()->getKind() : item->asSet()->getItem()->getKind();
        target.startElement(element, 0);
        target.startSet();
        if (itemKind == Kind::ARRAY)
          fillFromRow(*rows, count, inner, &QorKalDataHandlerI::startArray, &QorKalDataHandlerI::endArray);
        else
          fillFromRow(*rows, count, inner, &QorKalDataHandlerI::startSet, &QorKalDataHandlerI::endSet);
        target.endSet();
        target.endElement();
      } else if (itemKind == Kind::TUPLE) {
        auto rows = open();
        std::vector<TupleField> fields = FieldsForRows(item->asTuple()->getSchema(), *rows);
        target.startElement(element, 0);
        target.startSet();
        while (rows->next()) ReadTuple(target, *rows, fields);
        target.endSet();
        target.endElement();
      } else {
        throwError("cannot handle %s which is set of %s", element, TypeName(itemKind));
      }
      return;
    }
    case Kind::TUPLE: {
      auto rows = open();
      std::vector<TupleField> fields = FieldsForRows(definition->asTuple()->getSchema(), *rows);
      target.startElement(element, 0);
      if (rows->next()) ReadTuple(target, *rows, fields);
      target.endElement();
      return;
    }
    default:
      throwError("cannot handle element %s with type %s", element, TypeName(kind));
  }
}

void Handler::handlePublishElement(const char* connection, const char* element, const char* spec) {
  trace("handlePublishElement", connection, element, spec);
  const ConnectionInfo* info = findConnection(connection ? connection : "");
  if (!info) throwError("unknown connection %s", connection ? connection : "");
  QorKalModelI* model = const_cast<QorKalModelI*>(_model);
  if (!_publisher) {
    _publisher = new (getEnv()) Publisher(getEnv(), getName() ? getName() : "", model, getCurrentDataSource());
    model->addTableResultPublisher(_publisher);
  }
  QorKalTable::Error error;
  QorKalTableFactoryS* factory = nullptr;
  checkError(_construct(&error, &factory));
  try {
    _publisher->add({factory, info->name, info->text1, info->text2, element ? element : "", spec ? spec : ""});
  } catch (...) {
    factory->decRef(factory);
    throw;
  }
}

// ---- publishing ----

namespace {

class WriteRows {
public:
  WriteRows(QorKalTableConnectionS* connection, QorEnvI* env, const QorKalModelI* model,
            const QorKalDataSourceI* source, const char* spec)
      : _connection(connection), _context(env, model, source) {
    QorKalTableOutputRowsS* rows = nullptr;
    Handler::checkError(_connection->openOutputRows(_connection, &_error, &_context, spec, &rows));
    _rows = rows;
  }
  WriteRows(const WriteRows&) = delete;
  WriteRows& operator=(const WriteRows&) = delete;
  ~WriteRows() {
    if (_rows) _connection->closeOutputRows(_connection, _rows);
  }
  void writeInt(int column, long long value) {
    _error.reset();
    Handler::checkError(_rows->writeInt(_rows, &_error, column, value));
  }
  void writeNum(int column, double value) {
    _error.reset();
    Handler::checkError(_rows->writeNum(_rows, &_error, column, value));
  }
  void writeString(int column, const char* value) {
    _error.reset();
    Handler::checkError(_rows->writeString(_rows, &_error, column, value ? value : ""));
  }
  void endRow() {
    _error.reset();
    Handler::checkError(_rows->endRow(_rows, &_error));
  }
  void commit() {
    _error.reset();
    Handler::checkError(_rows->commit(_rows, &_error));
  }
  // One item of an array or set, written into `column`.
  void writeObject(int column, const QorKalObject& value) {
    uint32_t type = value.getType();
    if (type & QorObjectBase::Int)
      writeInt(column, value.getInt());
    else if (type & QorObjectBase::Num)
      writeNum(column, value.getNum());
    else if (type & QorObjectBase::String)
      writeString(column, static_cast<const char*>(value.getPointer()));
    else if (type & QorObjectBase::Symbol) {
      auto* symbol = static_cast<const QorSymbolI*>(value.getPointer());
      writeString(column, symbol ? symbol->getName() : "");
    } else {
      throwError("cannot write value of type %u", type);
    }
  }
  void writeMember(int column, const QorDiscreteDataCollectionI& set, long i) {
    if (set.isIntCollection())
      writeInt(column, set.getIntValue(i));
    else if (set.isNumCollection())
      writeNum(column, set.getNumValue(i));
    else
      writeString(column, set.getStringValue(i));
  }
  void write(const QorTupleI* tuple) {
    if (_firstTuple) {
      _firstTuple = false;
      char separator = 0;
      int count = 0;
      const char* const* names = nullptr;
      _error.reset();
      Handler::checkError(_rows->getSelectedTupleFields(_rows, &_error, &separator, &count, &names));
      int32_t counter = 0;
      Handler::getTupleFields(*tuple->getSchema(), "", counter, _fields, separator ? separator : '.');
      if (names) Handler::adjustFieldsByName(names, count, _fields);
    }
    writeTuple(0, tuple);
  }
  size_t writeTuple(size_t position, const QorTupleI* tuple) {
    long i = 0;
    for (size_t p = position + 1; p < _fields.size(); ++p, ++i) {
      const Handler::TupleField& field = _fields[p];
      switch (field.kind) {
        case Handler::EndTuple:
          return p + 1;
        case Handler::IntLeaf:
          if (field.column != -1) writeInt(field.column, tuple->getIntValue(i));
          break;
        case Handler::FloatLeaf:
          if (field.column != -1) writeNum(field.column, tuple->getNumValue(i));
          break;
        case Handler::StringLeaf:
          if (field.column != -1) {
            QorSymbolI* symbol = tuple->getSymbolValue(i);
            writeString(field.column, symbol ? symbol->getName() : "");
          }
          break;
        case Handler::StartTuple: {
          std::unique_ptr<QorTupleI> nested(QorKalMakeFieldTuple(tuple, i));
          p = writeTuple(p, nested.get()) - 1;
          break;
        }
        default:
          throwError("cannot write tuple field %s of type %d", field.path.c_str(), field.kind);
      }
    }
    return _fields.size();
  }

private:
  QorKalTableConnectionS* _connection;
  QorKalTableOutputRowsS* _rows = nullptr;
  QorKalTable::Error _error;
  QorKalTable::Context _context;
  std::vector<Handler::TupleField> _fields;
  bool _firstTuple = true;
};

}  // namespace

Handler::Publisher::Publisher(QorEnvI* env, const char* name, QorKalModelI* model, const QorKalDataSourceI* source)
    : QorKalResultPublisherI(env), _name(name ? name : ""), _dataSource(source) {
  setKalModel(model);
}

Handler::Publisher::~Publisher() {
  for (auto& [name, connection] : _connections) connection->destroy(connection);
  _connections.clear();
  for (Info& request : _requests) request.factory->decRef(request.factory);
}

void Handler::Publisher::publish() {
  while (!_requests.empty()) {
    Info request = _requests.front();
    _requests.pop_front();
    publishOne(request);
  }
  while (!_connections.empty()) {
    auto first = _connections.begin();
    QorKalTableConnectionS* connection = first->second;
    _connections.erase(first);
    connection->destroy(connection);
  }
}

void Handler::Publisher::publishOne(const Info& request) {
  QorKalModelI* model = getKalModel();
  QorKalTableFactoryS* factory = request.factory;
  QorKalTableConnectionS* connection = nullptr;
  auto cached = _connections.find(request.connection);
  if (cached != _connections.end()) {
    connection = cached->second;
  } else {
    try {
      QorKalTable::Error error;
      QorKalTable::Context context(getEnv(), model, _dataSource);
      checkError(factory->connect(request.text1.c_str(), request.text2.c_str(), 0, &context, &error, &connection));
      _connections.emplace(request.connection, connection);
    } catch (...) {
      factory->decRef(factory);
      throw;
    }
  }
  factory->decRef(factory);

  const char* name = request.element.c_str();
  QorKalElementI* element = model->getElement(name);
  int type = element->getElementType();
  WriteRows rows(connection, getEnv(), model, _dataSource, request.spec.c_str());
  auto checkDimension = [&](const QorMapI* map) {
    long dimensions = map ? map->getNbDim() : 0;
    if (dimensions != 1 && dimensions != 2) throwError("cannot write map with dimension %d", static_cast<int>(dimensions));
    return dimensions;
  };
  switch (type) {
    case QorKalElementType::Int:
      rows.writeInt(0, element->asInt());
      rows.endRow();
      break;
    case QorKalElementType::Num:
      rows.writeNum(0, element->asNum());
      rows.endRow();
      break;
    case QorKalElementType::String:
      rows.writeString(0, element->asString());
      rows.endRow();
      break;
    case QorKalElementType::Tuple:
      rows.write(element->asTuple());
      rows.endRow();
      break;
    case QorKalElementType::NumMap:
    case QorKalElementType::IntMap:
    case QorKalElementType::StringMap: {
      QorMapI* map = type == QorKalElementType::NumMap   ? element->asNumMap()
                     : type == QorKalElementType::IntMap ? element->asIntMap()
                                                         : element->asSymbolMap();
      if (checkDimension(map) == 1) {
        for (long i = 0, n = map->getSize(); i < n; ++i) {
          rows.writeObject(0, map->getAtAbsoluteIndex(i));
          rows.endRow();
        }
      } else {
        for (long i = 0, n = map->getSize(); i < n; ++i) {
          QorMapI* sub = map->getSubMap(i);
          for (long j = 0, m = sub ? sub->getSize() : 0; j < m; ++j)
            rows.writeObject(static_cast<int>(j), sub->getAtAbsoluteIndex(j));
          rows.endRow();
        }
      }
      break;
    }
    case QorKalElementType::TupleMap: {
      QorAbstractMapI* map = element->asTupleMap();
      long dimensions = map ? map->getNbDim() : 0;
      if (dimensions != 1)
        throwError("cannot publish element %s which is %d-dimensional tuple collection", name,
                   static_cast<int>(dimensions));
      if (!map->isType(QorAbstractTupleMapI::GetTypeInfo())) throwError("cannot publish element %s with type %d", name, type);
      QorTupleCollectionI* items = static_cast<QorAbstractTupleMapI*>(map)->getTupleCollection();
      for (long i = 0, n = map->getSize(); i < n; ++i) {
        QorEvalTupleI row(getEnv(), items, items->getTupleIndexFromAbsoluteIndex(i));
        rows.write(&row);
        rows.endRow();
      }
      break;
    }
    case QorKalElementType::NumSetMap:
    case QorKalElementType::IntSetMap:
    case QorKalElementType::StringSetMap: {
      QorMapI* map = type == QorKalElementType::NumSetMap   ? element->asNumSetMap()
                     : type == QorKalElementType::IntSetMap ? element->asIntSetMap()
                                                            : element->asSymbolSetMap();
      long dimensions = map ? map->getNbDim() : 0;
      if (dimensions != 1) throwError("cannot write map with dimension %d", static_cast<int>(dimensions));
      for (long i = 0, n = map->getSize(); i < n; ++i) {
        auto* set = static_cast<const QorDiscreteDataCollectionI*>(map->getAtAbsoluteIndex(i).getPointer());
        for (long k = 0, m = set ? set->getSize() : 0; k < m; ++k) rows.writeMember(static_cast<int>(k), *set, k);
        rows.endRow();
      }
      break;
    }
    case QorKalElementType::NumSet:
    case QorKalElementType::IntSet:
    case QorKalElementType::StringSet: {
      const QorDiscreteDataCollectionI* set =
          type == QorKalElementType::NumSet   ? static_cast<const QorDiscreteDataCollectionI*>(element->asNumSet())
          : type == QorKalElementType::IntSet ? static_cast<const QorDiscreteDataCollectionI*>(element->asIntSet())
                                              : static_cast<const QorDiscreteDataCollectionI*>(element->asSymbolSet());
      for (long k = 0, m = set ? set->getSize() : 0; k < m; ++k) {
        rows.writeMember(0, *set, k);
        rows.endRow();
      }
      break;
    }
    case QorKalElementType::TupleSet: {
      QorTupleCollectionI* tuples = element->asTupleSet();
      for (long i = 0, n = tuples ? tuples->getSize() : 0; i < n; ++i) {
        QorEvalTupleI row(getEnv(), tuples, i);
        rows.write(&row);
        rows.endRow();
      }
      break;
    }
    default:
      throwError("cannot publish element %s with type %d", name, type);
  }
  rows.commit();
}
