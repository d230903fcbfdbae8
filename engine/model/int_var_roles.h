// A pass over the engine model that changes nothing: it tags where each
// integer variable occurs and finds the variables' roles from the model's
// equations (referents of classes of equal variables, their dependents,
// pivots defined by an equation, helpers of pack and distribute).
#pragma once

#include <iosfwd>
#include <vector>

#include "engine/core/memory/ext_array.h"
#include "engine/model/node_sets.h"
#include "engine/model/presolve_pass.h"

class QacIntVarTags;
class QacLaIntVar;

// The engine parameters the pass reads; "on" is 1.
struct QacIntVarAnalysisParameters {
  long IntVarAnalysis = 0;                   // 1135
  long IntVarAnalysisDetectRole = 0;         // 1136
  long IntVarAnalysisLookAtObjective = 0;    // 1140
  long IntVarAnalysisSymbolicSizePoint = 2;  // 1142
};

class QacLaIntVarSingleAnalyser : public QacLaModelTransformer {
public:
  struct Pivot {
    QacLaObject* var;
    QacLaObject* expr;
  };

  // tags: the presolve results' table, filled by the pass; the parameters
  // come from the presolver when there is one.
  QacLaIntVarSingleAnalyser(QacLaModelPresolver* presolver, QacIntVarTags* tags);
  ~QacLaIntVarSingleAnalyser() override;

  void setParameters(const QacIntVarAnalysisParameters& p) { _parameters = p; }
  void setOut(std::ostream* out) { _out = out; }
  void process(QacLaModel* model) override;

  long detectHelpers(QacLaModel* model);
  long addHelpers(QacLaObject* node);
  long addHelpersOfArray(QacLaObject* array);

  void tagVarOccurrences(QacLaModel* model);
  void parseOccurrencesInAddedConstraints(QacLaModel* model);
  void parseOccurrencesInObjective(QacLaModel* model);
  void parseOccurrencesInExpressions(QacLaModel* model);
  void parseEqualOrDiffAsExpression(QacLaObject* node);
  void parseIntegerVariables(QacLaModel* model);
  void propagateTags(QacLaModel* model);

  void detectRole(QacLaModel* model);
  void newPivot(QacLaObject* equal, QacLaObject* var, QacLaObject* expr);
  void newEquivalence(QacLaObject* equal, QacLaObject* first, QacLaObject* second);
  void setReferent(QacLaObject* var, QacLaObject* referent);
  // The referent root of var (var itself without referent); null when its
  // id is beyond the model's node table.
  QacLaObject* getReferent(QacLaObject* var) const;

  void displayTopAddedParents(QacLaObject* node, std::ostream& out);
  void printRoles(std::ostream& out);
  void newTagDive(QacLaObject* node, long tagId);
  static bool isASymbolicConstraint(const QacLaObject* node);

  long getNumberOfHelpers() const { return _helpers; }
  long getNumberOfEquivalences() const { return _equivalences; }
  long getNumberOfPivots() const { return static_cast<long>(_pivots.size()); }
  const std::vector<Pivot>& getPivots() const { return _pivots; }
  const std::vector<QacLaObject*>& getDependents() const { return _dependents; }

private:
  long rootId(long id) const;
  void tagElements(QacLaObject* array, long tagId);
  void tagNode(QacLaObject* node, long tagId);
  std::ostream& out() const;

  QacIntVarTags* _tags;
  std::vector<Pivot> _pivots;
  std::vector<QacLaObject*> _dependents;
  QacLaObjectSet _dependentSet;
  QacZTRExtArray<long> _referents;
  long _equivalences = 0;
  long _helpers = 0;
  QacIntVarAnalysisParameters _parameters;
  std::ostream* _out = nullptr;
};
