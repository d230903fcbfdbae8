// Checks the shape of the engine model's search phases: variable arrays
// hold variables, choosers hold selectors, selectors hold evaluators of
// their side. Faults go to the error reporter; the caller raises them.
#pragma once

class QacLaErrorReporter;
class QacLaObject;
class QacLaObjectArray;
class QacLaSearchPhase;

class QacLaSearchPhaseChecker {
public:
  explicit QacLaSearchPhaseChecker(QacLaErrorReporter* reporter) : _reporter(reporter) {}
  void check(QacLaSearchPhase* phase);
  // Every element must be a phase.
  void check(QacLaObjectArray* phases);
  void checkVarArray(QacLaObjectArray* vars);
  void checkSelector(QacLaObject* selector, long isVariableSide, QacLaSearchPhase* phase);
  void checkVarChooser(QacLaObject* chooser, QacLaSearchPhase* phase);
  void checkValueChooser(QacLaObject* chooser, QacLaSearchPhase* phase);

private:
  void checkValueSelector(QacLaObject* selector);

  QacLaErrorReporter* _reporter;
};
