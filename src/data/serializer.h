// Writes data-language text: a data handler that prints each protocol call,
// and the layout engine (indentation, separators, wrapping, output limit)
// that value printers build on.
#pragma once

#include <locale>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "language/messages/exceptions.h"
#include "src/data/data_handler.h"

class QorIntSetI;
class QorNumSetI;
class QorAnySetI;
class QorMapI;
template <class T>
class QorMap;
class QorKalObject;
class QorKalSettingsI;
class QorKalElementI;
class QorDiscreteDataCollectionI;
class QorExtractable;
class QorConstraint;
class QorConstraintMap;
class QorKalPrinterI;
class QorKalExtractableSerializerI;
class QorEnv;
class QorTuple;
class QorTupleSchemaI;
class QorTupleMap;
class QorTupleMapI;

// A stream buffer that counts what passes through it, so that positions can
// be read on streams that cannot tell them (a terminal, a pipe).
class counting_streambuf : public std::streambuf {
public:
  explicit counting_streambuf(std::streambuf* wrapped) : _wrapped(wrapped) {}
  std::streambuf* wrapped() const { return _wrapped; }
  long count() const { return _count; }

protected:
  int_type overflow(int_type c) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

private:
  std::streambuf* _wrapped;
  long _count = 0;
};

class OutputLimitReached : public QorKalExceptionImpl {
public:
  explicit OutputLimitReached(long limit);
};

class QorKalDataSerializerI : public QorKalDataHandlerI {
  QOR_RTTI_DECL(QorKalDataSerializerI, QorKalDataHandlerI)
public:
  QorKalDataSerializerI(QorEnvI* env, std::ostream& out, const char* header);
  // Display width, precision and layout flags come from the settings.
  QorKalDataSerializerI(QorEnvI* env, const QorKalSettingsI& settings, std::ostream& out, const char* header);
  // Owns the stream: flushes and deletes it at the end.
  QorKalDataSerializerI(QorEnvI* env, std::ostream* out, long precision);
  // Writes into a string stream of its own.
  QorKalDataSerializerI(QorEnvI* env, long precision);
  ~QorKalDataSerializerI() override;

  bool isKalRefCounted() const override { return true; }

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
  void endItemTupleIndex() override { endItemTupleIndex(1); }
  void endItemTupleIndex(long withColon);
  void addIntItem(long value) override;
  void addNumItem(double value) override;
  void addStringItem(char const* value) override;
  QorKalElementI* getElement(char const* name) const override;
  void executePrepare(char const* text) override;
  using QorKalDataHandlerI::executePrepare;

  void setOutputLimit(long limit) { _outputLimit = limit; }
  long outPos() const { return static_cast<long>(_out->tellp()); }
  std::ostringstream& getStringStream() const;
  void setVerbatimStrings(bool on) { _verbatimStrings = on; }
  bool isVerbatimStrings() const { return _verbatimStrings; }
  void setSameLine(bool on) { _sameLine = on; }
  bool isSameLine() const { return _sameLine; }
  // Display width and precision used without run settings.
  void setDisplayWidth(long width) { _displayWidth = width; }

  void printInt(long value);
  void printNum(double value);
  void printString(const char* text);
  void printComment(const char* text);
  void printSet(const QorIntSetI* set);
  void printSet(const QorNumSetI* set);
  // A set of symbols, written as strings.
  void printSymbolSet(const QorAnySetI* set);
  // Any discrete collection (set or range), by position.
  void printCollection(const QorDiscreteDataCollectionI* collection);

  // Arrays of every item kind; multi-dimensional arrays write one sub-array per line.
  void printArray(const QorMapI* map);
  // Modelling objects among the items go to the extractable serializer when one is given.
  void printArray(const QorMapI* map, QorKalExtractableSerializerI* extractables);
  // Each constraint becomes a quoted string of its rendering.
  void printArray(const QorConstraintMap& map);
  template <class T>
  void printArray(const QorMap<T>& map) {
    printArray(map.getImpl());
  }
  // Arrays of tuples: each item a tuple in full.
  void printArray(const QorTupleMap& map);
  void printArray(const QorTupleMapI* map);
  // The array reached by a QorKalMapHelper::AbsoluteAccessI (passed untyped),
  // modelling objects through the extractable serializer when one is given.
  void printAccess(void* access, QorKalExtractableSerializerI* extractables);
  // The label of position i of an index set ("1:", "\"a\":"), glued to what follows.
  // Tuples: in full, as a key (no colon), as an index label (key and colon).
  void printTuple(const QorTuple& tuple);
  void printTupleKey(const QorTuple& tuple);
  void printIndexTuple(const QorTuple& tuple);
  void printTupleItems(const QorTuple& tuple, long keyForm, long colon);
  void printTupleItem(const QorTuple& tuple, long column, const QorTupleSchemaI* schema);
  void printIndex(const QorDiscreteDataCollectionI* indexSet, long i);
  // The value at position i of an index set, without label punctuation.
  void printIndexValue(const QorDiscreteDataCollectionI* indexSet, long i);
  // One language value; "?" for kinds without data text.
  void printObject(const QorKalObject& value);
  // A whole element: "name = value;" or a comment line for kinds without data text.
  void printElement(const QorKalElementI& element);
  void printElementValue(const QorKalElementI& element);
  // The constraint's rendering as one quoted string, without separator.
  void printConstraint(const QorConstraint& constraint);

  const QorKalSettingsI* getSettings() const { return _settings; }
  long displayWidth() const;

  static void PrintNum(std::ostream& out, double value, long precision);
  static void PrintNumRange(std::ostream& out, double lb, double ub, long precision);
  static void PrintString(std::ostream& out, const char* text, long verbatim, long byteByByte);

  // Layout primitives.
  void item();
  void prefix();
  void open();
  void close();
  void newline(long position);
  long availableWidth(long position) const { return displayWidth() - (position - _lineStart); }
  void checkOutputLimit(long position) const;
  void setNoSeparator() { _noSeparator = true; }

private:
  void setUp(const char* header);
  long precision() const;
  bool onePerLine() const;
  bool withIndex() const;
  void printItem(const QorKalObject& value, QorKalExtractableSerializerI* extractables);
  void printTupleArray(const QorTupleMapI* map, long* path, long depth);
  QorKalPrinterI* printer();
  QorKalPrinterI* _printer = nullptr;

  const QorKalSettingsI* _settings = nullptr;

  std::ostream* _out;
  bool _ownsStream = false;
  bool _ownStringStream = false;
  std::locale _savedLocale;
  counting_streambuf* _counting = nullptr;
  long _indentation = 0;
  long _lineStart = 0;
  bool _noSeparator = false;
  bool _sameLine = true;
  long _startPosition = 0;
  long _outputLimit = -1;
  bool _verbatimStrings = false;
  long _defaultPrecision = 4;
  long _displayWidth = 70;
};

// Writes modelling objects into a data serializer; other layers derive from it
// to write decision values, evaluated expressions and the like.
class QorKalExtractableSerializerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalExtractableSerializerI, QorRttiEnvObjectI)
public:
  explicit QorKalExtractableSerializerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void printExtractable(const QorExtractable& object, QorKalDataSerializerI& serializer) = 0;
  virtual void printExtractable(const QorExtractable& object, std::ostream& out) = 0;
};

// Writes modelling objects as the language printer renders them.
class PrintingExtractableSerializer : public QorKalExtractableSerializerI {
public:
  explicit PrintingExtractableSerializer(QorEnvI* env);
  ~PrintingExtractableSerializer() override;
  PrintingExtractableSerializer(const PrintingExtractableSerializer&) = delete;
  PrintingExtractableSerializer& operator=(const PrintingExtractableSerializer&) = delete;
  // A quoted string of the rendering ("(null)" as an item for an empty handle).
  void printExtractable(const QorExtractable& object, QorKalDataSerializerI& serializer) override;
  void printExtractable(const QorExtractable& object, std::ostream& out) override;

private:
  QorKalPrinterI* _printer;
};

// The handle: builds a serializer in the environment.
// TEMPORARY: the run settings are passed as the settings object itself until
// the settings handle exists; a null one counts as an empty handle.
class QorKalDataSerializer {
public:
  explicit QorKalDataSerializer(QorKalDataSerializerI* impl = nullptr) : _impl(impl) {}
  QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out);
  // An empty header text when withHeader is non-zero, no header otherwise.
  QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out, long withHeader);
  QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out, const char* header);
  QorKalDataSerializer(const QorEnv& env, std::ostream& out);
  QorKalDataSerializerI* getImpl() const { return _impl; }
  QorKalDataSerializerI* operator->() const { return _impl; }
  void end() {
    delete _impl;
    _impl = nullptr;
  }

private:
  QorKalDataSerializerI* _impl;
};
