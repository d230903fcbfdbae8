// Tuple cells from the arguments of a script method call: the components of
// one tuple, given in full, as key components only, or as sub-tuples.
#pragma once

#include <vector>

#include "language/tuples/tupleset.h"
#include "src/script/proxies.h"

class QorColumnDefinitionI;

class TupleCellArrayFiller {
public:
  TupleCellArrayFiller(QorKalScriptFactory& factory, QorTupleCollectionI* set, QijHValuePtr const* arguments,
                       int count, long keysOnly);

  // 0 complete and converted, 1 error raised, 2 failed silently.
  int fillCells(QorTupleCellArray& cells);
  int addArg(QorTupleCellArray& cells);
  // 0 when the current cell takes a value of the data type.
  int isCellType(QorDataCollection::QorDataType type) const;
  int returnError(QorKalMessages::Key const& key, int expected, int found) const;
  int returnUnsupportedComponent() const;

  void setReportErrors(int on) { _reportErrors = on; }
  bool isKeyMode() const { return _keyMode; }
  long getExpected() const { return _expected; }
  long getColumnCount() const { return _columnCount; }
  long getKeyCount() const { return _totalKeyIndexes.getImpl() ? _totalKeyIndexes.getSize() : 0; }
  int getCurrentCell() const { return _currentCell; }

private:
  long columnOfCurrentCell() const;
  int generalConversion(QorTupleCellArray& cells);
  void convertCells(QorTupleCellArray& cells) const;

  QorKalScriptFactory* _factory;
  QorEnvI* _env;
  std::vector<QorColumnDefinitionI*> _columns;
  long _columnCount = 0;
  long _expected = 0;
  QorIntArray _totalKeyIndexes;
  QorTupleCollectionI* _set;
  QijHValuePtr const* _arguments;
  int _argumentCount;
  bool _keyMode = false;
  bool _hasReferences = false;
  int _reportErrors = 1;
  int _currentArgument = 0;
  int _currentCell = 0;
};
