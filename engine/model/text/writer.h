// The model text writer: an engine model, one of its nodes or a conflict
// submodel as text that the model reader reads back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/util/printf.h"
#include "engine/model/catalog/parsed_args.h"
#include "engine/model/location.h"

class QacCPEngineI;
class QacLaModel;
class QacLaObject;
class QacLaSignature;
class QacLaCPConverter;
class QacLaSolution;
class QacParameterSet;

class QacLaModelWriterI {
 public:
  enum Form { Dump = 0, ConflictForm = 1, Export = 2 };
  enum NamingMode { NamesAsStored = 0, NamesWithExtensions = 1, Anonymous = 2, Debug = 3, NotComputed = 4 };
  static constexpr int NbPriorities = 17;

  explicit QacLaModelWriterI(QacLaModel* model, bool lockModel = false);
  ~QacLaModelWriterI();
  QacLaModelWriterI(const QacLaModelWriterI&) = delete;
  QacLaModelWriterI& operator=(const QacLaModelWriterI&) = delete;

  // The whole model; the engine may be null (no engine lines, parameters
  // or search section).
  void write(std::ostream& stream, QacCPEngineI* engine) { write(stream, engine, nullptr); }
  void write(std::ostream& stream) { write(stream, static_cast<QacCPEngineI*>(nullptr)); }
  // With a solution, its values as the starting point section.
  void write(std::ostream& stream, QacCPEngineI* engine, const QacLaSolution* solution);
  // The phases of the search section, in order; none writes no section.
  void setSearchPhases(const std::vector<const QacLaObject*>& phases) { _searchPhases = phases; }
  // Variables with the domains they have in the engine that converted the
  // model, and the objective's current bounds; null writes model domains.
  void setCurrentDomains(const QacLaCPConverter* converter) { _domains = converter; }
  // The parameters section's set: the engine's unless one is given.
  void setParameters(const QacParameterSet* parameters) { _parameters = parameters; }
  // One node on its own, without statement end.
  void write(std::ostream& stream, const QacLaObject* node);
  // One node with its "#line" directive, then ";" and a line end.
  void writeWithLocation(std::ostream& stream, const QacLaObject* node);
  // A conflict submodel: the listed top-level nodes and what they use.
  void writeConflict(std::ostream& stream, const std::vector<QacLaObject*>& members,
                     const std::vector<QacLaObject*>& possibleMembers, const std::vector<QacLaObject*>& others);

  int getForm() const { return _form; }
  void setForm(int form) { _form = form; }
  int getNamingMode() const { return _namingMode; }
  void setNamingMode(int mode) { _namingMode = mode; }
  void setComments(bool on) { _comments = on; }
  void setVersionBlock(bool on) { _versionBlock = on; }
  void setWriteLocations(bool on) { _writeLocations = on; }
  // Every node under its default name in dumps (the engine's model anonymizer).
  void setAnonymizer(bool on) { _anonymizer = on; }
  bool isLocked() const { return _locked; }
  void lock(QacCPEngineI* engine);
  void unlock();
  void cleanupNames();

  // The node identifiers in the order a reader creates the nodes.
  const std::vector<long>& getRecordedIds() const { return _recorded; }

  // Words a name must not be written as.
  static const char* const ReservedWords[10];
  static bool IsReservedWord(const char* name);
  // Type name, "_" and identifier.
  static void GetDefaultName(const QacLaObject* node, char* buffer, std::size_t size);

 private:
  struct StackItem {
    const QacLaObject* node;
    const QacLaSignature* signature;
    QacLaParamList* args;
    int64_t next;
    bool parenthesised;
    bool array;
  };
  struct QueueElement {
    const QacLaObject* node;
    long priority;
    long fileOrder;
    long line;
    long id;
  };

  // Runs a write in round-to-nearest and cleans up on every way out.
  template <class F>
  void guardedWrite(F&& body);
  void initialize(std::ostream& stream, QacCPEngineI* engine, bool withPriorities);
  void cleanup();
  void checkNames();
  void calcPriorities();
  long calcAddedConstraintPriority(const QacLaObject* node) const;
  void doWrite(const QacLaSolution* solution);
  void writePreamble();
  void writeSolution(const QacLaSolution* solution, const char* prefix);
  void writeZTRParameters(const QacParameterSet* parameters);
  void writeSearchSection();
  void writeCurrentObjectiveBounds();
  const QacLaObject* findObjective() const;
  // The arguments of a variable from its engine domain, or null.
  QacLaParamList* currentDomainArguments(const QacLaObject* node) const;
  void writeModel();
  void writeKPIs();
  void writeAliases();
  void writeIds();
  void writeHeader(long priority);
  void writeHeaderLine(const char* title);

  bool isAddedAutomatically(const QacLaObject* node) const;
  bool isTopLevel(const QacLaObject* node) const;
  bool needsName(const QacLaObject* node) const;
  bool nameNeedsIdExtension(const QacLaObject* node) const;
  void writeName(const QacLaObject* node);
  void writeNameInternal(const char* text, bool extension, long id);
  // A KPI or alias name: an "@" is added when it is a reserved word.
  void writeFreeName(const char* text);
  const char* storedName(const QacLaObject* node) const;

  void markReady(const QacLaObject* node);
  void processNewReady();
  void process(const QacLaObject* node, long priority);
  void push(const QacLaObject* node, long priority);
  QueueElement pop();

  void writeObject(const QacLaObject* node);
  void lowLevelWrite(const QacLaObject* node);
  bool specialWrite(const QacLaObject* node);
  void writeHumanScalProd(const QacLaObject* node);
  bool isWrittenByName(const QacLaObject* node) const;
  bool needsParenthesis(const QacLaObject* node, int nodeClass) const;
  void writeArgument(const QacLaParameter& p);
  void finishItem(StackItem& item);
  void record(const QacLaObject* node);

  void writeLocation(const QacLaLocation& location);
  void resetLocation();
  long fileOrder(const char* file);

  QacLaModel* _model;
  QacCPEngineI* _engine = nullptr;
  std::ostream* _out = nullptr;
  int _form = Dump;
  int _namingMode = NotComputed;
  bool _writeLocations = true;
  bool _comments = true;
  bool _versionBlock = true;
  bool _anonymizer = false;
  bool _locked = false;
  bool _lockModel = false;
  bool _conflict = false;
  bool _kpisWritten = false;
  bool _singleNode = false;
  long _useCount = 0;
  const QacLaObject* _topNode = nullptr;
  const QacLaObject* _objectiveAnchor = nullptr;
  long _nodeCount = 0;
  std::locale _savedLocale;
  std::vector<QueueElement> _queue;
  std::vector<const QacLaObject*> _implicit;
  bool _headerWritten[NbPriorities] = {};
  bool _headerGroupWritten[NbPriorities] = {};
  std::vector<StackItem> _stack;
  std::vector<long> _pending;
  std::vector<signed char> _priority;
  std::vector<bool> _unique;
  bool _hasUnique = false;
  std::vector<long> _recorded;
  std::vector<const QacLaObject*> _searchPhases;
  const QacParameterSet* _parameters = nullptr;
  const QacLaCPConverter* _domains = nullptr;
  std::vector<signed char> _conflictStatus;
  std::vector<const char*> _fileOrder;
  const char* _currentFile = nullptr;
  long _currentLine = -1;
};

// A caller's configuration of the model's writer for one use.
class QacLaModelWriter {
 public:
  QacLaModelWriter(QacLaModelWriterI* writer, QacCPEngineI* engine);
  ~QacLaModelWriter();
  QacLaModelWriter(const QacLaModelWriter&) = delete;
  QacLaModelWriter& operator=(const QacLaModelWriter&) = delete;
  QacLaModelWriterI* operator->() const { return _impl; }
  QacLaModelWriterI* getImpl() const { return _impl; }

 private:
  QacLaModelWriterI* _impl;
};

// A node inside a message: written in the debug naming mode.
class QacLaDebugFormatter : public QacFormatter {
 public:
  explicit QacLaDebugFormatter(const QacLaObject* node) : _node(node) {}
  void write(std::ostream& stream) const override;

 private:
  const QacLaObject* _node;
};

// The whole model as a dump, through a writer made for it.
void QacLaWriteModel(std::ostream& stream, QacLaModel* model, QacCPEngineI* engine = nullptr,
                     const QacLaSolution* solution = nullptr);
