// Reads the components of one tuple from script arguments into cells laid
// out by flattened column, checking each against the column it fills.
#include "src/script/tuple_filler.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/script/script_support.h"

namespace {

bool exactInt32(double d, long& out) {
  if (!std::isfinite(d) || d != std::floor(d) || d > 2147483647.0 || d < -2147483647.0) return false;
  out = (long)d;
  return true;
}

}  // namespace

TupleCellArrayFiller::TupleCellArrayFiller(QorKalScriptFactory& factory, QorTupleCollectionI* set,
                                           QijHValuePtr const* arguments, int count, long keysOnly)
    : _factory(&factory), _env(set->getEnv()), _set(set), _arguments(arguments), _argumentCount(count) {
  const QorTupleSchemaI* schema = set->getSchema();
  if (schema->hasNestedTuple()) {
    const QorColumnList& total = schema->getTotalColumnDefinitions();
    _columns.assign(total.begin(), total.end());
  } else {
    for (long i = 0; i < schema->getSize(); ++i) _columns.push_back(schema->getColumn(i));
  }
  _columnCount = (long)_columns.size();
  _keyMode = keysOnly && schema->getKeyPropertyFlag();
  _hasReferences = set->hasReference();
  if (_keyMode) {
    _totalKeyIndexes = schema->getOrMakeTotalKeyIndexes();
    _expected = _totalKeyIndexes.getSize();
  } else if (_hasReferences) {
    QorIntFixedArrayI* refs = set->getReferenceKeyIndexes();
    if (!refs) throw QorWrongUsage("QorTupleCollectionI::getReferenceKeyIndexes should not be called");
    _expected = refs->getSize();
  } else {
    _expected = _columnCount;
  }
}

long TupleCellArrayFiller::columnOfCurrentCell() const {
  if (_keyMode) return _totalKeyIndexes[_currentCell];
  if (_hasReferences) {
    QorIntFixedArrayI* refs = _set->getReferenceKeyIndexes();
    if (!refs) throw QorWrongUsage("QorTupleCollectionI::getReferenceKeyIndexes should not be called");
    return (*refs)[_currentCell];
  }
  return _currentCell;
}

int TupleCellArrayFiller::returnError(QorKalMessages::Key const& key, int expected, int found) const {
  if (!_reportErrors) return 2;
  std::string e = std::to_string(expected), f = std::to_string(found);
  const char* args[2] = {e.c_str(), f.c_str()};
  QijValueArray* values = _argumentCount > 0 ? new QijValueArray(_argumentCount) : nullptr;
  for (int i = 0; i < _argumentCount; ++i) (*values)[i] = _arguments[i];
  return QorKalScriptFactory::ReturnError(_factory->getVM(), QijHSymbolPtr(), key, args, 2, values);
}

int TupleCellArrayFiller::returnUnsupportedComponent() const {
  QijValueArray* values = nullptr;
  if (_currentArgument < _argumentCount) values = new QijValueArray(_arguments[_currentArgument]);
  return QorKalScriptFactory::ReturnError(_factory->getVM(), QijHSymbolPtr(),
                                          QorKalMessages::SCRIPTING_TUPLE_UNSUPPORTED_COMPONENT, nullptr, 0, values);
}

int TupleCellArrayFiller::isCellType(QorDataCollection::QorDataType type) const {
  if (_currentCell >= _expected)
    return returnError(_keyMode ? QorKalMessages::SCRIPTING_TUPLE_TOOMANY_KEY_COMPONENTS
                                : QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS,
                       (int)_expected, _currentCell + 1);
  long c = columnOfCurrentCell();
  QorTupleCheckPosition(c, _columnCount);
  int columnType = (int)_columns[(size_t)c]->getType();
  if (columnType == (int)type) return 0;
  if (columnType == QorColNum && (int)type == QorColInt) return 0;
  return 2;
}

int TupleCellArrayFiller::fillCells(QorTupleCellArray& cells) {
  long keyCount = getKeyCount();
  if (_keyMode && keyCount < _argumentCount)
    return returnError(QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS, (int)keyCount, _argumentCount);
  if (!_keyMode && _columnCount < _argumentCount)
    return returnError(QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS, (int)_columnCount, _argumentCount);
  _currentArgument = 0;
  _currentCell = 0;
  for (; _currentArgument < _argumentCount; ++_currentArgument)
    if (int s = addArg(cells)) return s;
  if (_currentCell < _expected)
    return returnError(_keyMode ? QorKalMessages::SCRIPTING_TUPLE_KEY_COMPONENTS_MISSING
                                : QorKalMessages::SCRIPTING_TUPLE_COMPONENTS_MISSING,
                       (int)_expected, _currentCell);
  convertCells(cells);
  return 0;
}

// Numbers brought to the type of their column: an integer in a float column
// becomes a float, an integral float in an integer column an integer.
void TupleCellArrayFiller::convertCells(QorTupleCellArray& cells) const {
  long n = cells.getSize();
  for (long i = 0; i < n; ++i) {
    long c = _keyMode ? (i < _totalKeyIndexes.getSize() ? _totalKeyIndexes[i] : -1)
             : _hasReferences ? -1
                              : i;
    if (c < 0 || c >= _columnCount) continue;
    int columnType = (int)_columns[(size_t)c]->getType();
    if (columnType == QorColNum && cells.isIntValue(i)) {
      cells.setNumValue(i, (double)cells.getIntValue(i));
    } else if (columnType == QorColInt && cells.isNumValue(i)) {
      long v = 0;
      if (exactInt32(cells.getNumValue(i), v)) cells.setIntValue(i, v);
    }
  }
}

int TupleCellArrayFiller::generalConversion(QorTupleCellArray& cells) {
  const QijHValuePtr& arg = _arguments[_currentArgument];
  double d = 0;
  long i = 0;
  int type = arg->getType();
  bool isNumber = false;
  if (type == QIJ_TYPE_NUMBER || type == QIJ_TYPE_BOOLEAN) {
    isNumber = arg->toNumber(d) == QIJ_STAT_OK;
  } else if (type == QIJ_TYPE_STRING) {
    QijHStringPtr s;
    if (arg->toStringNoError(s) == QIJ_STAT_OK && s) {
      std::string text = s->getStringU();
      char* end = nullptr;
      if (!text.empty()) {
        d = std::strtod(text.c_str(), &end);
        isNumber = end && *end == 0;
      }
    }
  }
  if (isNumber && exactInt32(d, i)) {
    if (isCellType(QorDataCollection::QorDataType(QorColInt)) == 0)
      cells.add(QorTuplePath::MakeIntCell(i));
    else if (isCellType(QorDataCollection::QorDataType(QorColNum)) == 0)
      cells.add(QorTuplePath::MakeNumCell((double)i));
    else
      return returnUnsupportedComponent();
  } else if (isNumber) {
    if (isCellType(QorDataCollection::QorDataType(QorColNum)) != 0) return returnUnsupportedComponent();
    cells.add(QorTuplePath::MakeNumCell(d));
  } else {
    QijHStringPtr s;
    if (arg->toStringNoError(s) != QIJ_STAT_OK || !s) return returnUnsupportedComponent();
    if (isCellType(QorDataCollection::QorDataType(QorColAny)) != 0 &&
        isCellType(QorDataCollection::QorDataType(QorColSymbol)) != 0)
      return returnUnsupportedComponent();
    cells.add(QorTuplePath::MakeAnyCell(_env->makeSymbol(s->getStringU())));
  }
  ++_currentCell;
  return 0;
}

int TupleCellArrayFiller::addArg(QorTupleCellArray& cells) {
  const QijHValuePtr& arg = _arguments[_currentArgument];
  switch (arg->getType()) {
    case QIJ_TYPE_BOOLEAN:
    case QIJ_TYPE_NUMBER: {
      if (_currentCell >= _expected) {
        isCellType(QorDataCollection::QorDataType(QorColNum));
        return returnUnsupportedComponent();
      }
      long c = columnOfCurrentCell();
      QorTupleCheckPosition(c, _columnCount);
      int columnType = (int)_columns[(size_t)c]->getType();
      if (columnType != QorColInt && columnType != QorColNum) return returnUnsupportedComponent();
      double d = 0;
      if (arg->toNumber(d) != QIJ_STAT_OK) return 1;
      long i = 0;
      if (exactInt32(d, i))
        cells.add(QorTuplePath::MakeIntCell(i));
      else
        cells.add(QorTuplePath::MakeNumCell(d));
      ++_currentCell;
      return 0;
    }
    case QIJ_TYPE_STRING: {
      if (_currentCell < _expected) {
        long c = columnOfCurrentCell();
        QorTupleCheckPosition(c, _columnCount);
        if ((int)_columns[(size_t)c]->getType() == QorColSymbol) {
          QijHStringPtr s;
          if (arg->toString(s) != QIJ_STAT_OK) return 1;
          cells.add(QorTuplePath::MakeAnyCell(_env->makeSymbol(s->getStringU())));
          ++_currentCell;
          return 0;
        }
      } else {
        int s = returnError(_keyMode ? QorKalMessages::SCRIPTING_TUPLE_TOOMANY_KEY_COMPONENTS
                                     : QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS,
                            (int)_expected, _currentCell + 1);
        if (s == 1) return 1;
      }
      return generalConversion(cells);
    }
    case QIJ_TYPE_ARRAY:
      return returnUnsupportedComponent();
    case QIJ_TYPE_NATIVE: {
      QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(nullptr, arg);
      if (!proxy) return generalConversion(cells);
      if (!proxy->getPointer()) return proxy->returnDeletedObjectError();
      QijCppProxyClass* cls = proxy->getProxyClass();
      QijVirtualMachine* vm = _factory->getVM();
      if (QijCppProxyClass* tupleClass = vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorTuple);
          tupleClass && cls->isSubclassOf(tupleClass)) {
        auto* tuple = static_cast<QorTupleI*>(proxy->getObject());
        if (!tuple || !tuple->getCollection() || tuple->getIndex() < 0) return returnUnsupportedComponent();
        QorTupleCollectionI* own = tuple->getCollection();
        long absolute = own->getAbsoluteIndexFromTupleIndex(tuple->getIndex());
        QorTupleCellArrayI* made = nullptr;
        if (_argumentCount == 1 && QorTupleSchemaI::equals(own->getSchema(), _set->getSchema()))
          made = own->makeTupleCells(absolute);
        else if (_hasReferences || _keyMode)
          made = own->makeKeyCells(absolute, nullptr);
        else
          made = own->makeTupleCells(absolute);
        QorTupleCellArray got(made);
        for (long i = 0; i < got.getSize(); ++i) cells.add(got[i]);
        got.end();
        _currentCell = (int)cells.getSize();
        return 0;
      }
      if (QijCppProxyClass* setClass = vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorDiscreteDataCollection);
          setClass && cls->isSubclassOf(setClass)) {
        auto* c = static_cast<QorDataCollectionI*>(proxy->getObject());
        if (!c || !(c->isIntCollection() || c->isNumCollection() || c->isAnyCollection()) || c->isTupleCollection())
          return returnUnsupportedComponent();
        cells.add(QorTuplePath::MakeAnyCell(c));
        ++_currentCell;
        return 0;
      }
      if (QijCppProxyClass* mapClass = vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorMap);
          mapClass && cls->isSubclassOf(mapClass))
        return returnUnsupportedComponent();
      return generalConversion(cells);
    }
    default:
      return generalConversion(cells);
  }
}
