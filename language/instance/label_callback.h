// Label callbacks: every labelled constraint that an algorithm extracts is
// reported here, counted by label and placed in the element table.
#pragma once

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorAlgorithmI;
class QorConstraintI;
class QorForAllI;
class QorForAllRangeI;
class QorKalElementTable;
class QorKalLabelCallbackI;

// Stored as the algorithm's property "__ForAll_Callback" while its owner is active.
class LabelCallbackBridge : public QorLabelCallbackI {
  QOR_RTTI_DECL(LabelCallbackBridge, QorLabelCallbackI)
public:
  LabelCallbackBridge(QorEnvI* env, QorAlgorithmI* algorithm, QorKalLabelCallbackI* owner);
  ~LabelCallbackBridge() override;
  long main(const char* label) override;
  void initializeConstraint(QorConstraintI* constraint) override;
  void initializeForAll(const QorForAllI* forall) override;
  void terminateForAll(const QorForAllI* forall) override;
  void initializeForAllIteration(QorConstraintI* constraint, QorForAllRangeI* range) override;
  void resetForallRanges(void* foralls);
  bool isMapping() const { return true; }
  bool isInForAll() const { return _forallDepth > 0; }
  QorForAllRangeI* currentForAllRange() const { return _range; }
  long isLogical() const { return _word; }

  QorAlgorithmI* getAlgorithm() const { return _algorithm; }
  QorKalLabelCallbackI* getOwner() const { return _owner; }
  QorLabelCallbackI* getPrevious() const { return _previous; }
  void setPrevious(QorLabelCallbackI* previous) { _previous = previous; }
  void detach() { _algorithm = nullptr; }

private:
  QorAlgorithmI* _algorithm;
  QorKalLabelCallbackI* _owner;
  QorLabelCallbackI* _previous = nullptr;
  long _forallDepth = 0;
};

class QorKalLabelCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalLabelCallbackI, QorRttiEnvObjectI)
public:
  static constexpr const char* CALLBACK_PROPERTY_NAME = "__ForAll_Callback";
  static constexpr const char* LABEL_PROPERTY_NAME = "__KAL_label";

  QorKalLabelCallbackI(QorEnvI* env, long withIndexContext, long callMainForForAll);
  ~QorKalLabelCallbackI() override;

  virtual void main(const char* label) = 0;
  virtual void resetForallRanges(void* foralls);

  void resolveConstraints(QorKalElementTable& table);
  QorKalElementTable* getElementTable() const { return _elementTable; }
  void activate(QorAlgorithmI& algorithm);
  void deactivate();
  bool isActive() const { return _bridge != nullptr; }
  LabelCallbackBridge* getBridge() const;
  bool isMapping() const;
  QorConstraintI* currentConstraint() const;
  bool isInForAll() const;
  bool isLogical() const;
  QorForAllRangeI* currentForAllRange() const;

  void internalMain(const char* label);
  long incrementPosition(const char* label);
  long getCurrentPosition() const { return _currentPosition; }
  void mapForAll(QorForAllI* forall, void* map);
  void* getForAllMap(QorForAllI* forall) const;

  // The index values of the current forall instance, one per generator of the
  // foralls being iterated, outermost first; empty outside a forall. The
  // callback keeps the array until the next call.
  const QorMapIndexArray& currentIndexValueArray();
  // An index expression evaluated for the current forall instance.
  QorKalObject evaluate(const QorKalObject& expression) const;

  // Forgets the bridge without touching the algorithm (its environment is gone).
  void forgetBridge() { _bridge = nullptr; }

private:
  LabelCallbackBridge* _bridge = nullptr;
  long _withIndexContext;
  long _callMainForForAll;
  QorKalElementTable* _elementTable = nullptr;
  QorStringHashTable<long>* _labelPositions;
  long _currentPosition = -1;
  QorAddressHashTable<void*>* _forallMaps = nullptr;
  QorMapIndexArray _indexValues;
};

// The callback the instance makes for itself: it only counts and places.
class NopLabelCallback : public QorKalLabelCallbackI {
public:
  explicit NopLabelCallback(QorEnvI* env) : QorKalLabelCallbackI(env, 0, 0) {}
  void main(const char*) override {}
};
