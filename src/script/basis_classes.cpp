// The main-block classes of bases and start vectors.
#include "language/instance/basis.h"
#include "language/arrays/map.h"
#include "mip/solver/solver.h"
#include "src/script/script_support.h"

namespace {

// The MIP solver object of a solver argument (main-block solvers too).
QijStatus solverOf(QijCppProxyDesc& desc, const QijHValuePtr& value, QorVoraxI*& out) {
  void* record = nullptr;
  if (QijStatus s = desc.toCppObject(value, QorKalScriptSuperClass::CLASS_QorVorax, record)) return s;
  out = static_cast<QorVoraxI*>(QorKalScriptFactory::GetInnerCppPtr(record));
  if (!out) throw QorKalAssertFailed("script/proxies", __LINE__);
  return QIJ_STAT_OK;
}

// The two arrays of "attach"; status 1 with the error set when refused.
QijStatus arraysOf(QorKalScriptSuperClass& cls, QijVirtualMachine* vm, const QijHValuePtr* argv, QorMapI*& variables,
                   QorMapI*& values) {
  if (argv[0]->getType() != QIJ_TYPE_NATIVE) {
    return (QijStatus)QorKalScriptFactory::ReturnError(vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_ATTACH_BAD_ARGUMENTS,
                                                       nullptr, 0, new QijValueArray(argv[0]));
  }
  QorKalScriptHProxy* proxy =
      QorKalScriptFactory::dynamic_cast_proxy(vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorMap), argv[0]);
  if (!proxy)
    return (QijStatus)QorKalScriptFactory::ReturnError(vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_ATTACH_WITHOUT_MAPS,
                                                       nullptr, 0, nullptr);
  if (!proxy->getPointer()) return proxy->returnDeletedObjectError();
  variables = static_cast<QorMapI*>(proxy->getObject());
  void* record = nullptr;
  if (QijStatus s = cls.toCppObject(argv[1], QorKalScriptSuperClass::CLASS_QorMap, record)) return s;
  values = static_cast<QorMapI*>(QorKalScriptFactory::GetInnerCppPtr(record));
  return QIJ_STAT_OK;
}

template <class T>
QijStatus endObject(QorKalScriptSuperClass& cls, void* record) {
  if (QorKalScriptMainSuperClass::IsEndEnabled(record)) {
    auto* object = static_cast<T*>(QorKalScriptFactory::GetInnerCppPtr(record));
    if (object) {
      innerOf(record)->object = nullptr;
      delete object;
    }
  }
  cls.unregisterHandle(record);
  return QIJ_STAT_OK;
}

const char** countNames() {
  static const char* names[] = {"status", "Nrows", "Ncols", nullptr};
  return names;
}

}  // namespace

// ---- basis ----

const char** QorKalScriptMainVoraxBasisClass::getPropertyNames() { return countNames(); }

const char** QorKalScriptMainVoraxBasisClass::getMethodNames() {
  static const char* names[] = {METHOD_GET_BASIS, METHOD_SET_BASIS, METHOD_END, METHOD_ATTACH, nullptr};
  return names;
}

QijStatus QorKalScriptMainVoraxBasisClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                                     void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorEnvI* env = factory->getEnv();
  object = factory->newInner(new (env) QorKalVoraxBasisI(env), nullptr);
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainVoraxBasisClass::makeCppProxyU(void* object) {
  return new QorKalScriptHProxy(_vm, innerOf(object), this);
}

QijStatus QorKalScriptMainVoraxBasisClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                            QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  auto* basis = static_cast<QorKalVoraxBasisI*>(QorKalScriptFactory::GetInnerCppPtr(object));
  if (!basis) throw QorKalAssertFailed("script/proxies", __LINE__);
  int value = index == 0 ? basis->getStatus() : index == 1 ? basis->getNrows() : index == 2 ? basis->getNcols() : 0;
  if (index < 0 || index > 2) return QIJ_STAT_NOT_FOUND;
  _vm->getNumber((double)value, result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptMainVoraxBasisClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                      const QijHValuePtr* argv, QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  auto* basis = static_cast<QorKalVoraxBasisI*>(QorKalScriptFactory::GetInnerCppPtr(object));
  if (!basis) throw QorKalAssertFailed("script/proxies", __LINE__);
  switch (index) {
    case 0:
    case 1: {
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorVoraxI* mip = nullptr;
      if (QijStatus s = solverOf(*this, argv[0], mip)) return s;
      result = _vm->getBoolean(index == 0 ? basis->getBasis(mip) : basis->setBasis(mip));
      return QIJ_STAT_OK;
    }
    case 2:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return endObject<QorKalVoraxBasisI>(*this, object);
    case 3: {
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      QorMapI *variables = nullptr, *values = nullptr;
      if (QijStatus s = arraysOf(*this, _vm, argv, variables, values)) return s;
      basis->attach(variables, values);
      return QIJ_STAT_OK;
    }
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

// ---- start vectors ----

const char** QorKalScriptMainVoraxVectorsClass::getPropertyNames() { return countNames(); }

const char** QorKalScriptMainVoraxVectorsClass::getMethodNames() {
  static const char* names[] = {METHOD_GET_START, METHOD_SET_START, METHOD_END, METHOD_ATTACH,
                                METHOD_CLEAR,     METHOD_DELETE_START, nullptr};
  return names;
}

QijStatus QorKalScriptMainVoraxVectorsClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                                       void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorEnvI* env = factory->getEnv();
  object = factory->newInner(new (env) QorKalVoraxVectorsI(env), nullptr);
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainVoraxVectorsClass::makeCppProxyU(void* object) {
  return new QorKalScriptHProxy(_vm, innerOf(object), this);
}

QijStatus QorKalScriptMainVoraxVectorsClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                              QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  auto* vectors = static_cast<QorKalVoraxVectorsI*>(QorKalScriptFactory::GetInnerCppPtr(object));
  if (!vectors) throw QorKalAssertFailed("script/proxies", __LINE__);
  if (index < 0 || index > 2) return QIJ_STAT_NOT_FOUND;
  int value = index == 0 ? vectors->getStatus() : index == 1 ? vectors->getNrows() : vectors->getNcols();
  _vm->getNumber((double)value, result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptMainVoraxVectorsClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                        const QijHValuePtr* argv, QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  auto* vectors = static_cast<QorKalVoraxVectorsI*>(QorKalScriptFactory::GetInnerCppPtr(object));
  if (!vectors) throw QorKalAssertFailed("script/proxies", __LINE__);
  switch (index) {
    case 0:
    case 1:
    case 5: {
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorVoraxI* mip = nullptr;
      if (QijStatus s = solverOf(*this, argv[0], mip)) return s;
      if (index == 5) {
        vectors->deleteStart(mip);
        return QIJ_STAT_OK;
      }
      result = _vm->getBoolean(index == 0 ? vectors->getStart(mip) : vectors->setStart(mip));
      return QIJ_STAT_OK;
    }
    case 2:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return endObject<QorKalVoraxVectorsI>(*this, object);
    case 3: {
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      QorMapI *variables = nullptr, *values = nullptr;
      if (QijStatus s = arraysOf(*this, _vm, argv, variables, values)) return s;
      QorObjectBase::Type kind = values->getLastItemType();
      // Values other than integers or floats cannot start a solve.
      if (kind != QorObjectBase::Int && kind != QorObjectBase::Num)
        return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(),
                                                           QorKalMessages::SCRIPTING_ATTACH_BAD_ARGUMENTS, nullptr, 0,
                                                           new QijValueArray(argv[1]));
      vectors->attach(variables, values);
      return QIJ_STAT_OK;
    }
    case 4:
      vectors->clear();
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}
