// Script values that look into the running script engine and the run's
// profile: the current call frame, its environment chain, and profiler nodes.
#pragma once

#include "language/printer/profiler_default.h"
#include "script/runtime/environment.h"
#include "src/script/proxies.h"

// "_QorKalGetCurrentFrame": the innermost active call frame, or null.
class QorKalScriptHGetCurrentFrameFunction : public QorKalScriptHNopValue {
public:
  explicit QorKalScriptHGetCurrentFrameFunction(QijVirtualMachine* vm);
  const char* getClassName() const override { return "QorKalScriptHGetCurrentFrameFunction"; }
  int isCallable() override { return 1; }
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;
};

// A call frame. The frame is not owned: it is found again by its serial on
// each read, so an object kept after its call returned answers null.
class QorKalScriptHFrame : public QijHObjectObject {
public:
  QorKalScriptHFrame(QijVirtualMachine* vm, QijCallFrame* frame);
  const char* getClassName() const override { return "QorKalScriptHFrame"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;

private:
  QijCallFrame* activeFrame() const;
  QijCallFrame* _frame;
  int _serial;
};

// One environment of a frame's chain; holds a counted reference to it.
class QorKalScriptHFrameEnv : public QijHObjectObject {
public:
  QorKalScriptHFrameEnv(QijVirtualMachine* vm, const QijHEnvironmentPtr& environment);
  const char* getClassName() const override { return "QorKalScriptHFrameEnv"; }
  void map(QijMapFn fn) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;

private:
  QijHEnvironmentPtr _environment;
};

// A node of the run's profile tree; the profiler owns the node.
class QorKalScriptHProfilerNode : public QijHObjectObject {
public:
  QorKalScriptHProfilerNode(QijVirtualMachine* vm, const QorKalDefaultProfilerI::Node* node);
  const char* getClassName() const override { return "QorKalScriptHProfilerNode"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;

private:
  const QorKalDefaultProfilerI::Node* _node;
};
