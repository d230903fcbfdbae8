#include "src/script/expandable.h"

#include <sstream>
#include <string>

#include "language/expander/expander.h"
#include "language/printer/printer.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/objects/model.h"
#include "script/runtime/harray.h"
#include "script/runtime/hprim.h"
#include "script/runtime/vm.h"

namespace {

// Prints the object in the language's syntax with a printer of its own.
std::string printed(QorExtractableI* x) {
  QorEnvI* env = x->getEnv();
  QorKalPrinterI* printer = new (env) QorKalPrinterI(env);
  std::ostringstream os;
  try {
    printer->print(os, x);
  } catch (...) {
    delete printer;
    throw;
  }
  delete printer;
  return os.str();
}

// The expander's settings, restored when the expansion ends.
struct SavedSettings {
  explicit SavedSettings(QorAdvExpanderI* x)
      : x(x),
        forall(x->getConstraintAllowance()),
        aggregate(x->getAggregateAllowance()),
        naming(x->getNaming()),
        limit(x->getInstanceLimit()) {}
  ~SavedSettings() {
    x->setConstraintAllowance(forall);
    x->setAggregateAllowance(aggregate);
    x->setNaming(naming);
    x->setInstanceLimit(limit);
  }
  QorAdvExpanderI* x;
  long forall, aggregate, naming, limit;
};

void useMode(QorAdvExpanderI* x, long mode) {
  x->setConstraintAllowance(mode == 0 ? 1 : 0);
  x->setAggregateAllowance(mode == 0 ? 0 : 1);
}

}  // namespace

QorKalScriptHExpandable::QorKalScriptHExpandable(QijVirtualMachine* vm, QorExtractableI& extractable, long mode)
    : QijHObjectObject(vm), _extractable(&extractable), _mode(mode) {}

void QorKalScriptHExpandable::map(QijMapFn fn) {
  QijHObjectObject::map(fn);
  fn(&_expansion);
}

QijStatus QorKalScriptHExpandable::getNamedProperty(const QijHSymbolPtr& symbol, QijHValuePtr& result) {
  std::string name(symbol->getName(), symbol->getLength());
  if (name == "print") {
    result = new QijHString(_vm, printed(_extractable).c_str());
    return QIJ_STAT_OK;
  }
  if (name == "name") {
    const char* own = _extractable->getName();
    if (!own) {
      result = _vm->_null;
      return QIJ_STAT_OK;
    }
    std::ostringstream os;
    QorKalPrinterI::PrintDenormalizedName(os, own);
    result = new QijHString(_vm, os.str().c_str());
    return QIJ_STAT_OK;
  }
  if (name == "expand") {
    if (!_expanded) {
      auto* array = new QijHArray(_vm, 0, 1.5);
      _expansion = array;
      _expanded = true;
      fillExpandArray(array);
    }
    auto* array = static_cast<QijHArray*>(_expansion.get());
    if (array->getLength() == 0) result = _vm->_null;
    else result = _expansion;
    return QIJ_STAT_OK;
  }
  return QijHObjectObject::getNamedProperty(symbol, result);
}

void QorKalScriptHExpandable::fillExpandArray(QijHArray* array) {
  QorEnvI* env = _extractable->getEnv();
  QorAdvExpanderI* x = QorKalGetExpander(env);
  if (!x) return;
  SavedSettings saved(x);
  x->setNaming(0);
  useMode(x, _mode);
  if (_extractable->isType(QorForAllRangeI::GetTypeInfo())) {
    QorKalPrinterI* printer = new (env) QorKalPrinterI(env);
    QorConstraintI* ground = nullptr;
    try {
      ground = printer->getExpandedForAllRange(static_cast<QorForAllRangeI*>(_extractable));
    } catch (...) {
      delete printer;
      throw;
    }
    delete printer;
    if (!ground) return;
    _extractable = ground;
    useMode(x, _mode);
  } else if (_extractable->isType(QorForAllI::GetTypeInfo())) {
    x->setNaming(1);
  }
  x->setInstanceLimit(QorKalPrinterI::PRINT_MAX_TERMS + 1);
  // A decision expression unfolds into its definition.
  const QorExtractableI* source = _extractable;
  if (QorNumExprI* body = QorDExprBody(_extractable)) source = body;
  QorModelI* model = new (env) QorModelI(env);
  try {
    x->expandCount(model, source, nullptr, nullptr);
    if (model->getSize() == 0 && _mode == 0) {
      // Nothing to unfold as constraints: unfold its aggregates instead.
      _mode = 1;
      useMode(x, 1);
      model->clearElements();
      model->end();
      model = new (env) QorModelI(env);
      x->expandCount(model, source, nullptr, nullptr);
    }
    unsigned at = (unsigned)array->getLength();
    for (QorModelI::Iterator it(model); it.ok(); ++it) {
      if (at == (unsigned)QorKalPrinterI::PRINT_MAX_TERMS + 1) {
        array->setElement(at, QijHValuePtr(new QijHString(_vm, "...")));
        break;
      }
      array->setElement(at++, QijHValuePtr(new QorKalScriptHExpandable(_vm, **it, _mode)));
    }
  } catch (...) {
    model->clearElements();
    model->end();
    throw;
  }
  // The members outlive the model: the children refer to them.
  model->clearElements();
  model->end();
}
