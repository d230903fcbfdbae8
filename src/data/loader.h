// Loaders that take data-language callbacks into model values: the default
// loader refusing everything with located messages, the element loader that
// fills the elements of a model's element table, and its value loaders.
#pragma once

#include <deque>
#include <string>

#include "language/messages/exceptions.h"
#include "language/types/value.h"
#include "src/data/data_handler.h"

class QorKalElementTable;
class QorKalSettingsI;
class QorKalType;
class QorMapI;
class QorDiscreteDataCollectionI;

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

class QorKalDataElementLoader : public QorKalDataDefaultLoader {
  QOR_RTTI_DECL(QorKalDataElementLoader, QorKalDataDefaultLoader)
public:
  class ValueLoader;
  class PrimitiveValueLoader;
  class SetValueLoader;
  class ArrayValueLoader;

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
  long handlesCustom(char const* kind) override { return 0; }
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

private:
  void addNum(double value);

  QorKalType const* _itemType;
  QorDiscreteDataCollectionI* _target;
  bool _checks = true;
};

class QorKalDataElementLoader::ArrayValueLoader : public ValueLoader {
public:
  ArrayValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value);
  void startArray() override;
  void endArray() override;
  void startSet() override;
  void setItemIntIndex(long index) override;
  void setItemNumIndex(double index) override;
  void setItemStringIndex(char const* index) override;
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  void checkSize() const;

private:
  void setIndexPosition(long position, std::string const& given);

  QorKalType const* _itemType;
  QorKalType const* _indexType;
  QorMapI* _array;
  QorDiscreteDataCollectionI* _indexSet;
  long _position = 0;
  bool _sequential = true;
};
