// Loaders that take data-language callbacks into model values: the default
// loader refusing everything with located messages, the element loader that
// fills the elements of a model's element table, and its value loaders.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "language/types/value.h"
#include "src/data/data_handler.h"

class QorKalElementTable;
class QorKalSettingsI;
class QorKalType;
class QorMapI;
class QorDiscreteDataCollectionI;
class QorKalTupleType;
class QorTupleCollectionI;
class QorTupleCellArrayI;
class QorTupleSetI;
class QorTupleMapI;

class QorKalDataDefaultLoader : public QorKalDataConnectionHandlerI {
  QOR_RTTI_DECL(QorKalDataDefaultLoader, QorKalDataConnectionHandlerI)
public:
  class Error : public QorKalExceptionImpl {
  public:
    explicit Error(QorKalMessageImpl const& message) : QorKalExceptionImpl(message) {}
  };
  class InvalidIndex : public Error {
  public:
    explicit InvalidIndex(long index);
    explicit InvalidIndex(double index);
    explicit InvalidIndex(std::string const& index);
    explicit InvalidIndex(char const* index);
  };
  class ArraySize : public Error {
  public:
    explicit ArraySize(long expected);
  };
  class TupleNotOpen : public Error {
  public:
    TupleNotOpen(long count, long isKey);
  };
  class TupleNotClosed : public Error {
  public:
    TupleNotClosed(long count, long isKey);
  };

  explicit QorKalDataDefaultLoader(QorEnvI* env) : QorKalDataConnectionHandlerI(env) {}
  ~QorKalDataDefaultLoader() override {}

  void startElement(char const* name, long override) override;
  void endElement() override;
  void setElement(QorKalElementI& element) override;
  void invoke(char const* name, char const* function) override;
  void startArray() override;
  void endArray() override;
  void startIndexedArray() override;
  void endIndexedArray() override;
  void startTuple() override;
  void endTuple() override;
  void startNamedTuple() override;
  void endNamedTuple() override;
  void startSet() override;
  void endSet() override;
  void setItemIntIndex(long index) override;
  void setItemNumIndex(double index) override;
  void setItemStringIndex(char const* index) override;
  void setItemName(char const* name) override;
  void startItemTupleIndex() override;
  void endItemTupleIndex() override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  QorKalElementI* getElement(char const* name) const override;
  void executePrepare(char const* text) override;
  void executePrepare(QorKalScriptThunkI& thunk) override;
  void endOfDataSource(QorKalDataSourceI const& source) override {}
  void sheetConnection(char const* name, char const* spec) override;
  void sheetReadElement(char const* element, char const* connection, char const* spec) override;
  void sheetWriteElement(char const* element, char const* connection, char const* spec) override;
  void setPublishingLocation(QorKalLocationI const& location) override {}
  long handlesCustom(char const* kind) override;
  void customConnection(char const* name, char const* text1, char const* text2, char const* kind) override;
  void customReadElement(char const* element, char const* connection, char const* spec,
                         char const* kind) override;
  void customPublishElement(char const* element, char const* connection, char const* spec,
                            char const* kind) override;
  // What the loader stands for, named by the refusals.
  virtual std::string getExpectedInfo() const { return "?"; }

protected:
  [[noreturn]] void refuse(QorKalMessages::Key const& key) const;
  [[noreturn]] void refuse(QorKalMessages::Key const& key, std::string const& value) const;
  [[noreturn]] void refuse(QorKalMessages::Key const& key, long value) const;
  [[noreturn]] void refuse(QorKalMessages::Key const& key, double value) const;
  [[noreturn]] static void internal(char const* operation, int line);
};

class QorKalDataSourceI;
class QorKalCustomDataHandlers;
class QorKalDataScripting;
class QorKalCustomDataHandlerI;

class QorKalDataElementLoader : public QorKalDataDefaultLoader {
  QOR_RTTI_DECL(QorKalDataElementLoader, QorKalDataDefaultLoader)
public:
  class ValueLoader;
  class PrimitiveValueLoader;
  class SetValueLoader;
  class ArrayValueLoader;
  class TupleValueLoader;

  // TEMPORARY: built over the element table and the settings of the model
  // being loaded until the model builder hands itself over.
  QorKalDataElementLoader(QorKalElementTable& table, QorKalSettingsI const& settings);
  ~QorKalDataElementLoader() override;

  // A new source starts with no element open: what a failed source left is dropped.
  void setCurrentDataSource(QorKalDataSourceI const& source);
  QorKalValue& getValue(char const* name, long override);
  void resolveElement(char const* name, QorKalValue const& value);
  void resolveElement(QorKalElementI const& element);
  QorKalElementTable& getElementTable() const { return _table; }
  QorKalSettingsI const& getSettings() const { return _settings; }

  ValueLoader* pushValueLoader(QorKalValue const& value);
  // Pushes an already made loader (tuples and their nested parts).
  ValueLoader* pushLoader(ValueLoader* loader);
  QorKalValue popValueLoader();
  ValueLoader* currentLoader() const;

  void startElement(char const* name, long override) override;
  void endElement() override;
  void setElement(QorKalElementI& element) override;
  void invoke(char const* name, char const* function) override;
  void startArray() override;
  void endArray() override;
  void startIndexedArray() override;
  void endIndexedArray() override;
  void startTuple() override;
  void endTuple() override;
  void startNamedTuple() override;
  void endNamedTuple() override;
  void startSet() override;
  void endSet() override;
  void setItemIntIndex(long index) override;
  void setItemNumIndex(double index) override;
  void setItemStringIndex(char const* index) override;
  void setItemName(char const* name) override;
  void startItemTupleIndex() override;
  void endItemTupleIndex() override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  QorKalElementI* getElement(char const* name) const override;
  void endOfDataSource(QorKalDataSourceI const& source) override;
  // Spreadsheet data is not supported: connection and read statements are refused,
  // and a write cannot name a defined connection.
  void sheetConnection(char const* name, char const* spec) override;
  void sheetReadElement(char const* element, char const* connection, char const* spec) override;
  void sheetWriteElement(char const* element, char const* connection, char const* spec) override;
  long handlesCustom(char const* kind) override;
  void customConnection(char const* name, char const* text1, char const* text2, char const* kind) override;
  void customReadElement(char const* element, char const* connection, char const* spec,
                         char const* kind) override;
  void customPublishElement(char const* element, char const* connection, char const* spec,
                            char const* kind) override;
  // The model's registered custom data handlers; none: custom statements are not recognised.
  void setCustomDataHandlers(QorKalCustomDataHandlers const* handlers) { _customHandlers = handlers; }
  // Tells every registered handler to close its connections.
  void closeCustomConnections();
  // The model's script engine for `prepare` blocks and `invoke` clauses; none: they are refused.
  void setDataScripting(QorKalDataScripting* scripting) { _scripting = scripting; }
  void executePrepare(char const* text) override;
  void executePrepare(QorKalScriptThunkI& thunk) override;
  std::string getExpectedInfo() const override;
  char const* resolveString(char const* text) const;

private:
  bool isOverrideSource() const;

  QorKalElementTable& _table;
  QorKalSettingsI const& _settings;
  QorKalDataSourceI const* _source = nullptr;
  std::deque<ValueLoader*> _stack;
  char const* _elementName = nullptr;
  ValueLoader* _topLoader = nullptr;
  bool _justStarted = false;
  QorKalCustomDataHandlers const* _customHandlers = nullptr;
  QorKalCustomDataHandlerI* _lastCustomHandler = nullptr;
  QorKalDataScripting* _scripting = nullptr;
};

class QorKalDataElementLoader::ValueLoader : public QorKalDataDefaultLoader {
public:
  ValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value);
  ~ValueLoader() override {}
  std::string getExpectedInfo() const override;
  QorKalValue const& getValue() const { return _value; }
  QorKalType const& getExpectedType() const { return *_type; }

protected:
  QorKalDataElementLoader& _owner;
  QorKalValue _value;
  QorKalType const* _type;
};

class QorKalDataElementLoader::PrimitiveValueLoader : public ValueLoader {
public:
  using ValueLoader::ValueLoader;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
};

class QorKalDataElementLoader::SetValueLoader : public ValueLoader {
public:
  SetValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value);
  void endSet() override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  void startTuple() override;
  void startNamedTuple() override;
  ~SetValueLoader() override;

private:
  void addNum(double value);

  QorKalType const* _itemType;
  QorDiscreteDataCollectionI* _target;
  bool _checks = true;
  QorTupleCellArrayI* _row = nullptr;  // one flat row reused by every tuple item
};

class QorKalDataElementLoader::ArrayValueLoader : public ValueLoader {
public:
  ArrayValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value);
  // A level of an array of tuples: the positions of the levels above are fixed.
  ArrayValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value, QorTupleMapI* tuples,
                   std::vector<long> prefix);
  void startArray() override;
  void endArray() override;
  void startSet() override;
  void setItemIntIndex(long index) override;
  void setItemNumIndex(double index) override;
  void setItemStringIndex(char const* index) override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  void startItemTupleIndex() override;
  void startTuple() override;
  void startNamedTuple() override;
  void checkSize() const;
  ~ArrayValueLoader() override;

private:
  void setIndexPosition(long position, std::string const& given);
  // Looks the index tuple read last up in the index set.
  void resolveTupleIndex();

  QorKalType const* _itemType;
  QorKalType const* _indexType;
  QorMapI* _array;
  QorDiscreteDataCollectionI* _indexSet;
  long _position = 0;
  bool _sequential = true;
  QorTupleCellArrayI* _indexRow = nullptr;  // key cells of index tuples
  bool _indexPending = false;
  // Arrays of tuples: the array, and the positions of the levels above this one.
  QorTupleMapI* _tuples = nullptr;
  std::vector<long> _prefix;
  long size() const;
  char const* arrayName() const;
  void startTupleItem(bool named);
};

// Flat layout of a tuple type: its leaf components in order (nested tuples
// walked depth first) and, per component, its first leaf and leaf count.
struct QorKalTupleLayout {
  std::vector<QorKalType const*> leaves;
  std::vector<long> first;
  std::vector<long> width;
  // referenced: own columns that refer to other tuple sets; those, and every
  // tuple component of a key type, are laid out as their key components.
  explicit QorKalTupleLayout(QorKalTupleType const& type, std::vector<long> const* referenced = nullptr);
};

// One tuple written into a flat row of cells: positional (brackets inside
// only group), named (components by name, nested tuples by their own
// loader), or an index tuple (key components only, never committed).
class QorKalDataElementLoader::TupleValueLoader : public ValueLoader {
public:
  enum Mode { Positional, Named, Nested, Index, Element };
  // A tuple element: the row of its tuple is rewritten in place.
  TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value);
  ~TupleValueLoader() override;
  // The element's opening bracket tells the form: "#<" named, "<" positional.
  void setNamed(bool named) { _mode = named ? Named : Positional; }
  // target: the collection a closed tuple is committed into (none for
  // nested and index tuples); row: the flat cells, leaf offset first.
  TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value, Mode mode, QorTupleSetI* target,
                   QorTupleCellArrayI* row, long first, long check);
  // An item of an array of tuples: the tuple rewrites the line of the item collection.
  TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value, bool named,
                   QorTupleCollectionI* items, long line);
  void startTuple() override;
  void endTuple() override;
  void startNamedTuple() override;
  void endNamedTuple() override;
  void endItemTupleIndex() override;
  void setItemName(char const* name) override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  void startSet() override;
  void startArray() override;
  // The last committed row, -1 before.
  long getLastIndex() const { return _lastIndex; }

private:
  QorKalType const* currentLeaf() const;
  long cellOf() const;
  void checkRoom() const;
  void advance(long leaves);
  void close();
  QorKalType const* nestedType(long component) const;

  Mode _mode;
  QorKalTupleType const* _tuple;
  QorKalTupleLayout _layout;
  QorTupleSetI* _target;
  QorTupleCellArrayI* _row;
  long _first;
  long _check;
  long _filled = 0;     // leaves (positional) or components (named) given
  long _component = 0;  // named: the component the next item goes to
  long _depth = 0;
  long _lastIndex = -1;
  std::vector<long> _referenced;  // own columns referring to other tuple sets
  QorTupleCellArrayI* _ownRow = nullptr;
  QorTupleCollectionI* _elementCollection = nullptr;
  long _elementLine = -1;  // the line an item of an array of tuples rewrites
};
