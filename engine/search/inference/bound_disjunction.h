// Bound constructive disjunction: the strong inferencer of a search phase
// that splits each variable's domain into alternatives (values, or slices of
// a large range), probes each alternative, and restricts every variable to
// the union of the bounds the surviving alternatives reached; large domains
// whose end slices fail are shaved further.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/demons.h"
#include "engine/core/propagation/constraint.h"
#include "engine/search/inference/strong_inference.h"

class QacZTRIntVarI;
class QacBoundConstructiveDisjunction;

// Indices of the variables a probe modified, with the bounds accumulated
// for them; overflow when more were offered than it holds.
class QacStoringDeltaBox {
public:
  QacStoringDeltaBox(QacZTRManagerI* manager, long capacity);
  void reset() { size = 0, overflow = 0; }
  void addIndex(long i);
  long getRank(long i) const { return getRank(i, indices, size); }
  static long getRank(long i, const long* array, long length);
  void removeRank(long k);
  void initMinMaxFromDomains(const QacZTRIntVarArray& vars);
  void copy(const QacStoringDeltaBox& other);
  void computeUnionWithDomains(const QacZTRIntVarArray& vars);
  void computeUnionWithFullBox(const long* boxMin, const long* boxMax);
  void intersectIndicesAndComputeUnionWithDomains(const QacStoringDeltaBox& other, const QacZTRIntVarArray& vars);
  bool intersectIndicesAndComputeUnion(const long* indexArray, long length, const QacZTRIntVarArray& vars);
  bool reducesDomains(const QacZTRIntVarArray& vars);

  long* mins;
  long* maxs;
  long* indices;
  long size = 0;
  long capacity;
  long overflow = 0;

private:
  QacZTRManagerI* _manager;
};

// Records, while active, which variables' bounds change.
class QacModifNotifierCtI : public QacZTRConstraintI {
public:
  QacModifNotifierCtI(QacZTRManagerI* m, const QacZTRIntVarArray& vars, QacStoringDeltaBox* box)
      : QacZTRConstraintI(m), vars(vars), box(box) {}
  void post() override;
  void propagate() override {}

  QacZTRIntVarArray vars;
  QacStoringDeltaBox* box;
  long active = 0;
};

class QacModifNotifierDemonI : public QacZTRDemonI {
public:
  QacModifNotifierDemonI(QacZTRManagerI* m, QacModifNotifierCtI* ct, long index)
      : QacZTRDemonI(m, ct), constraint(ct), index(index) {}
  void propagate() override {
    if (constraint->active) constraint->box->addIndex(index);
  }
  void display(std::ostream& out) const override;

  QacModifNotifierCtI* constraint;
  long index;
};

// The engine parameters of dynamic probing.
struct QacDynamicProbingParameters {
  long DynamicProbing = -1;  // -1 Auto, 0 Off, 1 On
  long DynamicProbingMaxSize = 8;
  long DynamicProbingNumberOfSlices = 8;
  double RestartProofEmphasis = 0.3;
  double DynamicProbingStrength = 0.03;
  long DynamicProbingMaxShave = 20;
};

class QacBoundConstructiveDisjunction : public QacStrongInferencer {
public:
  QacBoundConstructiveDisjunction(QacZTRManagerI* manager, const QacZTRIntVarArray& vars, long maxSize,
                                  long numberOfSlices, double maxCostRatio, long autoMode, long maxShave);
  // From the parameters, as the strong inference manager makes it.
  static QacBoundConstructiveDisjunction* Create(QacZTRManagerI* manager, const QacZTRIntVarArray& vars,
                                                 const QacDynamicProbingParameters& p);

  bool shouldExecute() override;
  void execute() override;
  void beforeRestart() override;
  void hasBeenAddedTo(QacStrongInferenceManager* manager) override;
  long getVarToSet() const override;
  QacZTRGoalI* setPutStateInDownFail(long index) override;
  QacZTRGoalI* setPutStateInAdequateDown() override;
  bool isActive() const override { return true; }

  // Whether the probe of variable i in [lo, hi] succeeded.
  bool computeBoxWithNotifier(long i, long lo, long hi);
  void accumulateBounds();
  // 1 when the union restricted something, else 0; fails without any
  // surviving alternative.
  long setInBoxWithNotifier();
  long consDisjVar(long i);
  long consDisjVarSlice(long i);
  long shave(long i);
  void adaptParameters();
  void restrictProbe();

  QacZTRIntVarArray vars;
  long n;
  long maxSize;
  long numberOfSlices;
  int32_t state = 4;
  long varToSet = -1;
  long lastRunCount = 0;
  long* boxMin;
  long* boxMax;
  double* sliceBounds = nullptr;
  long* treated;
  long* active;
  QacStoringDeltaBox resultBox;
  QacStoringDeltaBox notifierBox;
  long boxStatus = 3;
  QacModifNotifierCtI* notifier;
  double probesPerUnit = 1.0;
  double costRatio;
  double maxCostRatio;
  long probeCount = 0;
  long totalSize = 0;
  long failedRuns = 0;
  long autoMode;
  long maxShave;
  long probeIndex = 0;
  long probeMin = 0;
  long probeMax = 0;
  QacZTRGoalI* shavingGoal;
  QacZTRGoalI* accumulateGoal;

private:
  bool probe(QacZTRGoalI* goal);
  void computeSlices(QacZTRIntVarI* x);
  QacZTRManagerI* _searchManager;
};
