// Conflicts and relaxations of an infeasible model instance: the preferences
// a user attaches to constraints and variables, the conflict iterator (a
// minimal set of named constraints that cannot hold together) and the
// relaxation iterator (the bounds to move for the model to become feasible).
#pragma once

#include <iosfwd>
#include <vector>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable_array.h"

class QorKalModelI;
class QorMapI;
class QorConstraintI;
class QorNumVarI;
class QorVoraxI;

// A generated object's name as users wrote it ("(" as "[", "{" as "<"), or
// the printer's form of the object between the two marks.
void QorKalPrintItemName(std::ostream& out, const QorExtractableI* o, const char* open, const char* close);

// One element (a constraint, a variable, or an array of them) with its
// preference (a number, or an array of numbers at the same positions).
class QorKalElementPairI {
public:
  enum Kind {
    ConstraintMapNumMap, ConstraintMapIntMap, NumVarMapNumMap, IntVarMapIntMap, NumVarMapIntMap, IntVarMapNumMap,
    ConstraintNum, NumVarNum
  };
  Kind kind;
  const void* first;  // QorMapI* for the array kinds, else the constraint or variable
  double value = 0;
  const QorMapI* values = nullptr;
  bool isConstraintKind() const { return kind == ConstraintMapNumMap || kind == ConstraintMapIntMap || kind == ConstraintNum; }
  bool isMapKind() const { return kind != ConstraintNum && kind != NumVarNum; }
  bool intValues() const {
    return kind == ConstraintMapIntMap || kind == IntVarMapIntMap || kind == NumVarMapIntMap;
  }
};

// Walks the pairs in order; a visit that answers false stops the walk.
class QorKalElementPairVisitor {
public:
  virtual ~QorKalElementPairVisitor() = default;
  // One element of a pair (a cell of an array pair) with its preference.
  virtual bool visitConstraint(QorConstraintI* c, double preference) = 0;
  virtual bool visitNumVar(QorNumVarI* v, double preference) = 0;
};

// The pairs of one tool: attaching to an element again replaces its pair and
// moves it to the end.
class QorKalElementPairListI {
public:
  void update(const QorKalElementPairI& pair);
  // Array pairs are checked first: the same dimension count and total size.
  void attach(QorKalElementPairI::Kind kind, const QorMapI* elements, const QorMapI* values);
  bool visit(QorKalElementPairVisitor& v) const;
  bool empty() const { return pairs.empty(); }
  size_t size() const { return pairs.size(); }
  const QorKalElementPairI& at(size_t i) const { return pairs[i]; }

private:
  std::vector<QorKalElementPairI> pairs;
};

// The constraints of a minimal conflict, walked one by one.
class QorKalConflictIteratorI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalConflictIteratorI, QorRttiEnvObjectI)
public:
  QorKalConflictIteratorI(QorEnvI* env, QorKalModelI* model) : QorRttiEnvObjectI(env), model(model) {}
  ~QorKalConflictIteratorI() override;

  void attach(QorConstraintI* c, double preference);
  void attach(const QorMapI* constraints, const QorMapI* preferences, bool intPreferences);
  void clearAttachments();

  virtual void reattach();
  virtual void recalculate();
  virtual void visitPairs() = 0;
  virtual void add(QorConstraintI* c, double preference);
  virtual void exclude(QorConstraintI* c);
  virtual bool hasPossibleConstraints() const { return candidates.getSize() > 0; }
  virtual bool hasFoundConflict();
  virtual long printConflict(std::ostream& out);
  virtual void firstInConflict();
  virtual bool isInConflict() const { return position < count; }
  virtual void nextInConflict();
  virtual QorConstraintI* currentInConflict() const;
  // 0 excluded, 1 possible member, 2 member.
  virtual int currentConflictStatus() const;
  virtual void excludeConflict();

  QorKalModelI* getModel() const { return model; }
  long findIndex(const QorConstraintI* c) const;

protected:
  virtual void prepare() = 0;
  virtual void refineConflict() = 0;
  virtual bool isExcludedStatus(int engineStatus) const = 0;
  virtual int toKalConflictStatus(int engineStatus) const = 0;
  void resetCandidates();

  QorKalModelI* model;
  QorKalElementPairListI* attachments = nullptr;
  bool prepared = false;
  bool refined = false;
  bool found = false;
  QorExtractableArray candidates;
  std::vector<double> preferences;
  std::vector<int> statuses;  // the engine's codes, one per candidate
  long position = -1;
  long count = 0;
};

// The MIP kind: candidates are the named constraints the MIP problem holds.
class QorKalVoraxConflictIteratorI : public QorKalConflictIteratorI {
  QOR_RTTI_DECL(QorKalVoraxConflictIteratorI, QorKalConflictIteratorI)
public:
  QorKalVoraxConflictIteratorI(QorEnvI* env, QorKalModelI* model) : QorKalConflictIteratorI(env, model) {}
  void visitPairs() override;
  void excludeConflict() override;
  // Whether the MIP problem holds rows for the constraint.
  static bool isInProblem(QorVoraxI* vorax, const QorConstraintI* c);

protected:
  void prepare() override;
  void refineConflict() override;
  bool isExcludedStatus(int engineStatus) const override { return engineStatus == -1; }
  int toKalConflictStatus(int engineStatus) const override;
};

// The relaxation of an infeasible MIP model, walked item by item: ranges,
// forall ranges, variables, then other constraints.
class QorKalRelaxationIteratorI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalRelaxationIteratorI, QorRttiEnvObjectI)
public:
  QorKalRelaxationIteratorI(QorEnvI* env, QorKalModelI* model) : QorRttiEnvObjectI(env), model(model) {}
  ~QorKalRelaxationIteratorI() override;

  void attach(QorConstraintI* c, double preference);
  void attach(QorNumVarI* v, double preference);
  void attach(QorKalElementPairI::Kind kind, const QorMapI* elements, const QorMapI* preferences);

  virtual void visitPairs() = 0;
  virtual void add(QorConstraintI* c, double preference) = 0;
  virtual bool hasPossibleConstraints() const = 0;
  virtual void recalculate() = 0;
  virtual bool firstRelaxed() = 0;
  virtual bool hasRelaxed() = 0;
  virtual void nextRelaxed() = 0;
  virtual QorExtractableI* currentRelaxed() const = 0;
  virtual const char* currentName() const = 0;
  virtual long isCurrentRanged() const = 0;
  virtual double currentInfeas() const = 0;
  virtual double currentLB() const = 0;
  virtual double currentUB() const = 0;
  virtual double currentRelaxedLB() const = 0;
  virtual double currentRelaxedUB() const = 0;
  virtual QorConstraintI* currentRelaxedConstraint() const = 0;
  long printRelaxation(std::ostream& out);
  QorKalModelI* getModel() const { return model; }

protected:
  QorKalModelI* model;
  QorKalElementPairListI* attachments = nullptr;
};

class QorKalVoraxFeasOptIteratorI : public QorKalRelaxationIteratorI {
  QOR_RTTI_DECL(QorKalVoraxFeasOptIteratorI, QorKalRelaxationIteratorI)
public:
  QorKalVoraxFeasOptIteratorI(QorEnvI* env, QorKalModelI* model);
  void visitPairs() override;
  void add(QorConstraintI* c, double preference) override;
  virtual void add(QorNumVarI* v, double preference);
  bool hasPossibleConstraints() const override { return possible; }
  void recalculate() override;
  bool firstRelaxed() override;
  bool hasRelaxed() override;
  void nextRelaxed() override;
  QorExtractableI* currentRelaxed() const override;
  const char* currentName() const override;
  long isCurrentRanged() const override;
  double currentInfeas() const override;
  double currentLB() const override;
  double currentUB() const override;
  double currentRelaxedLB() const override;
  double currentRelaxedUB() const override;
  QorConstraintI* currentRelaxedConstraint() const override;

private:
  enum { Ranges = 0, ForAllRanges = 1, Variables = 2, Others = 3, Done = 99 };
  // Candidates of one kind with a preference per side (others use the lower one).
  struct Candidates {
    std::vector<QorExtractableI*> items;
    std::vector<double> lower, upper;
    void add(QorExtractableI* x, double p) {
      items.push_back(x);
      lower.push_back(p);
      upper.push_back(p);
    }
    void clear() {
      items.clear();
      lower.clear();
      upper.clear();
    }
  };
  void fillArrays();
  void calculate();
  bool nextCurrent();
  bool isCurrentRelaxed() const;
  bool hasCurrent() const { return kind < Done; }
  const Candidates& ofKind(long k) const { return k == Ranges ? ranges : k == ForAllRanges ? foralls : k == Variables ? variables : others; }
  QorVoraxI* vorax() const;

  Candidates ranges, foralls, variables, others;
  bool possible = false;
  bool calculated = false;
  bool relaxed = false;
  long kind = -1;
  long kindSize = 0;
  long position = 0;
};
