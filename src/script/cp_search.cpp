// Search phases from scripts: the engine's "setSearchPhases", the phases given
// to a main-block engine's solve and search, the selectors and phases that
// the engine's factory makes, and the named evaluators it shows as callable
// properties.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/api/eval_list.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_phases.h"
#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/messages/messages.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
#include "script/runtime/harray.h"
#include "script/runtime/hprim.h"
#include "src/script/cp_script.h"
#include "src/script/scripting.h"

namespace {

using S = QorKalScriptSuperClass;

// The object a script value of the class holds: the runtime's type error
// (status 1) when the value is of another class.
QijStatus objectOf(S* cls, const QijHValuePtr& value, const char* className, void*& object) {
  void* record = nullptr;
  if (QijStatus s = cls->toCppObject(value, className, record)) return s;
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  innerOf(record)->factory->saveCurrentLineNo();
  object = QorKalScriptFactory::GetInnerCppPtr(record);
  return QIJ_STAT_OK;
}

// A new script value of the class over a native object of the running model.
QijStatus wrap(S* cls, void* object, const char* className, QijHValuePtr& result) {
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(cls->getVM());
  return cls->fromCppObject(factory->newInner(object, nullptr), className, result);
}

// Recorded with the model's object factory, which ends it with the model.
template <class T>
T* recorded(S* cls, T* object) {
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(cls->getVM());
  if (const QorKalKorvelFactory* korvel = factory->getKorvelFactory()) korvel->recordObject(object);
  return object;
}

bool isClass(S* cls, const QijHValuePtr& value, const char* className) {
  QijCppProxyClass* target = cls->getVM()->getCppProxyClass(className);
  return target && QorKalScriptFactory::dynamic_cast_proxy(target, value) != nullptr;
}

QorMapI* mapOf(S* cls, const QijHValuePtr& value) {
  for (const char* name : {S::CLASS_QorMap, S::CLASS_QorMap_sub}) {
    QijCppProxyClass* target = cls->getVM()->getCppProxyClass(name);
    if (!target) continue;
    if (auto* array = dynamic_cast<QorKalScriptHArray*>(QorKalScriptFactory::dynamic_cast_proxy(target, value)))
      return array->getMap();
  }
  return nullptr;
}

template <class F>
void forEachLeaf(const QorMapI* map, F f) {
  long n = map->getSize();
  if (map->getNbDim() >= 2) {
    for (long i = 0; i < n; ++i) forEachLeaf(map->getSubMap(i), f);
  } else {
    for (long i = 0; i < n; ++i) f(map->getAtAbsoluteIndex(i));
  }
}

bool holdsVariables(const QorMapI* map) {
  bool all = true, any = false;
  forEachLeaf(map, [&](const QorKalObject& cell) {
    auto* object = cell.isObject() ? static_cast<QorExtractableI*>(cell.getPointer()) : nullptr;
    if (object && object->isType(QorNumVarI::GetTypeInfo()))
      any = true;
    else
      all = false;
  });
  return any && all;
}

QijStatus wrongArgument(S* cls, const QorKalMessages::Key& key, const QijHValuePtr& value) {
  QijHStringPtr type;
  value->getTypeOf(type);
  const char* args[2] = {"dvar", type ? type->getStringU() : ""};
  auto* values = new QijValueArray(1);
  (*values)[0] = value;
  return (QijStatus)QorKalScriptFactory::ReturnError(cls->getVM(), QijHSymbolPtr(), key, args, 2, values);
}

// The integer variables a search phase names: one variable, a script array
// of them, or an array of the model whose items are decision variables.
QijStatus phaseVariables(S* cls, const QijHValuePtr& value, QorIntVarArray& vars, bool allowArrays) {
  if (allowArrays && value->getType() == QIJ_TYPE_ARRAY) {
    auto* array = static_cast<QijHArray*>(value.get());
    if (array->getLength() == 0) return wrongArgument(cls, QorKalMessages::SCRIPTING_ARG_WRONG_ARRAY, value);
    for (unsigned i = 0; i < array->getLength(); ++i) {
      QijHValuePtr item;
      array->getElement(i, item);
      if (QijStatus s = phaseVariables(cls, item, vars, false)) return s;
    }
    return QIJ_STAT_OK;
  }
  if (allowArrays) {
    if (QorMapI* map = mapOf(cls, value)) {
      if (!holdsVariables(map)) return wrongArgument(cls, QorKalMessages::SCRIPTING_ARG_WRONG_ARRAY, value);
      forEachLeaf(map, [&](const QorKalObject& cell) {
        vars.add(QorIntVar(static_cast<QorNumVarI*>(cell.getPointer())));
      });
      return QIJ_STAT_OK;
    }
  }
  if (isClass(cls, value, S::CLASS_QorNumVar)) {
    auto* var = static_cast<QorNumVarI*>(QorKalScriptExtractableOf(cls, value, S::CLASS_QorNumVar));
    if (!var) throw QorKalAssertFailed("script/proxies", __LINE__);
    vars.add(QorIntVar(var));
    return QIJ_STAT_OK;
  }
  return wrongArgument(cls, QorKalMessages::SCRIPTING_CP_SEARCH_PHASE_WRONG_ARG, value);
}

// A chooser from one selector value or a script array of them (the first
// decides, the later ones break ties).
template <class Chooser, class SelectorI, class Selector>
QijStatus chooserOf(S* cls, const QijHValuePtr& value, const char* className, QorEnv env, Chooser& chooser) {
  auto selectorOf = [&](const QijHValuePtr& v, Selector& out) -> QijStatus {
    void* object = nullptr;
    if (QijStatus s = objectOf(cls, v, className, object)) return s;
    auto* rtti = static_cast<QorExtensibleRttiEnvObjectI*>(object);
    if (!rtti || !rtti->isType(SelectorI::GetTypeInfo())) throw QorKalInternal("private/exception", __FILE__, __LINE__);
    out = Selector(static_cast<SelectorI*>(rtti));
    return QIJ_STAT_OK;
  };
  if (value->getType() == QIJ_TYPE_ARRAY) {
    auto* array = static_cast<QijHArray*>(value.get());
    QorArray<Selector> selectors(env, 0);
    for (unsigned i = 0; i < array->getLength(); ++i) {
      QijHValuePtr item;
      array->getElement(i, item);
      Selector selector;
      if (QijStatus s = selectorOf(item, selector)) {
        selectors.end();
        return s;
      }
      selectors.add(selector);
    }
    chooser = Chooser(env, selectors);
    selectors.end();
  } else {
    Selector selector;
    if (QijStatus s = selectorOf(value, selector)) return s;
    chooser = Chooser(env, selector);
  }
  recorded(cls, chooser.getImpl());
  return QIJ_STAT_OK;
}

QijStatus searchPhase(S* cls, QorCPI* cp, int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  QorEnv env(cp->getEnv());
  QorIntVarChooser varChooser;
  QorIntValueChooser valueChooser;
  if (argc >= 2) {
    const QijHValuePtr& vc = argv[argc - 2];
    const QijHValuePtr& lc = argv[argc - 1];
    if (QijStatus s = chooserOf<QorIntVarChooser, QorVarSelectorI, QorVarSelector>(cls, vc, S::CLASS_QorVarSelector,
                                                                                   env, varChooser))
      return s;
    if (QijStatus s = chooserOf<QorIntValueChooser, QorValueSelectorI, QorValueSelector>(
            cls, lc, S::CLASS_QorValueSelector, env, valueChooser))
      return s;
  }
  QorSearchPhase phase;
  if (argc == 2) {
    phase = QorSearchPhase(env, varChooser, valueChooser);
  } else {
    QorIntVarArray vars(env, 0);
    if (QijStatus s = phaseVariables(cls, argv[0], vars, true)) {
      vars.end();
      return s;
    }
    phase = argc == 3 ? QorSearchPhase(env, vars, varChooser, valueChooser) : QorSearchPhase(env, vars);
    vars.end();
  }
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(cls->getVM());
  if (const QorKalKorvelFactory* korvel = factory->getKorvelFactory()) korvel->recordSearchPhase(phase.getImpl());
  return wrap(cls, phase.getImpl(), S::CLASS_QorSearchPhase, result);
}

QijStatus select(S* cls, bool smallest, int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  double minNumber = 0;
  if (argc == 2 && cls->toCppDouble(argv[0], minNumber)) return QIJ_STAT_ERROR;
  void* object = nullptr;
  if (QijStatus s = objectOf(cls, argv[argc - 1], S::CLASS_QorCP_eval, object)) return s;
  auto* eval = static_cast<QorExtensibleRttiEnvObjectI*>(object);
  if (!eval) throw QorKalAssertFailed("script/proxies", __LINE__);
  if (eval->isType(QorIntVarEvalI::GetTypeInfo())) {
    QorIntVarEval e(static_cast<QorIntVarEvalI*>(eval));
    QorVarSelector selector = argc == 2 ? (smallest ? QorSelectSmallest(minNumber, e) : QorSelectLargest(minNumber, e))
                                        : (smallest ? QorSelectSmallest(e) : QorSelectLargest(e));
    return wrap(cls, recorded(cls, selector.getImpl()), S::CLASS_QorVarSelector, result);
  }
  QorIntValueEval e(static_cast<QorIntValueEvalI*>(eval));
  QorValueSelector selector = argc == 2 ? (smallest ? QorSelectSmallest(minNumber, e) : QorSelectLargest(minNumber, e))
                                        : (smallest ? QorSelectSmallest(e) : QorSelectLargest(e));
  return wrap(cls, recorded(cls, selector.getImpl()), S::CLASS_QorValueSelector, result);
}

bool sameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return *a == *b;
}

const char* kindName(long kind) {
  static const char* const names[] = {"int", "float", "int[]", "float[]", "dvar int[ ]", "dvar float[ ]"};
  return kind >= 0 && kind <= 5 ? names[kind] : "?";
}

// Named evaluators as callable values of the factory.
class FactoryFunc : public QorKalScriptHNopValue {
public:
  FactoryFunc(QijVirtualMachine* vm, QorCPI* cp, std::string name)
      : QorKalScriptHNopValue(vm, "QorKalScriptHCpFactoryFunc", "[access to CP factory method]"),
        _cp(cp),
        _name(std::move(name)) {}
  const char* getClassName() const override { return "QorKalScriptHCpFactoryFunc"; }

  QijStatus toStringDefault(QijHStringPtr& result) override {
    std::string entries;
    int count = 0;
    for (QacEvalIterator it(_cp->getEvalList()); it.ok(); ++it) {
      QacEvalList::EvalInfo* info = *it;
      if (!sameName(info->getName(), _name.c_str())) continue;
      if (count++) entries += ", ";
      entries += info->getName();
      entries += "(";
      QorIntArray kinds = info->getArgKinds();
      for (long i = 0; i < kinds.getSize(); ++i) {
        if (i) entries += ",";
        entries += kindName(kinds[i]);
      }
      entries += ")";
    }
    std::string text = count ? std::string("[access to CP factory method") + (count >= 2 ? "s" : "") + " " + entries + "]"
                             : "[no CP factory method " + _name + "]";
    result = new QijHString(_vm, text.c_str());
    return QIJ_STAT_OK;
  }

  QijStatus funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override {
    S* cls = static_cast<S*>(_vm->getCppProxyClass(S::CLASS_QorCP_eval));
    if (!cls) throw QorKalAssertFailed("src/script/values", __LINE__);
    QorEnv env(_cp->getEnv());
    // One slot per argument; the argument array points at them.
    struct Slot {
      double number = 0;
      QorIntArray ints;
      QorNumArray nums;
      QorExtractableArray vars;
    };
    std::vector<Slot> slots(argc);
    QorIntArray kinds(env, 0);
    QorAnyArray args(env, 0);
    auto release = [&] {
      for (Slot& s : slots) {
        if (s.ints.getImpl()) s.ints.end();
        if (s.nums.getImpl()) s.nums.end();
        if (s.vars.getImpl()) s.vars.end();
      }
      kinds.end();
      args.end();
    };
    std::vector<long> sizes;
    for (int j = 0; j < argc; ++j) {
      Slot& slot = slots[j];
      if (argv[j]->getType() == QIJ_TYPE_NATIVE) {
        QorMapI* map = mapOf(cls, argv[j]);
        if (!map) {
          release();
          return argumentError(argv[j]);
        }
        sizes.push_back(map->getTotalSize());
        if (holdsVariables(map)) {
          slot.vars = QorExtractableArray(env, 0);
          forEachLeaf(map, [&](const QorKalObject& c) { slot.vars.add(static_cast<QorExtractableI*>(c.getPointer())); });
          kinds.add(4);
          args.add(&slot.vars);
        } else if (map->getLastItemType() & QorObjectBase::Int) {
          slot.ints = QorIntArray(env, 0);
          forEachLeaf(map, [&](const QorKalObject& c) { slot.ints.add(c.getInt()); });
          kinds.add(2);
          args.add(&slot.ints);
        } else if (map->getLastItemType() & QorObjectBase::Num) {
          slot.nums = QorNumArray(env, 0);
          forEachLeaf(map, [&](const QorKalObject& c) { slot.nums.add(c.getNum()); });
          kinds.add(3);
          args.add(&slot.nums);
        } else {
          release();
          return argumentError(argv[j]);
        }
      } else {
        if (argv[j]->toNumberCheck(slot.number) != QIJ_STAT_OK) {
          release();
          return argumentError(argv[j]);
        }
        kinds.add(1);
        args.add(&slot.number);
      }
    }
    for (size_t i = 1; i < sizes.size(); ++i)
      if (sizes[i] != sizes[0]) {
        release();
        throw QorWrongUsage("Dimensionnal problem with arrays for selectors.");
      }
    QacEvalList::EvalInfo* info = _cp->getEvalList()->getEvalInfo(_name.c_str(), kinds);
    if (!info) {
      release();
      const char* text[1] = {_name.c_str()};
      if (argc == 0)
        return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_CP_FACTORY_METHOD_VOID,
                                                           text, 1, nullptr);
      auto* values = new QijValueArray(argc);
      for (int j = 0; j < argc; ++j) (*values)[j] = argv[j];
      return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_CP_FACTORY_METHOD,
                                                         text, 1, values);
    }
    QorExtensibleRttiEnvObjectI* eval = nullptr;
    try {
      if (info->getType() == QacEvalList::VarEval)
        eval = info->createVarEval(env, args);
      else if (info->getType() == QacEvalList::ValueEval)
        eval = info->createValueEval(env, args);
      else
        throw QorKalInternal("unknown CP factory method return type", "src/script/values", __LINE__);
    } catch (...) {
      release();
      throw;
    }
    release();
    return wrap(cls, recorded(cls, eval), S::CLASS_QorCP_eval, result);
  }

private:
  QijStatus argumentError(const QijHValuePtr& value) {
    auto* values = new QijValueArray(1);
    (*values)[0] = value;
    return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_CP_FACTORY_METHOD_ARG,
                                                       nullptr, 0, values);
  }

  QorCPI* _cp;
  std::string _name;
};

// The evaluator names, once per overload, in the table's order.
class FactoryPropIterator : public QijHPropIterator {
public:
  FactoryPropIterator(QijVirtualMachine* vm, QorCPI* cp) : QijHPropIterator(vm), _it(cp->getEvalList()) {}
  const char* getClassName() const override { return "QorKalScriptHCpFactoryPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_it.ok()) return QIJ_STAT_NOT_FOUND;
    name = new QijHString(_vm, (*_it)->getName());
    ++_it;
    return QIJ_STAT_OK;
  }

private:
  QacEvalIterator _it;
};

}  // namespace

QijStatus QorKalScriptSetSearchPhases(QorKalScriptSuperClass* cls, QorCPI* cp, int argc, const QijHValuePtr* argv) {
  QorCP handle(cp);
  if (argc == 0) {
    handle._setSearchPhases();
    return QIJ_STAT_OK;
  }
  QorArray<QorSearchPhase> phases(QorEnv(cp->getEnv()), 0);
  for (int i = 0; i < argc; ++i) {
    void* object = nullptr;
    if (QijStatus s = objectOf(cls, argv[i], S::CLASS_QorSearchPhase, object)) {
      phases.end();
      return s;
    }
    phases.add(QorSearchPhase(static_cast<QorSearchPhaseI*>(object)));
  }
  try {
    handle._setSearchPhases(phases);
  } catch (...) {
    phases.end();
    throw;
  }
  phases.end();
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptCpFactoryClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                 const QijHValuePtr* argv, QijHValuePtr& result) {
  QorCPI* cp = static_cast<QorCPI*>(QorKalScriptFactory::GetInnerCppPtr(innerOf(object)));
  if (!cp) throw QorKalAssertFailed("src/script/values", __LINE__);
  switch (index) {
    case 0:  // searchPhase
      if (checkArity(name, argc, 1, 3)) return QIJ_STAT_ERROR;
      return searchPhase(this, cp, argc, argv, result);
    case 1:  // selectSmallest
    case 2:  // selectLargest
      if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
      return select(this, index == 1, argc, argv, result);
    case 3: {  // selectRandomVar
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      QorVarSelector selector = QorSelectRandomVar(QorEnv(cp->getEnv()));
      return wrap(this, recorded(this, selector.getImpl()), CLASS_QorVarSelector, result);
    }
    case 4: {  // selectRandomValue
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      QorValueSelector selector = QorSelectRandomValue(QorEnv(cp->getEnv()));
      return wrap(this, recorded(this, selector.getImpl()), CLASS_QorValueSelector, result);
    }
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptHCpFactory::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QorKalScriptHProxy::getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QorCPI* cp = getCP();
  std::string text(name->getName(), name->getLength());
  if (!cp->getEvalList() || !cp->getEvalList()->exists(text.c_str())) return QIJ_STAT_NOT_FOUND;
  result = new FactoryFunc(_vm, cp, text);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHCpFactory::getPropIterator(QijHPropIteratorPtr& result) {
  if (!getPointer() || !getCP()->getEvalList()) return QorKalScriptHProxy::getPropIterator(result);
  result = new FactoryPropIterator(_vm, getCP());
  return QIJ_STAT_OK;
}
