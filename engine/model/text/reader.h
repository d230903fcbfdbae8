// The model text reader: reads a text of the engine model format into an
// engine model, with its names, object identifiers, parameters, search
// phases and KPIs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/text/scanner.h"
#include "engine/model/text/symbol_table.h"
#include "engine/presolve/layer_solution.h"

class QacLaTransitionMatrix;
class QacParameterSet;
struct QacLaOperation;

// What the reader knows of the transition matrix it is reading.
struct QacLaTMatrixState {
  bool inside = false;
  QacLaTransitionMatrix* node = nullptr;
  long size = -1;
  int32_t compacted = 2;   // 2 not given, 0 yes, 1 no
  int32_t semiConvex = 2;  // the same
  long wildcardIndex = -1;
  bool lMinGiven = false;
  long lMin = 0;
  bool lMinWildcardGiven = false;
  long lMinWildcard = 0;
  long row = -1;
  long column = -1;
};

class QacLaModelReader : public QacLaModelReaderBase {
 public:
  static constexpr long CurrentVersion = 22120;

  // The reader takes its switches from parameters and resets them to their
  // defaults, keeping ForbidIncludeDirective; the parameters section of the
  // text writes into them. Without parameters that section names nothing.
  explicit QacLaModelReader(QacLaModel* model, QacParameterSet* parameters = nullptr);
  ~QacLaModelReader();
  QacLaModelReader(const QacLaModelReader&) = delete;
  QacLaModelReader& operator=(const QacLaModelReader&) = delete;

  // Reads a stream, or the named file when the stream is null; true when no
  // error was stored.
  bool read(std::istream* stream, const char* name);
  bool readText(const std::string& text, const char* name);

  long getCompatibilityVersion() const { return _switches.compatibilityVersion; }
  // The search phases the text gave, in order.
  const std::vector<QacLaObject*>& getSearchPhases() const { return _searchPhases; }
  const std::vector<long>& getObjectIDs() const { return _objectIds; }
  // The starting point the text gave, or null; it stays the reader's
  // unless taken.
  QacLaSolution* getStartingPoint() const { return _startingPoint.get(); }
  std::unique_ptr<QacLaSolution> takeStartingPoint() { return std::move(_startingPoint); }

  // Operations of the grammar.
  void setName(const QacLaLocation& location, QacLaObject* node, const char* name);
  bool parseIdentifier(const QacLaLocation& location, const char* name, QacLaParameter& out);
  bool parseFunction(const QacLaLocation& location, const char* name, QacLaParamList* list, QacLaParameter& out);
  bool parseOperator(const QacLaLocation& location, const QacLaOperation* operation, const QacLaParameter& left,
                     const QacLaParameter* right, QacLaParameter& out);
  bool parseTypedArray(const QacLaLocation& location, const char* name, QacLaParamList* list, QacLaParameter& out);
  // The interned argument keyword, or null after error 5.
  const char* getAttribute(const QacLaLocation& location, const char* name);
  void addConstraint(const QacLaLocation& location, QacLaObject* node, bool report);
  bool createRange(const QacLaLocation& location, const QacLaParameter& low, const QacLaParameter& high,
                   QacLaParameter& out);
  bool createPair(const QacLaLocation& location, const QacLaParameter& a, const QacLaParameter& b, QacLaParameter& out);
  bool createTriplet(const QacLaLocation& location, const QacLaParameter& a, const QacLaParameter& b,
                     const QacLaParameter& c, QacLaParameter& out);
  bool createArray(const QacLaLocation& location, QacLaParamList* list, QacLaParameter& out);
  // The node of a node parameter, the shared constant of a number.
  QacLaObject* getAsNode(const QacLaParameter& p);
  bool getValue(const QacLaParameter& p, double& value);
  void checkVersion(const QacLaLocation& location, long a, long b, long c, long d);
  void checkVersion(const QacLaLocation& location, const char* text);
  void checkVersion(const QacLaLocation& location, double x);
  void checkArchBits(const QacLaLocation& location, long bits);
  void setObjectIDs(const QacLaLocation& location, std::vector<long>& list);
  void applyObjectIDs();
  void setZTRParameter(const QacLaLocation& location, const char* name, double value);
  void setZTRParameter(const QacLaLocation& location, const char* name, const QacLaLocation& valueLocation,
                       const char* valueName);
  bool startSearchSection(const QacLaLocation& location);
  void addSearchPhase(QacLaObject* phase) { _searchPhases.push_back(phase); }
  void addKPI(const QacLaLocation& location, const char* name);
  void addKPI(const QacLaLocation& location, QacLaObject* node, const char* name);
  bool startStartingPointSection(const QacLaLocation& location);
  // The written forms of a starting-point value.
  enum SolutionForm { ParenthesisedForm, BracketedForm, FunctionForm };
  // One value statement of the starting point: the named variable gets the
  // list's value when the form and the values fit its type.
  void setSolutionValue(const QacLaLocation& nameLocation, const char* name, const QacLaLocation& valueLocation,
                        SolutionForm form, const char* function, const QacLaParamList& list);
  // Transition matrices; false (or null) sends the parser into recovery.
  bool startTMatrix();
  bool readSimpleTMatrix(QacLaParamList* list);
  bool setTMatrixSize(const QacLaLocation& location, double c);
  bool setTMatrixCompacted(const QacLaLocation& location, long yes);
  bool setTMatrixSemiConvexity(const QacLaLocation& location, long yes);
  bool setTMatrixLMinTI(const QacLaLocation& location, double c);
  bool setTMatrixLMinTIWildcard(const QacLaLocation& location, double c);
  bool setTMatrixWildcardIndex(const QacLaLocation& location, double c);
  bool startTMatrixValues(const QacLaLocation& location);
  bool setNextTMatrixValue(const QacLaLocation& location, double v);
  bool endTMatrixValues(const QacLaLocation& location);
  bool startTMatrixMapping(const QacLaLocation& location);
  bool setTMatrixMapping(const QacLaLocation& typeLocation, double t, const QacLaLocation& indexLocation, double i);
  QacLaTransitionMatrix* finishTMatrix(const QacLaLocation& location);
  void destroyTMatrix();
  void setTMatrixDefaults();

  QacLaScanSwitches& getSwitches() { return _switches; }
  QacLaErrorReporter* reporter() const;
  QacLaModel* model() const { return _model; }

 private:
  bool run();
  // A node parameter for a built node at its location; false for none.
  template <class F>
  QacLaObject* build(const QacLaLocation& location, const char* what, F&& construct);
  bool nodeResult(const QacLaLocation& location, QacLaObject* node, QacLaParameter& out);
  bool isCompatibilityWindow() const { return _switches.compatibilityKeywords(); }
  QacLaObject* createUnknownFlavorArray(const QacLaLocation& location, QacLaParamList* list);
  bool setTMatrixYesNo(const QacLaLocation& location, const char* name, int32_t& field, long yes);
  QacLaObject* getSolutionObject(const QacLaLocation& location, const char* name);
  void setIntVarSolutionValue(const QacLaObject* var, const QacLaLocation& location,
                              const QacLaLocation& valueLocation, const QacLaParamList& list);
  void setFloatVarSolutionValue(const QacLaObject* var, const QacLaLocation& location,
                                const QacLaLocation& valueLocation, const QacLaParamList& list);

  QacFastAllocator _allocator;
  QacLaScanSwitches _switches;
  bool _automaticCompatibility = true;
  bool _strictIdCount = false;
  std::unique_ptr<QacLaScanner> _scanner;
  QacSymbolTable<QacLaObject*> _names;
  std::vector<long> _objectIds;
  bool _hasObjectIds = false;
  std::vector<long> _constantMarks;
  QacLaObject* _lastAdded = nullptr;
  QacParameterSet* _parameterSet;
  std::vector<QacLaObject*> _searchPhases;
  bool _searchSectionSeen = false;
  bool _startingPointSeen = false;
  QacLaLocation _searchLocation;
  QacLaLocation _startingPointLocation;
  std::unique_ptr<QacLaSolution> _startingPoint;
  QacLaTMatrixState _tmatrix;

  friend class QacLaParser;
};
