// The script classes of a model's conflict and relaxation iterators: attach
// preferences, print, exclude, recalculate; a for-in loop over one yields a
// record object per conflict member or relaxed element.
#include <cmath>
#include <sstream>
#include <string>

#include "language/arrays/map.h"
#include "language/elements/map_helper.h"
#include "language/instance/conflicts.h"
#include "language/instance/model.h"
#include "language/messages/location.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/expr/num_var.h"
#include "script/runtime/hobject.h"
#include "script/runtime/hprim.h"
#include "src/data/serializer.h"
#include "src/script/script_support.h"

namespace {

template <class T>
T* iteratorOf(void* record) {
  void* object = QorKalScriptFactory::GetInnerCppPtr(innerOf(record));
  auto* rtti = static_cast<QorRttiEnvObjectI*>(object);
  if (!rtti || !rtti->isType(T::GetTypeInfo())) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return static_cast<T*>(rtti);
}

int badAttach(QijVirtualMachine* vm, const QijHSymbolPtr& name, const QijHValuePtr& first) {
  QijValueArray* values = nullptr;
  (void)first;
  return QorKalScriptFactory::ReturnError(vm, name, QorKalMessages::SCRIPTING_ATTACH_BAD_ARGUMENTS, nullptr, 0, values);
}

// The model array behind a script value, or null when it is no array.
const QorMapI* mapOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value) {
  QijCppProxyClass* arrayClass = cls->getVM()->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorMap);
  QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(arrayClass, value);
  if (!proxy || !proxy->getPointer()) return nullptr;
  auto* rtti = static_cast<QorRttiEnvObjectI*>(proxy->getObject());
  return rtti && rtti->isType(QorMapI::GetTypeInfo()) ? static_cast<const QorMapI*>(rtti) : nullptr;
}

// What the cells of an array hold: 'c' constraints, 'i' integer variables,
// 'f' float variables, 'I' integers, 'F' floats, '?' anything else.
char cellKind(const QorMapI* map) {
  QorObjectBase::Type t = map->getLastItemType();
  if (t == QorObjectBase::Int) return 'I';
  if (t == QorObjectBase::Num) return 'F';
  for (QorMapIterator cell(map); cell.ok(); ++cell) {
    auto* x = static_cast<const QorExtractableI*>(cell.current().getPointer());
    if (!x) continue;
    if (x->isType(QorConstraintI::GetTypeInfo())) return 'c';
    if (x->isType(QorNumVarI::GetTypeInfo()))
      return static_cast<const QorNumVarI*>(x)->getType() == QORFLOAT ? 'f' : 'i';
    return '?';
  }
  return '?';
}

// One record object per conflict member or relaxed element.
class ConflictOrRelaxationPropIterator : public QijHPropIterator {
public:
  ConflictOrRelaxationPropIterator(QijVirtualMachine* vm, QorKalScriptFactory* factory, QorKalConflictIteratorI* c,
                                   QorKalRelaxationIteratorI* r)
      : QijHPropIterator(vm), factory(factory), conflict(c), relaxation(r) {
    if (conflict) {
      conflict->firstInConflict();
      if (!conflict->hasFoundConflict()) conflict = nullptr;
    }
    if (relaxation) {
      relaxation->firstRelaxed();
      if (!relaxation->hasRelaxed()) relaxation = nullptr;
    }
  }
  const char* getClassName() const override { return "QorKalScriptHConflictOrRelaxationPropIterator"; }

  QijStatus getNextProperty(QijHValuePtr& out) override {
    QorExtractableI* element;
    QorKalModelI* model;
    std::string info, info2, info3, status;
    double lb = 0, ub = 0, rlb = 0, rub = 0;
    if (conflict && conflict->isInConflict()) {
      element = conflict->currentInConflict();
      model = conflict->getModel();
      int s = conflict->currentConflictStatus();
      status = s == 1 ? "ConflictPossibleMember" : s == 2 ? "ConflictMember" : "";
      info = status;
      conflict->nextInConflict();
    } else if (relaxation && relaxation->hasRelaxed()) {
      element = relaxation->currentRelaxed();
      model = relaxation->getModel();
      QorKalSettingsI* settings = model->getSettings();
      long precision = settings ? settings->getDisplayPrecision() : 4;
      std::ostringstream a, b, c;
      if (relaxation->isCurrentRanged()) {
        lb = relaxation->currentLB();
        ub = relaxation->currentUB();
        rlb = relaxation->currentRelaxedLB();
        rub = relaxation->currentRelaxedUB();
        QorKalDataSerializerI::PrintNumRange(a, lb, ub, precision);
        QorKalDataSerializerI::PrintNumRange(b, lb < rlb ? lb : rlb, ub > rub ? ub : rub, precision);
        QorKalDataSerializerI::PrintNum(c, rlb, precision);
      } else {
        QorKalDataSerializerI::PrintNum(b, relaxation->currentInfeas(), precision);
      }
      info = a.str();
      info2 = b.str();
      info3 = c.str();
      relaxation->nextRelaxed();
    } else {
      return QIJ_STAT_NOT_FOUND;
    }
    // The name as printed; an unnamed constraint takes it as its name.
    std::ostringstream text;
    QorKalPrintItemName(text, element, "[", "]");
    std::string location;
    if (const QorKalLocationI* loc = model->findLocation(element)) {
      std::ostringstream l;
      loc->printOn(l);
      location = l.str();
    }
    bool isConstraint = element->isType(QorConstraintI::GetTypeInfo());
    bool isVar = element->isType(QorNumVarI::GetTypeInfo());
    if (isConstraint && !element->getName()) element->setName(text.str().c_str());
    std::string label = "?";
    if (isConstraint) {
      const QorForAllI* forall = element->isType(QorForAllRangeI::GetTypeInfo())
                                     ? static_cast<QorForAllRangeI*>(element)->getForAll()
                                     : nullptr;
      label = forall && forall->getName() ? forall->getName() : element->getName();
    }
    QijHValuePtr record(new QijHObjectObject(_vm));
    auto put = [&](const char* name, const QijHValuePtr& v) { record->putNamedProperty(_vm->makeSymbol(name), v); };
    auto putText = [&](const char* name, const std::string& s) {
      QijHValuePtr v(new QijHString(_vm, s.c_str()));
      put(name, v);
    };
    auto putNumber = [&](const char* name, double d) {
      QijHValuePtr v;
      _vm->getNumber(d, v);
      put(name, v);
    };
    QijHValuePtr ct = _vm->_null, dvar = _vm->_null;
    if (isConstraint && makeExtractableValue(*factory, element, ct, model) == 1) return QIJ_STAT_ERROR;
    if (isVar && makeExtractableValue(*factory, element, dvar, model) == 1) return QIJ_STAT_ERROR;
    put("ct", ct);
    put("dvar", dvar);
    putText("label", label);
    putText("location", location);
    putText("info", info);
    putText("info2", info2);
    putText("info3", info3);
    if (conflict) {
      putText("status", status);
    } else {
      putNumber("LB", lb);
      putNumber("UB", ub);
      putNumber("relaxedUB", rub);
      putNumber("relaxedLB", rlb);
    }
    out = record;
    return QIJ_STAT_OK;
  }

private:
  QorKalScriptFactory* factory;
  QorKalConflictIteratorI* conflict;
  QorKalRelaxationIteratorI* relaxation;
};

// The host value of either iterator: a for-in loop walks its records.
template <class Iterator, bool isConflict>
class IteratorValue : public QorKalScriptHProxy {
public:
  using QorKalScriptHProxy::QorKalScriptHProxy;
  const char* getClassName() const override {
    return isConflict ? "QorKalScriptHConflictIterator" : "QorKalScriptHRelaxationIterator";
  }
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override {
    if (!getPointer() || !getObject()) {
      result = new ConflictOrRelaxationPropIterator(_vm, nullptr, nullptr, nullptr);
      return QIJ_STAT_OK;
    }
    auto* record = static_cast<QorKalScriptFactory::Inner*>(getPointer());
    Iterator* it = iteratorOf<Iterator>(record);
    if constexpr (isConflict)
      result = new ConflictOrRelaxationPropIterator(_vm, record->factory, it, nullptr);
    else
      result = new ConflictOrRelaxationPropIterator(_vm, record->factory, nullptr, it);
    return QIJ_STAT_OK;
  }
};
using QorKalScriptHConflictIterator = IteratorValue<QorKalConflictIteratorI, true>;
using QorKalScriptHRelaxationIterator = IteratorValue<QorKalRelaxationIteratorI, false>;

}  // namespace

// ---- conflict iterator ----

const char* QorKalScriptConflictIteratorClass::getName() { return CLASS_QorKalConflictIterator; }

const char** QorKalScriptConflictIteratorClass::getMethodNames() {
  static const char* names[] = {METHOD_ATTACH, METHOD_PRINT_CONFLICT, METHOD_CLEAR_ATTACHMENTS,
                                METHOD_EXCLUDE_CONFLICT, METHOD_RECALCULATE, nullptr};
  return names;
}

QijStatus QorKalScriptConflictIteratorClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                        const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalConflictIteratorI* it = iteratorOf<QorKalConflictIteratorI>(object);
  switch (index) {
    case 0: {  // attach
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      if (argv[0]->getType() != QIJ_TYPE_NATIVE) return (QijStatus)badAttach(_vm, name, argv[0]);
      if (const QorMapI* constraints = mapOf(this, argv[0])) {
        const QorMapI* prefs = mapOf(this, argv[1]);
        if (!prefs) return (QijStatus)badAttach(_vm, name, argv[1]);
        it->attach(constraints, prefs, cellKind(prefs) == 'I');
        return QIJ_STAT_OK;
      }
      QorExtractableI* c = QorKalScriptExtractableOf(this, argv[0], CLASS_QorConstraint);
      if (!c || !c->isType(QorConstraintI::GetTypeInfo())) return (QijStatus)badAttach(_vm, name, argv[0]);
      double pref = 0;
      if (toCppDouble(argv[1], pref)) return QIJ_STAT_ERROR;
      it->attach(static_cast<QorConstraintI*>(c), pref);
      return QIJ_STAT_OK;
    }
    case 1: {  // printConflict
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      std::ostringstream os;
      it->printConflict(os);
      return fromCppString(os.str().c_str(), result);
    }
    case 2:  // clearAttachments
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      it->clearAttachments();
      return QIJ_STAT_OK;
    case 3:  // excludeConflict
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      it->excludeConflict();
      return QIJ_STAT_OK;
    case 4:  // recalculate
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      it->recalculate();
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijHCppProxy* QorKalScriptConflictIteratorClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return new QorKalScriptHConflictIterator(_vm, object, this);
}

// ---- relaxation iterator ----

const char* QorKalScriptRelaxationIteratorClass::getName() { return CLASS_QorKalRelaxationIterator; }

const char** QorKalScriptRelaxationIteratorClass::getMethodNames() {
  static const char* names[] = {METHOD_ATTACH, METHOD_PRINT_RELAXATION, METHOD_RECALCULATE, nullptr};
  return names;
}

QijStatus QorKalScriptRelaxationIteratorClass::callMethod(const QijHSymbolPtr& name, int index, void* object,
                                                          int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalRelaxationIteratorI* it = iteratorOf<QorKalRelaxationIteratorI>(object);
  switch (index) {
    case 0: {  // attach
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      if (argv[0]->getType() != QIJ_TYPE_NATIVE) return (QijStatus)badAttach(_vm, name, argv[0]);
      if (const QorMapI* elements = mapOf(this, argv[0])) {
        const QorMapI* prefs = mapOf(this, argv[1]);
        char e = cellKind(elements), p = prefs ? cellKind(prefs) : '?';
        if (p != 'I' && p != 'F') return (QijStatus)badAttach(_vm, name, argv[0]);
        bool ints = p == 'I';
        QorKalElementPairI::Kind kind;
        switch (e) {
          case 'c': kind = ints ? QorKalElementPairI::ConstraintMapIntMap : QorKalElementPairI::ConstraintMapNumMap; break;
          case 'i': kind = ints ? QorKalElementPairI::IntVarMapIntMap : QorKalElementPairI::IntVarMapNumMap; break;
          case 'f': kind = ints ? QorKalElementPairI::NumVarMapIntMap : QorKalElementPairI::NumVarMapNumMap; break;
          default: return (QijStatus)badAttach(_vm, name, argv[0]);
        }
        it->attach(kind, elements, prefs);
        return QIJ_STAT_OK;
      }
      if (argv[1]->getType() != QIJ_TYPE_NUMBER) return (QijStatus)badAttach(_vm, name, argv[0]);
      double pref = 0;
      if (toCppDouble(argv[1], pref)) return QIJ_STAT_ERROR;
      if (QorExtractableI* c = QorKalScriptExtractableOf(this, argv[0], CLASS_QorConstraint);
          c && c->isType(QorConstraintI::GetTypeInfo())) {
        it->attach(static_cast<QorConstraintI*>(c), pref);
        return QIJ_STAT_OK;
      }
      if (QorExtractableI* v = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar); v && v->isType(QorNumVarI::GetTypeInfo())) {
        it->attach(static_cast<QorNumVarI*>(v), pref);
        return QIJ_STAT_OK;
      }
      return (QijStatus)badAttach(_vm, name, argv[0]);
    }
    case 1: {  // printRelaxation
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      std::ostringstream os;
      it->printRelaxation(os);
      return fromCppString(os.str().c_str(), result);
    }
    case 2:  // recalculate
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      it->recalculate();
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijHCppProxy* QorKalScriptRelaxationIteratorClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return new QorKalScriptHRelaxationIterator(_vm, object, this);
}
