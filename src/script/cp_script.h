// Script values and classes of the constraint engine: the engine with its
// parameters and informations, its search factory, and the engines and
// engine solutions that main blocks create.
#pragma once

#include "src/script/proxies.h"
#include "src/script/script_support.h"

class QorCPI;

// Host value of an engine ("QorCP", or "QorKalMain.QorCP" for main blocks).
class QorKalScriptHCP : public QorKalScriptHProxy {
public:
  QorKalScriptHCP(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
      : QorKalScriptHProxy(vm, record, cls) {}
  const char* getClassName() const override { return "QorKalScriptHCP"; }
  QorCPI* getCP() const;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
};

// The engine's parameters by name; "_all" lists every public one.
class QorKalScriptHCpParams : public QorKalScriptHNopValue {
public:
  QorKalScriptHCpParams(QijVirtualMachine* vm, QorCPI& cp, long all = 0)
      : QorKalScriptHNopValue(vm, "QorKalScriptHCpParams", "[access to QorCP parameters]"), _cp(&cp), _all(all) {}
  const char* getClassName() const override { return "QorKalScriptHCpParams"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override {
    return putNamedProperty(name, value);
  }
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;

private:
  QorCPI* _cp;
  long _all;
};

// The engine's informations by name, read only.
class QorKalScriptHCpInfos : public QorKalScriptHNopValue {
public:
  QorKalScriptHCpInfos(QijVirtualMachine* vm, QorCPI& cp)
      : QorKalScriptHNopValue(vm, "QorKalScriptHCpInfos", "[access to QorCP informations]"), _cp(&cp) {}
  const char* getClassName() const override { return "QorKalScriptHCpInfos"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) override { return QIJ_STAT_OK; }
  QijStatus setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) override { return QIJ_STAT_OK; }
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;

private:
  QorCPI* _cp;
};

// Host value of an engine's search factory ("QorCP_factory").
class QorKalScriptHCpFactory : public QorKalScriptHProxy {
public:
  QorKalScriptHCpFactory(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
      : QorKalScriptHProxy(vm, record, cls) {}
  const char* getClassName() const override { return "QorKalScriptHCpFactory"; }
  QorCPI* getCP() const;
  // The class's methods, then the engine's named evaluators as callables.
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
};

// "QorCP": the engine of a model instance.
class QorKalScriptCpClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptCpClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

// "QorCP_factory": makes selectors and search phases.
class QorKalScriptCpFactoryClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptCpFactoryClass, QorKalScriptSuperClass)
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

// "QorKalMain.QorCP": engines that main blocks create and drive.
class QorKalScriptMainCpClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainCpClass(QorEnvI* env);
  const char** getPropertyNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
  bool isEndSuicide(void* record) override;
};

// Gives the engine the search phases of the script values, in order; none
// returns it to its default search.
QijStatus QorKalScriptSetSearchPhases(QorKalScriptSuperClass* cls, QorCPI* cp, int argc, const QijHValuePtr* argv);

// Caps the engine's workers at the server's cores on a hosted server run.
void QorKalScriptSetTeskThreads(QorKalScriptFactory& factory, QorCPI* engine);

// Engine solutions made with new in main blocks ("QorKalMain.QorKalCPSolution"):
// values of integer variables, handed to an engine as its starting point.
class QorKalScriptMainCpSolutionClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainCpSolutionClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};
