// "_expandable" of a constraint or a decision expression: a script object
// that prints the model object, gives its name and expands it one level
// into the ground objects it generates, each expandable again.
#pragma once

#include "script/runtime/hobject.h"

class QorExtractableI;

class QorKalScriptHExpandable : public QijHObjectObject {
 public:
  // mode 0 expands foralls (constraints), 1 aggregates (decision expressions).
  QorKalScriptHExpandable(QijVirtualMachine* vm, QorExtractableI& extractable, long mode);
  const char* getClassName() const override { return "QorKalScriptHExpandable"; }
  void map(QijMapFn fn) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;

 private:
  void fillExpandArray(QijHArray* array);

  QorExtractableI* _extractable;
  long _mode;
  QijHValuePtr _expansion;
  bool _expanded = false;
};
