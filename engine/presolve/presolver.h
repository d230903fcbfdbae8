// The presolve driver: a fixed pipeline of named passes over a private copy
// of an engine model, and what it learned that outlives it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"

class QacLaModel;
class QacLaModelTransformer;
class QacZTRRandomI;

// The engine parameters the driver and its passes read, by id.
struct QacLaPresolveParameter {
  enum : long {
    Presolve,                    // 1 on
    PresolveLevel,               // 4 Basic, 5 Medium, 6 Extended
    PresolveIterations,          // 1 to 2^53-1
    PresolveVerbosity,           // 20 to 23
    PresolveTransformers,        // bit mask of 53 bits
    PresolveTransformers2,       // bit mask of 53 bits
    PresolveFastChildThreshold,  // 1 to 2^53-1
    LinearizerAfterPresolve,
    LinearExprFactorise,
    IntegerObjectiveInductions,
    UseBoundClauseSpecializer,
    UseLinear01Specializer,
    WarningLevel,
    IntVarAnalysis,
    IntVarAnalysisDetectRole,
    IntVarAnalysisLookAtObjective,
    IntVarAnalysisSymbolicSizePoint,
    Count
  };
};

class QacIntVarTags;
class QacLaObject;

// What presolve learned: node degrees and connected parts.
class QacLaPresolveFruit {
 public:
  QacLaPresolveFruit();
  ~QacLaPresolveFruit();
  QacLaPresolveFruit(const QacLaPresolveFruit&) = delete;
  QacLaPresolveFruit& operator=(const QacLaPresolveFruit&) = delete;

  void clear();
  void cleanObjectDegree();
  void resetObjectDegree(long n);
  void cleanConnex();
  void resetConnex(long nCts, long nVars);
  void setCts(long part, const QacZTRExtArray<long>& ids);
  void setVars(long part, const QacZTRExtArray<long>& ids);

  long getObjectDegreeCount() const { return _degreeCount; }
  long* getObjectDegrees() const { return _degrees; }
  long getNbCtParts() const { return _ctParts.count; }
  long getCtPartSize(long part) const { return _ctParts.sizes[part]; }
  const long* getCtPart(long part) const { return _ctParts.lists[part]; }
  long getNbVarParts() const { return _varParts.count; }
  long getVarPartSize(long part) const { return _varParts.sizes[part]; }
  const long* getVarPart(long part) const { return _varParts.lists[part]; }
  QacZTRExtArray<long>& getSpare() { return _spare; }
  QacFastAllocator* getAllocator() { return &_allocator; }
  // The integer-variable tag table: made empty on first request, dropped by
  // clear. tag needs the table; hasTag is false without one.
  QacIntVarTags* createIntVarTags();
  QacIntVarTags* getIntVarTags() const { return _intVarTags; }
  void releaseIntVarTags();
  void tag(const QacLaObject* node, long id);
  bool hasTag(const QacLaObject* node, long id) const;
  long marker = -1;

 private:
  struct Parts {
    long count = 0;
    long* sizes = nullptr;
    long** lists = nullptr;
  };
  void cleanParts(Parts& parts);
  void resetParts(Parts& parts, long n);
  void setPart(Parts& parts, long part, const QacZTRExtArray<long>& ids);

  QacFastAllocator _allocator;
  QacIntVarTags* _intVarTags = nullptr;
  long _degreeCount = 0;
  long* _degrees = nullptr;
  QacZTRExtArray<long> _spare;
  Parts _ctParts;
  Parts _varParts;
};

// Counters of the engine's presolve statistics that the driver adds to.
struct QacLaPresolveStat {
  long nbConstraintsAggregated = 0;
  long nbConstraintsGenerated = 0;
};

// What a presolve asks of the engine that runs it.
class QacLaPresolveHost {
 public:
  virtual long getIntParameter(long id) const = 0;
  virtual double getNumParameter(long id) const = 0;
  virtual bool isTimeLimitReached() const = 0;
  virtual QacZTRRandomI* getRandom() const = 0;
  virtual QacLaPresolveFruit* getPresolveFruit() = 0;
  virtual QacLaPresolveStat* getPresolveStat() = 0;
  virtual std::ostream& out() const = 0;

 protected:
  ~QacLaPresolveHost() = default;
};

class QacLaModelPresolver {
 public:
  virtual ~QacLaModelPresolver() = default;
  virtual long getIntParameter(long id) const = 0;
  virtual double getNumParameter(long id) const = 0;
  virtual bool isPresolveOn() const = 0;
  virtual long getPresolveLevel() const = 0;
  virtual QacZTRRandomI* getRandom() const = 0;
  virtual bool isTimeLimitReached() const = 0;
  virtual long getPresolveIterations() const = 0;
  virtual long getPresolveVerbosity() const = 0;
  virtual bool isNeighborhoodPresolve() const = 0;
  // The presolved model: a clone of `model`, which is never changed.
  virtual QacLaModel* process(QacLaModel* model, QacMeteredAllocator* allocator) = 0;
  virtual bool isLinearizerPresolve() const = 0;
};

class QacLaModelCPPresolver;

// The passes that read the engine's own results.
class QacLaModelCPTransformer;

// The presolver of the engine: parameters, time and results through its host.
class QacLaModelCPPresolver : public QacLaModelPresolver {
 public:
  explicit QacLaModelCPPresolver(QacLaPresolveHost* host) : _host(host) {}
  long getIntParameter(long id) const override { return _host->getIntParameter(id); }
  double getNumParameter(long id) const override { return _host->getNumParameter(id); }
  bool isPresolveOn() const override { return getIntParameter(QacLaPresolveParameter::Presolve) == 1; }
  long getPresolveLevel() const override { return getIntParameter(QacLaPresolveParameter::PresolveLevel); }
  QacZTRRandomI* getRandom() const override { return _host->getRandom(); }
  bool isTimeLimitReached() const override { return _host->isTimeLimitReached(); }
  long getPresolveIterations() const override { return getIntParameter(QacLaPresolveParameter::PresolveIterations); }
  long getPresolveVerbosity() const override { return getIntParameter(QacLaPresolveParameter::PresolveVerbosity); }
  bool isNeighborhoodPresolve() const override { return false; }
  QacLaModel* process(QacLaModel* model, QacMeteredAllocator* allocator) override;
  bool isLinearizerPresolve() const override { return false; }
  QacLaPresolveHost* getHost() const { return _host; }

  // One row of the pipeline; `make` is null for a pass that is not built,
  // which never runs, as if its bit were off.
  struct Pass {
    enum Phase : uint8_t { Opening, Loop, Closing };
    enum Condition : uint16_t {
      Always = 0,
      PresolveOn = 1,
      Medium = 2,
      LinearizerOff = 4,
      LinearizerOn = 8,
      Factorise = 16,
      ObjectiveInductions = 32,
      Scheduling = 64,
      ReifierNotHandled = 128,
      BoundClauses = 256,
      Linear01 = 512,
      ReifierGroup = 1024,
    };
    Phase phase;
    uint8_t mask;  // 0 none, 1 PresolveTransformers, 2 PresolveTransformers2
    uint8_t bit;
    uint16_t conditions;
    const char* name;
    QacLaModelTransformer* (*make)(QacLaModelCPPresolver* presolver, const char* name);
  };
  static const Pass* getPipeline(long& count);

 private:
  QacLaPresolveHost* _host;
};
