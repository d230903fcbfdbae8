#include "language/instance/solution_getter.h"

#include <cmath>
#include <ostream>

#include "language/builder/factory.h"
#include "language/evaluator/extract_common.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "src/data/serializer.h"
#include "vorax/include/vorax.h"

NoSolutionAvailable::NoSolutionAvailable() : QorKalExceptionImpl(QorKalMessages::MODEL_NO_SOLUTION_AVAILABLE) {}

NotAvailableForThisAlgorithm::NotAvailableForThisAlgorithm(const char* operation)
    : QorKalExceptionImpl(QorKalMessages::MODEL_NOT_AVAILABLE_FOR_THIS_ALGORITHM, operation) {}

// ---------------------------------------------------------------- bridge

namespace {

// The evaluator reads decision variables of an installed bridge through its owner.
bool ReadSolutionValue(const QorModelEvaluatorSolutionGetterBaseI* getter, const QorNumVarI* var, bool integer,
                       double* value) {
  auto* bridge = dynamic_cast<const SolutionGetterBridge*>(getter);
  if (!bridge || !var) return false;
  *value = integer ? static_cast<double>(bridge->getIntValue(var)) : bridge->getNumValue(var);
  return true;
}

struct ReaderInstaller {
  ReaderInstaller() { QorEvalSetSolutionValueReader(&ReadSolutionValue); }
};
ReaderInstaller gReaderInstaller;

}  // namespace

SolutionGetterBridge::SolutionGetterBridge(QorKalSolutionGetterI* owner,
                                           const QorModelEvaluatorSolutionGetterBaseI* previous)
    : QorModelEvaluatorSolutionGetterI(owner->getEnv()), _algorithm(owner->getAlgorithm()), _owner(owner),
      _previous(previous) {}

SolutionGetterBridge::~SolutionGetterBridge() {
  QorEnvI* env = getEnv();
  if (env->isEnding()) return;
  auto* evaluator = dynamic_cast<QorModelEvaluatorI*>(env->getModelEvaluator());
  if (!evaluator) return;
  evaluator->removeSolutionGetter(this);
  if (_previous) evaluator->setSolutionGetter(_previous);
}

double SolutionGetterBridge::getNumValue(const QorNumVarI* var) const { return _owner->getNumValue(var); }
int64_t SolutionGetterBridge::getIntValue(const QorNumVarI* var) const { return _owner->getIntValue(var); }
bool SolutionGetterBridge::isConvertAllIntVars() const {
  return _owner->getModel() && _owner->getModel()->isConvertAllIntVars();
}
double SolutionGetterBridge::getSlack(const QorConstraintI* c) const { return _owner->getSlack(c); }
double SolutionGetterBridge::getDual(const QorConstraintI* c) const { return _owner->getDual(c); }
double SolutionGetterBridge::getReducedCost(const QorNumVarI* var) const { return _owner->getReducedCost(var); }

QorKalSolutionGetterI* SolutionGetterBridge::OwnerOf(const QorModelEvaluatorSolutionGetterBaseI* installed) {
  auto* bridge = dynamic_cast<const SolutionGetterBridge*>(installed);
  return bridge ? bridge->_owner : nullptr;
}

// ---------------------------------------------------------------- base

QorKalSolutionGetterI::QorKalSolutionGetterI(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
    : QorRttiEnvObjectI(env), _algorithm(algorithm), _model(model) {}

QorKalSolutionGetterI::~QorKalSolutionGetterI() {
  if (_bridge && !getEnv()->isEnding()) {
    try {
      delete _bridge;
    } catch (...) {
    }
  }
  _bridge = nullptr;
}

double QorKalSolutionGetterI::getSlack(const QorConstraintI*) const {
  throw NotAvailableForThisAlgorithm("getSlack()");
}
double QorKalSolutionGetterI::getDual(const QorConstraintI*) const { throw NotAvailableForThisAlgorithm("getDual()"); }
double QorKalSolutionGetterI::getReducedCost(const QorNumVarI*) const {
  throw NotAvailableForThisAlgorithm("getReducedCost()");
}
double QorKalSolutionGetterI::getObjValue() const { throw QorKalInternal("pure virtual", __FILE__, __LINE__); }
double QorKalSolutionGetterI::getObjValue(int64_t) const {
  throw NotAvailableForThisAlgorithm("getObjValue(QorInt index)");
}

void QorKalSolutionGetterI::printSolutionTitle(std::ostream& os, long) const {
  if (!isSolutionAvailable()) {
    os << "no solution";
    return;
  }
  os << (isIntermediateSolution() ? "intermediate solution" : "solution");
  if (hasObjValue()) {
    os << " with objective ";
    QorKalDataSerializerI::PrintNum(os, getObjValue(), 6);
    int64_t n = getNumberOfCriteria();
    if (n >= 2)
      for (int64_t i = 1; i < n; ++i) {
        os << "; ";
        QorKalDataSerializerI::PrintNum(os, getObjValue(i), 6);
      }
  }
}

bool QorKalSolutionGetterI::isValid() const {
  if (_model && _model->getParent()) return true;
  return _algorithm && QorKalKorvelFactory::HasAttachedKal(_algorithm) &&
         QorKalKorvelFactory::GetAttachedKal(_algorithm) == _model;
}

void QorKalSolutionGetterI::checkSolutionAvailable() const {
  if (!isSolutionAvailable()) throw NoSolutionAvailable();
}

void QorKalSolutionGetterI::activate() {
  bool fresh = false;
  if (_bridge) {
    ++_activationCount;
  } else {
    auto* evaluator = dynamic_cast<QorModelEvaluatorI*>(getEnv()->getModelEvaluator());
    if (!evaluator) throw QorKalAssertFailed(__FILE__, __LINE__);
    const QorModelEvaluatorSolutionGetterBaseI* previous = evaluator->getSolutionGetter();
    auto* bridge = new (getEnv()) SolutionGetterBridge(this, previous);
    if (previous) evaluator->removeSolutionGetter(previous);
    evaluator->setSolutionGetter(bridge);
    _bridge = bridge;
    _activationCount = 1;
    fresh = true;
  }
  try {
    checkSolutionAvailable();
  } catch (...) {
    if (fresh) {
      desactivate();
    } else {
      --_activationCount;
    }
    throw;
  }
}

void QorKalSolutionGetterI::desactivate() {
  if (--_activationCount > 0) return;
  if (_bridge) {
    SolutionGetterBridge* bridge = _bridge;
    _bridge = nullptr;
    delete bridge;
  }
  _activationCount = 0;
}

double QorKalSolutionGetterI::evalNumExpr(QorNumExprI* expr) {
  activate();
  try {
    auto* evaluator = static_cast<QorModelEvaluatorI*>(getEnv()->getModelEvaluator());
    double value = evaluator->evaluate(expr);
    desactivate();
    return value;
  } catch (...) {
    desactivate();
    throw;
  }
}

int64_t QorKalSolutionGetterI::evalIntExpr(QorNumExprI* expr) {
  return static_cast<int64_t>(std::llround(evalNumExpr(expr)));
}

// ---------------------------------------------------------------- default

DefaultSolutionGetter::DefaultSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
    : QorKalSolutionGetterI(env, algorithm, model) {
  _warned = new (env) QorAddressHashTable<void*>(env->getGeneralAllocator(), 31);
}

DefaultSolutionGetter::~DefaultSolutionGetter() {
  delete static_cast<QorAddressHashTable<void*>*>(_warned);
}

bool DefaultSolutionGetter::getWarnObsolete() const {
  if (!_model) throw QorKalImplMissing(__FILE__, __LINE__);
  QorKalSettingsI* settings = _model->getSettings();
  if (!settings || !settings->isWithNames() || !settings->isWithWarnings()) return false;
  QorKalErrorHandlerI* handler = _model->getErrorHandler();
  return handler->getWarningLimit() - handler->getWarningCount() >= 2;
}

bool DefaultSolutionGetter::isSolutionAvailable() const {
  if (!_algorithm || !isValid()) return false;
  QorAlgorithm::Status status = _algorithm->getStatus();
  return status == QorAlgorithm::Feasible || status == QorAlgorithm::Optimal;
}

bool DefaultSolutionGetter::isExtracted(const QorNumExprI* expr) const {
  if (!expr || !_algorithm) return false;
  return _algorithm->uses(expr->getId());
}

void DefaultSolutionGetter::warnObsolete(const QorExtractableI* object) const {
  auto* warned = static_cast<QorAddressHashTable<void*>*>(_warned);
  void* key = const_cast<QorExtractableI*>(object);
  if (warned->contains(key)) return;
  warned->addWithoutCheck(key, reinterpret_cast<void*>(1));
  const char* name = object->getName();
  _model->getErrorHandler()->warning(QorKalMessageImpl(QorKalMessages::ELEMENT_OBSOLETE_VAR, name ? name : ""),
                                     QorKalLocationI::UNKNOWN);
}

double DefaultSolutionGetter::getNumValue(const QorNumVarI* var) const {
  if (!_model) throw QorKalImplMissing(__FILE__, __LINE__);
  QorKalErrorHandlerI* handler = _model->getErrorHandler();
  if (handler->getAbortLevel() > 0) handler->throwAborted();
  if (isExtracted(var)) return _algorithm->getValue(var);
  if (getWarnObsolete()) warnObsolete(var);
  return var->getLB();
}

int64_t DefaultSolutionGetter::getIntValue(const QorNumVarI* var) const {
  if (!_model) throw QorKalImplMissing(__FILE__, __LINE__);
  QorKalErrorHandlerI* handler = _model->getErrorHandler();
  if (handler->getAbortLevel() > 0) handler->throwAborted();
  if (isExtracted(var)) return static_cast<int64_t>(std::llround(_algorithm->getValue(var)));
  if (getWarnObsolete()) warnObsolete(var);
  return static_cast<int64_t>(std::ceil(var->getLB() - 1e-9));
}

// ---------------------------------------------------------------- MIP

VoraxSolutionGetter::VoraxSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
    : DefaultSolutionGetter(env, algorithm, model) {}

QorVoraxI* VoraxSolutionGetter::getVorax() const { return dynamic_cast<QorVoraxI*>(_algorithm); }

bool VoraxSolutionGetter::isSolutionAvailable() const {
  if (!isValid()) return false;
  QorVoraxI* vorax = getVorax();
  if (!vorax) return false;
  QorAlgorithm::Status status = vorax->getStatus();
  if (status == QorAlgorithm::Feasible || status == QorAlgorithm::Optimal) return true;
  int detailed = static_cast<int>(vorax->getVoraxStatus());
  if (detailed == 2 || detailed == 6 || (detailed >= 14 && detailed <= 19) || detailed == 126) return true;
  if (detailed == 306) {
    try {
      vorax->getObjValue();
      return true;
    } catch (...) {
      return false;
    }
  }
  return false;
}

bool VoraxSolutionGetter::isExtracted(const QorNumExprI* expr) const {
  QorVoraxI* vorax = getVorax();
  if (!expr || !vorax || !vorax->getExtractorManager()) return false;
  return vorax->getExtractorManager()->isExprExtracted(expr);
}

static bool IsRowConstraint(const QorConstraintI* c) {
  return dynamic_cast<const QorRangeI*>(c) || dynamic_cast<const QorForAllRangeI*>(c);
}

bool VoraxSolutionGetter::hasSlack(const QorConstraintI* c) const {
  if (!c || !isSolutionAvailable() || !IsRowConstraint(c)) return false;
  QorVoraxI* vorax = getVorax();
  return vorax->getExtractorManager()->isExtracted(c);
}

double VoraxSolutionGetter::getSlack(const QorConstraintI* c) const {
  QorVoraxI* vorax = getVorax();
  if (auto* range = dynamic_cast<const QorRangeI*>(c)) return vorax->getSlack(range, -1);
  if (auto* range = dynamic_cast<const QorForAllRangeI*>(c)) return vorax->getSlack(range, -1);
  throw QorWrongUsage("No Slack for this type of constraint");
}

bool VoraxSolutionGetter::hasDual(const QorConstraintI* c) const {
  return hasSlack(c) && getVorax()->isDualFeasible();
}

double VoraxSolutionGetter::getDual(const QorConstraintI* c) const {
  if (!IsRowConstraint(c)) throw QorWrongUsage("No Dual for this type of constraint");
  return getVorax()->getDual(c);
}

bool VoraxSolutionGetter::hasReducedCost(const QorNumVarI* var) const {
  return var && isSolutionAvailable() && isExtracted(var);
}

double VoraxSolutionGetter::getReducedCost(const QorNumVarI* var) const { return getVorax()->getReducedCost(var); }

double VoraxSolutionGetter::getObjValue() const { return getVorax()->getObjValue(); }

int64_t VoraxSolutionGetter::getNumberOfCriteria() const {
  QorVoraxI* vorax = getVorax();
  return vorax && vorax->isMultiObj() ? vorax->getNumPrios() : 0;
}

double VoraxSolutionGetter::getObjValue(int64_t index) const {
  // The solver object keeps one objective; its criteria are not split here.
  if (getNumberOfCriteria() != 0 || index != 0)
    throw NotAvailableForThisAlgorithm("getObjValue(QorInt index)");
  return getObjValue();
}

void VoraxSolutionGetter::printSolutionTitle(std::ostream& os, long withQuality) const {
  QorVoraxI* vorax = getVorax();
  os << (isSolutionAvailable() ? "solution" : "no solution");
  char buffer[1024] = {};
  const char* text = vorax ? VRXgetstatstring(vorax->getVoraxEnv(), static_cast<int>(vorax->getVoraxStatus()), buffer)
                           : nullptr;
  os << " (" << (text ? text : "") << ")";
  if (hasObjValue()) {
    os << " with objective ";
    QorKalDataSerializerI::PrintNum(os, getObjValue(), -1);
  }
  if (withQuality && vorax) {
    os << std::endl << "Quality ";
    vorax->qreport(os, -1);
    os << std::endl;
  }
}

// ---------------------------------------------------------------- pool

QorKalVoraxSolutionPoolGetterI::QorKalVoraxSolutionPoolGetterI(QorEnvI* env, QorAlgorithmI* algorithm,
                                                               QorKalModelI* model)
    : QorKalSolutionGetterI(env, algorithm, model) {}

static QorVoraxI* VoraxOf(QorAlgorithmI* algorithm) { return dynamic_cast<QorVoraxI*>(algorithm); }

double QorKalVoraxSolutionPoolGetterI::getNumValue(const QorNumVarI* var) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  if (vorax && vorax->getExtractorManager()->isExprExtracted(var)) return vorax->getValue(var, _poolIndex);
  return var->getLB();
}

int64_t QorKalVoraxSolutionPoolGetterI::getIntValue(const QorNumVarI* var) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  if (vorax && vorax->getExtractorManager()->isExprExtracted(var))
    return static_cast<int64_t>(std::llround(vorax->getValue(var, _poolIndex)));
  return static_cast<int64_t>(std::ceil(var->getLB() - 1e-9));
}

bool QorKalVoraxSolutionPoolGetterI::hasSlack(const QorConstraintI* c) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  return c && vorax && IsRowConstraint(c) && vorax->getExtractorManager()->isExtracted(c);
}

double QorKalVoraxSolutionPoolGetterI::getSlack(const QorConstraintI* c) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  if (auto* range = dynamic_cast<const QorRangeI*>(c)) return vorax->getSlack(range, _poolIndex);
  if (auto* range = dynamic_cast<const QorForAllRangeI*>(c)) return vorax->getSlack(range, _poolIndex);
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

double QorKalVoraxSolutionPoolGetterI::getObjValue() const { return VoraxOf(_algorithm)->getObjValue(_poolIndex); }

void QorKalVoraxSolutionPoolGetterI::printSolutionTitle(std::ostream& os, long withQuality) const {
  os << "pool solution #" << _poolIndex << " with objective ";
  QorKalDataSerializerI::PrintNum(os, getObjValue(), -1);
  if (withQuality) {
    os << std::endl << "Quality ";
    VoraxOf(_algorithm)->qreport(os, _poolIndex);
    os << std::endl;
  }
}

// ---------------------------------------------------------------- callback

double CallbackSolutionGetter::getNumValue(const QorNumVarI* var) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  if (vorax && _source && vorax->getExtractorManager()->isExprExtracted(var)) return _source->getIncumbentValue(var);
  return var->getLB();
}

int64_t CallbackSolutionGetter::getIntValue(const QorNumVarI* var) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  if (vorax && _source && vorax->getExtractorManager()->isExprExtracted(var))
    return static_cast<int64_t>(std::llround(_source->getIncumbentValue(var)));
  return static_cast<int64_t>(std::ceil(var->getLB() - 1e-9));
}

bool CallbackSolutionGetter::hasSlack(const QorConstraintI* c) const {
  QorVoraxI* vorax = VoraxOf(_algorithm);
  return c && isSolutionAvailable() && vorax && IsRowConstraint(c) && vorax->getExtractorManager()->isExtracted(c);
}

double CallbackSolutionGetter::getSlack(const QorConstraintI* c) const {
  if (!IsRowConstraint(c)) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _source->getIncumbentSlack(c);
}

void CallbackSolutionGetter::printSolutionTitle(std::ostream& os, long) const {
  os << "feasible solution with objective ";
  QorKalDataSerializerI::PrintNum(os, getObjValue(), -1);
}

// ---------------------------------------------------------------- zero and overrides

void ZeroSolutionGetter::printSolutionTitle(std::ostream& os, long withQuality) const {
  os << "Zero ";
  QorKalSolutionGetterI::printSolutionTitle(os, withQuality);
}

QorKalOverrideSolutionGetterI::QorKalOverrideSolutionGetterI(QorKalSolutionGetterI* wrapped)
    : QorKalSolutionGetterI(wrapped->getEnv(), wrapped->getAlgorithm(), wrapped->getModel()), _wrapped(wrapped) {}

bool StatusSolutionGetter::getWarnObsolete() const {
  if (_warnObsoleteSetting == -1) return _wrapped->getWarnObsolete();
  return _warnObsoleteSetting > 0;
}

void StatusSolutionGetter::printSolutionTitle(std::ostream& os, long withQuality) const {
  os << "status ";
  QorKalSolutionGetterI::printSolutionTitle(os, withQuality);
}

// ---------------------------------------------------------------- evaluating serializer

EvaluatingExtractableSerializer::EvaluatingExtractableSerializer(QorEnvI* env, QorKalSolutionGetterI* getter,
                                                                 bool converted)
    : QorKalExtractableSerializerI(env), _getter(getter), _converted(converted) {}

double EvaluatingExtractableSerializer::valueOf(const QorExtractable& object, bool& integral) const {
  QorExtractableI* x = object.getImpl();
  if (!x || !x->isType(QorNumExprI::GetTypeInfo()))
    throw QorKalInternal("cannot evaluate extractable to serialize", __FILE__, __LINE__);
  auto* expr = static_cast<QorNumExprI*>(x);
  integral = expr->isInteger() && !_converted;
  // A variable reads its value straight from the getter.
  if (x->isType(QorNumVarI::GetTypeInfo())) {
    auto* var = static_cast<QorNumVarI*>(x);
    return integral ? static_cast<double>(_getter->getIntValue(var)) : _getter->getNumValue(var);
  }
  return integral ? static_cast<double>(_getter->evalIntExpr(expr)) : _getter->evalNumExpr(expr);
}

void EvaluatingExtractableSerializer::printExtractable(const QorExtractable& object,
                                                       QorKalDataSerializerI& serializer) {
  bool integral = false;
  double value = valueOf(object, integral);
  if (integral)
    serializer.printInt(static_cast<long>(value));
  else
    serializer.printNum(value);
}

void EvaluatingExtractableSerializer::printExtractable(const QorExtractable& object, std::ostream& out) {
  bool integral = false;
  double value = valueOf(object, integral);
  if (integral)
    out << static_cast<long>(value);
  else
    QorKalDataSerializerI::PrintNum(out, value, -1);
}
