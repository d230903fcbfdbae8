// Turns the user's search phases into the list of phases the default search
// follows: the user's phases (integer phases rewritten against their own
// variables), an automatic set-times phase, secondary integer phases that
// group the remaining integer variables by their role, and an automatic rank
// phase. Also publishes the variable arrays the restart search uses.
#pragma once

#include <vector>

#include "engine/core/memory/ext_array.h"

class QacCPEngineI;
class QacIntVarTags;
class QacLaModel;
class QacLaObject;
class QacLaObjectArray;
class QacLaSearchPhase;

class QacSearchPhasePresolver {
 public:
  // The result arrays.
  enum Result : long {
    IncludedIntVars = 0,       // named by the user's integer phases
    ReferentAndCoreVars = 1,   // named by none, referent ones first
    OtherIntVars = 2,          // every other persistent integer variable
    IncludedIntervalVars = 3,  // named by set-times phases
    IncludedSequenceVars = 4,  // named by rank phases
    ExcludedIntervalVars = 5,
    ExcludedSequenceVars = 6,
    NbResults = 7
  };
  // Engine-model phase kinds.
  enum Kind : unsigned { IntegerPhase = 0, SetTimesPhase = 1, RankPhase = 2, SetStatusesPhase = 3 };

  // Parameters are read from the engine (none: all off).
  explicit QacSearchPhasePresolver(QacCPEngineI* engine);
  ~QacSearchPhasePresolver();
  QacSearchPhasePresolver(const QacSearchPhasePresolver&) = delete;
  QacSearchPhasePresolver& operator=(const QacSearchPhasePresolver&) = delete;

  // The model analysis' variable tags (none: no variable has a tag), and
  // whether the search schedules interval and sequence variables.
  void setVarTags(const QacIntVarTags* tags) { _tags = tags; }
  void setSchedulingSearch(bool on) { _scheduling = on; }

  void initialize();
  void presolve(QacLaModel* model, const QacZTRExtArray<QacLaSearchPhase*>* userPhases);
  // Gives the owned phases and the result arrays back to the model.
  void release(QacLaModel* model);
  bool hasMultipleSetTimesSearchPhases() const;

  long getNbPhases() const { return _phases.getSize(); }
  QacLaSearchPhase* getPhase(long i) const { return _phases[i]; }
  const QacZTRExtArray<QacLaSearchPhase*>* getPhases() const { return &_phases; }
  bool isOwned(long i) const { return _owned[i] != 0; }
  QacLaObjectArray* getResultArray(long i) const { return _results[i]; }
  long getSetTimesIndex() const { return _setTimesIndex; }
  long getRankIndex() const { return _rankIndex; }

  // Steps of presolve.
  void addPolishedIntegerPhase(QacLaSearchPhase* phase);
  QacLaObject* polishVarChooser(QacLaObject* chooser, QacLaObjectArray* vars);
  QacLaObject* polishSelector(QacLaObject* selector, QacLaObjectArray* vars);
  QacLaObject* polishEvaluator(QacLaObject* evaluator, QacLaObjectArray* vars);
  void addTransformedPhase(QacLaObjectArray* vars, const char* name);

 private:
  using List = std::vector<QacLaObject*>;
  void forget();
  void keep(QacLaObject* phase, long owned);
  QacLaObjectArray* createIntArray(const List& first, const List& second = List());
  QacLaObjectArray* createFlavoredArray(const List& nodes, bool sequences);
  void addSecondaryPhases(const List* roles);
  long parameter(long id) const;

  QacCPEngineI* _engine;
  const QacIntVarTags* _tags = nullptr;
  bool _scheduling = false;
  QacLaModel* _model = nullptr;
  QacLaObjectArray* _results[NbResults] = {};
  QacZTRExtArray<long> _owned;
  QacZTRExtArray<QacLaSearchPhase*> _phases;
  long _setTimesIndex = 0;
  long _rankIndex = 0;
};
