// Conversion of an engine model into engine variables and constraints.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/model/convert/conversion.h"
#include "engine/model/node.h"

class QacLaCatalog;
class QacLaModel;
class QacLaSignature;
class QacLaTraverser;
class QacObjective;
class QacZTRConstraintI;
class QacZTRFloatExpI;
class QacZTRIntExpI;
class QacZTRIntVarI;
class QacZTRManagerI;

// What the converter needs of the engine that owns it: its manager, its
// parameters and its objective. The tree-search engine implements it.
class QacLaConverterHost {
 public:
  // Engine parameter ids read by the conversion.
  enum : long {
    AllDiffInferenceLevel = 2,
    DistributeInferenceLevel = 3,
    CountInferenceLevel = 4,
    SequenceInferenceLevel = 5,
    AllMinDistanceInferenceLevel = 6,
    SearchConfiguration = 48,
    CountDifferentInferenceLevel = 104,
    ConversionCleanup = 1057,
  };
  virtual ~QacLaConverterHost() = default;
  virtual QacZTRManagerI* getManager() const = 0;
  // Inference level of a constraint family (Basic unless set).
  virtual long getFilterLevel(long id) const;
  virtual long getIntParameter(long id) const;
  // The engine's objective: type 1 simple, 2 static, 3 dynamic
  // lexicographic; direction 1 minimize, -1 maximize; one of the two
  // criteria entries is set per position.
  virtual QacObjective* createObjective(long type, long direction, long n, QacZTRIntExpI** ints,
                                        QacZTRFloatExpI** floats) = 0;
  virtual void setObjective(QacObjective* objective) = 0;
  virtual void resetObjective() {}
  virtual void whenStrategyManagerInitialize() {}
};

class QacLaConverter {
 public:
  QacLaConverter(QacLaConverterHost* engine, const char* name);
  virtual ~QacLaConverter();
  virtual bool convert(const QacLaModel* model) = 0;
  QacAllocator* getAllocator() { return &_allocator; }
  const char* getName() const { return _name; }
  QacLaConverterHost* getEngine() const { return _engine; }

 protected:
  QacFastAllocator _allocator;
  char* _name = nullptr;
  QacLaConverterHost* _engine;
};

class QacLaCPConverter : public QacLaConverter {
 public:
  class PlugIn {
   public:
    PlugIn(QacLaCPConverter* converter, const char* name);
    virtual ~PlugIn();
    // False when the model was found infeasible.
    virtual bool convert(const QacLaModel* model) = 0;
    const char* getName() const { return _name; }
    long getGroupedCount() const { return _grouped; }
    void initialize() { _grouped = 0; }

   protected:
    QacLaCPConverter* _converter;
    char* _name = nullptr;
    long _grouped = 0;
  };
  class RegularPlugIn : public PlugIn {
   public:
    explicit RegularPlugIn(QacLaCPConverter* c) : PlugIn(c, "regularPlugIn") {}
    bool convert(const QacLaModel* model) override;
  };

  // The engine names its converter "Regular_CP_Converter".
  QacLaCPConverter(QacLaConverterHost* engine, const char* name);
  ~QacLaCPConverter() override;
  QacLaCPConverter(const QacLaCPConverter&) = delete;
  QacLaCPConverter& operator=(const QacLaCPConverter&) = delete;

  void initialize();
  // The whole conversion; false when the engine failed or the model is
  // inconsistent (the false constraint is then posted).
  bool convert(const QacLaModel* model) override;
  bool convertInPresolve(const QacLaModel* model);
  bool regularConversion(QacLaObject* node);
  bool convertPersistentObjects(const QacLaModel* model);
  void setConversion(const QacLaObject* node, QacLaCPConversion* record);
  QacLaCPConversion* getConversion(const QacLaObject* node) const {
    const long id = node->getId();
    return id < _tableCount ? _table[id] : nullptr;
  }
  QacLaCPConversion* getConversionOrLast(const QacLaObject* node, QacLaFlavor flavor) const;
  void removeConversion(const QacLaObject* node);
  void clearConversions();
  void done(const QacLaObject* node);
  bool isDone(const QacLaObject* node) const;
  void add(QacZTRConstraintI* constraint);
  void unplug(PlugIn* plugIn);
  void propagateDoneDown(const QacLaModel* model);
  long getNbConstraintsGrouped() const;
  void saveMemory(const QacLaModel* model);
  void end();
  void setRecording(bool on) {
    _recording = on;
    if (on) _recorded.clear();
  }
  const std::vector<QacLaObject*>& getRecordedNodes() const { return _recorded; }
  long getNbPlugIns() const { return long(_plugIns.size()); }
  PlugIn* getPlugIn(long i) const { return _plugIns[i]; }

  QacZTRManagerI* getManager() const { return _manager; }
  // The node's engine object in one flavor (the node must be converted).
  void* getQacObject(const QacLaObject* node, QacLaFlavor flavor) const;
  QacZTRIntExpI* getConvertedIntExpr(const QacLaObject* node) const;
  QacZTRFloatExpI* getConvertedFloatExpr(const QacLaObject* node) const;
  QacZTRIntVarI* getConvertedIntVar(const QacLaObject* node) const;
  QacZTRConstraintI* getConvertedConstraint(const QacLaObject* node) const;
  QacZTRIntExpI** getConvertedIntExprArray(const QacLaObject* node) const;
  QacZTRConstraintI** getConvertedBoolExprArray(const QacLaObject* node) const;
  QacZTRIntVarI** getConvertedIntVarArray(const QacLaObject* node) const;
  QacZTRFloatExpI** getConvertedFloatExprArray(const QacLaObject* node) const;
  // Every converted node whose head is an integer variable, in id order,
  // into a new array of the manager (size in front, see QacLaEngineArray).
  QacZTRIntVarI** getVariables() const;
  bool getExprValue(const QacLaObject* node, double& value) const;

  // Called by the default conversion slot of every catalog signature:
  // builds the node's engine object and records it.
  void convertNode(const QacLaObject* node, const QacLaSignature* signature);

  QacLaCPConversion* newConversion(const QacLaCPConversion& record);
  QacZTRConstraintI* getTrueConstraint() const;
  QacZTRConstraintI* getFalseConstraint() const;

 private:
  void sizeTable(long bound);
  void resizeTable(long capacity);
  void growDoneSet(long bits);
  void freeRecords(QacLaCPConversion* head);
  void freeDoneSet();
  void freeTraversers();
  bool postFailure();
  void postAddedConstraint(const QacLaObject* node);
  void* buildArray(const QacLaObject* node, QacLaFlavor arrayFlavor, QacLaFlavor elementFlavor) const;

  QacZTRManagerI* _manager;
  // Head record of each node, by id.
  QacLaCPConversion** _table = nullptr;
  long _tableCount = 0;
  long _tableCapacity = 0;
  uint64_t* _doneWords = nullptr;
  long _doneNbWords = 0;
  std::vector<PlugIn*> _plugIns;
  bool _scheduling = false;
  bool _recording = false;
  std::vector<QacLaObject*> _recorded;
  // Traversers at work; one left behind by a failure stays until cleanup.
  std::vector<std::unique_ptr<QacLaTraverser>> _traversers;
  long _traverserDepth = 0;
  RegularPlugIn _regular;
  PlugIn* _allEqual = nullptr;
  PlugIn* _linear01 = nullptr;
  PlugIn* _boundClause = nullptr;
  PlugIn* _twoVarLeq = nullptr;

  friend class QacLaAllEqualConverterPlugIn;
};

// Top-level allEqual constraints: their members share one engine variable.
class QacLaAllEqualConverterPlugIn : public QacLaCPConverter::PlugIn {
 public:
  explicit QacLaAllEqualConverterPlugIn(QacLaCPConverter* c) : PlugIn(c, "QacLaAllEqualConverterPlugIn") {}
  bool convert(const QacLaModel* model) override;
};

// The plug-ins below gather families of constraints into global engine
// constraints. Their engines are not part of this build: they are switched
// off and leave every node to the regular conversion.
class QacLaSwitchedOffPlugIn : public QacLaCPConverter::PlugIn {
 public:
  using PlugIn::PlugIn;
  bool convert(const QacLaModel*) override { return true; }
  static constexpr bool isEnabled() { return false; }
};
class QacLaLinear01Converter final : public QacLaSwitchedOffPlugIn {
 public:
  explicit QacLaLinear01Converter(QacLaCPConverter* c) : QacLaSwitchedOffPlugIn(c, "linear01Converter") {}
};
class QacLaBoundClauseConverter final : public QacLaSwitchedOffPlugIn {
 public:
  explicit QacLaBoundClauseConverter(QacLaCPConverter* c) : QacLaSwitchedOffPlugIn(c, "boundClauseConverter") {}
};
class QacLaTwoVarLeqConveter final : public QacLaSwitchedOffPlugIn {
 public:
  explicit QacLaTwoVarLeqConveter(QacLaCPConverter* c) : QacLaSwitchedOffPlugIn(c, "twoVarLeqConveter") {}
};
class QacLaTExprConverter final : public QacLaSwitchedOffPlugIn {
 public:
  explicit QacLaTExprConverter(QacLaCPConverter* c) : QacLaSwitchedOffPlugIn(c, "QacLaTExprConverter") {}
};
