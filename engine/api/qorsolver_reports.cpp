// Information reports, memory figures and KPIs of the solver object.
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/api/qorsolver_internal.h"
#include "engine/core/info/info_common.h"
#include "engine/core/info/info_set.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/formats.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "modelling/expr/num_expr.h"

using qorsolver::EnvLock;
using qorsolver::translated;

// --- report blocks ---

namespace {

const char* const kTimeDisplayName = "TimeDisplay";
const char* const kMemoryDisplayName = "MemoryDisplay";
constexpr long kNoTime = 35;

void intLine(std::ostream& os, const QacInfoSet* infos, const char* label, QacCommon::IntInfo id) {
  if (!infos->hasInfo(id)) return;
  os << label << infos->getInfo(id) << std::endl;
}

// The value of a parameter the set holds, else `otherwise`.
long intParameter(const QacParameterSet* params, const char* name, long otherwise) {
  const long index = params->findParameterIndex(name);
  if (index < 0) return otherwise;
  return params->getFastIntParameter(params->getNthParameterId(index));
}

}  // namespace

void QacPrintModelInfos(std::ostream& os, const QacInfoSet* infos) {
  intLine(os, infos, "Number of variables     : ", QacCommon::NumberOfEngineVariables);
  intLine(os, infos, "Number of constraints   : ", QacCommon::NumberOfEngineConstraints);
}

void QacPrintSearchInfos(std::ostream& os, const QacInfoSet* infos) {
  intLine(os, infos, "Number of branches      : ", QacCommon::NumberOfBranches);
  intLine(os, infos, "Number of fails         : ", QacCommon::NumberOfFails);
  intLine(os, infos, "Number of choice points : ", QacCommon::NumberOfChoicePoints);
  QacPrintModelInfos(os, infos);
}

void QacPrintMemoryInfos(std::ostream& os, const QacInfoSet* infos, const QacParameterSet* params) {
  if (intParameter(params, kMemoryDisplayName, 1) != 1) return;
  os << "Engine memory usage     : ";
  QacDisplayMemory(os, static_cast<unsigned long>(infos->getInfo(QacCommon::MemoryUsage)));
  os << std::endl;
}

void QacPrintTimeInfos(std::ostream& os, const QacInfoSet* infos, const QacParameterSet* params) {
  const long mode = intParameter(params, kTimeDisplayName, 33);
  if (mode == kNoTime) return;
  const double total = infos->getInfo(QacCommon::TotalTime);
  const double solve = infos->getInfo(QacCommon::SolveTime);
  const double extraction = infos->hasInfo(QacCommon::ExtractionTime) ? infos->getInfo(QacCommon::ExtractionTime) : 0;
  os << "Time in last solve      : " << QacPrintTime(mode, solve) << " (" << QacPrintTime(mode, solve - extraction)
     << " engine + " << QacPrintTime(mode, extraction) << " extraction)" << std::endl;
  os << "Total time spent in CP  : " << QacPrintTime(mode, total) << std::endl;
}

// --- solver object reports ---

void QorCPI::printInformation(std::ostream& os) const {
  QacPrintModelInfos(os, _engineInstance);
  QacPrintMemoryInfos(os, _engineInstance, _engineInstance);
  QacPrintTimeInfos(os, _engineInstance, _engineInstance);
}

void QorCPI::printModelInformation(std::ostream& os) const { QacPrintModelInfos(os, _engineInstance); }

void QorCPI::printPortableInformation(std::ostream& os) const { QacPrintSearchInfos(os, _engineInstance); }

namespace {

// Writes one report on a console, holding its message lock; the stream is
// flushed and the lock released also when the report raises.
template <class F>
void onConsole(QacConsole* console, F&& report) {
  std::ostream& os = console->out();
  QacConsole::Use use(console);
  try {
    report(os);
  } catch (...) {
    os.flush();
    throw;
  }
  os.flush();
}

}  // namespace

void QorCPI::printInformation() const {
  onConsole(getConsole(), [&](std::ostream& os) { printInformation(os); });
}

void QorCPI::printModelInformation() const {
  onConsole(getConsole(), [&](std::ostream& os) { printModelInformation(os); });
}

void QorCPI::printPortableInformation() const {
  onConsole(getConsole(), [&](std::ostream& os) { printPortableInformation(os); });
}

QacConsole* QorCPI::getConsole() const { return _engineInstance->getConsole(); }
void QorCPI::lockConsole() const { getConsole()->beginMessage(); }
void QorCPI::unlockConsole() const { getConsole()->endMessage(); }

long QorCPI::getMemoryUsage() const {
  return translated([&] { return long(getInfo(QacCommon::MemoryUsage)); });
}

long QorCPI::getLayerMemoryUsage() const {
  long bytes = _persistentAllocator->getMemoryUsage();
  if (_layerModel) bytes += _layerModel->getAllocator()->getMemoryUsage();
  return bytes;
}

long QorCPI::getModelMemoryUsage() const {
  EnvLock lock;
  return getEnv()->getMemoryUsage();
}

// --- handle reports ---

void QorCP::_printInformation(std::ostream& os) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printInformation(os); });
}
void QorCP::_printInformation() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printInformation(); });
}
void QorCP::_printModelInformation(std::ostream& os) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printModelInformation(os); });
}
void QorCP::_printModelInformation() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printModelInformation(); });
}
void QorCP::_printPortableInformation(std::ostream& os) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printPortableInformation(os); });
}
void QorCP::_printPortableInformation() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->printPortableInformation(); });
}

// ---------------------------------------------------------------------------
// KPIs

struct QorCPI::KPIList {
  struct Entry {
    char* name;
    QorNumExprI* expression;
  };
  std::vector<Entry> entries;
};

void QorCPI::checkNotInSearch(const char* function) const {
  if (_serviceEngine && _serviceEngine->isSearchInProgress())
    throw QacLaErrorReporter::exceptionFunctionForbiddenInSearch(function);
}

void QorCPI::addKPI(QorNumExprI* expression, const char* name) {
  checkNotInSearch("QorCP::addKPI");
  if (!expression) throw QorCP::EmptyHandle("KPI expression is an empty handle");
  if (!name) throw QacLaErrorReporter::exceptionUnnamedKPI();
  for (long i = 0; i < _layerModel->getFileKPICount(); ++i)
    if (std::strcmp(_layerModel->getKPIName(i), name) == 0) throw QacLaErrorReporter::exceptionDuplicateKPIName(name);
  if (!_kpis) _kpis = new KPIList;
  for (const KPIList::Entry& e : _kpis->entries)
    if (std::strcmp(e.name, name) == 0) throw QacLaErrorReporter::exceptionDuplicateKPIName(name);
  _kpis->entries.push_back({QorCopyString(name, 1), expression});
  expression->incrExprUsed();
  _serviceEngine->setModified(QacCPServiceEngineI::Reload);
}

void QorCPI::removeKPI(const char* name) {
  checkNotInSearch("QorCP::removeKPI");
  if (_kpis && name) {
    for (auto it = _kpis->entries.begin(); it != _kpis->entries.end(); ++it) {
      if (std::strcmp(it->name, name) != 0) continue;
      it->expression->release();
      delete[] it->name;
      _kpis->entries.erase(it);
      _serviceEngine->setModified(QacCPServiceEngineI::Reload);
      return;
    }
  }
  _layerModel->removeKPI(name ? name : "");
  _serviceEngine->setModified(QacCPServiceEngineI::Reload);
}

void QorCPI::removeAllKPIs() {
  checkNotInSearch("QorCP::removeAllKPIs");
  if (_kpis) {
    for (KPIList::Entry& e : _kpis->entries) {
      e.expression->release();
      delete[] e.name;
    }
    delete _kpis;
    _kpis = nullptr;
  }
  if (_layerModel) _layerModel->removeAllKPIs();
}

long QorCPI::getModelNbKPIs() const { return _kpis ? long(_kpis->entries.size()) : 0; }

long QorCPI::getNumberOfKPIs() const { return _layerModel->getFileKPICount() + getModelNbKPIs(); }

const char* QorCPI::getKPIName(long i) const {
  const long files = _layerModel->getFileKPICount();
  return i < files ? _layerModel->getKPIName(i) : _kpis->entries[size_t(i - files)].name;
}

const char** QorCPI::getAllKPINames() const {
  const long n = getNumberOfKPIs();
  const char** names = static_cast<const char**>(getEnv()->alloc(sizeof(const char*) * size_t(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) names[i] = getKPIName(i);
  return names;
}

void QorCPI::extractKPI(long i, QacLaObject** node, const char** name) {
  const KPIList::Entry& e = _kpis->entries[size_t(i)];
  QorAlgorithmI::extract(e.expression);
  *node = getLayerData(e.expression);
  *name = e.name;
}

void QorCPI::loadKPIs() {
  for (long i = 0; i < getModelNbKPIs(); ++i) {
    QacLaObject* node = nullptr;
    const char* name = nullptr;
    extractKPI(i, &node, &name);
    if (node) _layerModel->addKPI(node, name);
  }
}

double QorCPI::getKPIValue(const char* name) const {
  for (long i = 0; name && i < _layerModel->getNbKPIs(); ++i)
    if (std::strcmp(_layerModel->getKPIName(i), name) == 0)
      return _engineInstance->evaluateInIncumbent(_layerModel->getKPI(i));
  throw QacLaErrorReporter::exceptionNoSuchKPI(name ? name : "");
}

double QorCPI::getIncumbentValue(const char* name) const {
  if (!name) throw QorCP::Exception(-1, "Specified name was not found in the model.");
  QacLaObject* node = getLayerObjectByName(name);
  if (!node) throw QacLaErrorReporter::exceptionModelObjectNotFound(name);
  return _engineInstance->evaluateInIncumbent(node);
}

double QorCPI::getIncumbentValue(const QorNumExprI* expression) const {
  const QacLaObject* node = uses(expression->getId()) ? getLayerData(expression) : nullptr;
  if (!node) throw QorCP::ObjectNotExtracted(this, expression, nullptr);
  return _engineInstance->evaluateInIncumbent(node);
}

// --- handle KPIs ---

void QorCP::_addKPI(const QorNumExprArg& expression, const char* name) const {
  QorCPI* cp = checkImpl();
  if (!expression.getImpl()) throw EmptyHandle("QorCP::addKPI - expression is an empty handle");
  translated([&] { cp->addKPI(expression.getImpl(), name); });
}
void QorCP::_removeKPI(const char* name) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->removeKPI(name); });
}
void QorCP::_removeAllKPIs() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->removeAllKPIs(); });
}
const char** QorCP::_getAllKPINames() const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getAllKPINames(); });
}
double QorCP::_getKPIValue(const char* name) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getKPIValue(name); });
}
double QorCP::_getIncumbentValue(const char* name) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getIncumbentValue(name); });
}
double QorCP::_getIncumbentValue(const QorNumExprArg& expression) const {
  QorCPI* cp = checkImpl();
  if (!expression.getImpl()) throw EmptyHandle("QorCP::getIncumbentValue - expression is an empty handle");
  return translated([&] { return cp->getIncumbentValue(expression.getImpl()); });
}
long QorCP::getNumberOfKPIs() const { return checkImpl()->getNumberOfKPIs(); }
const char* QorCP::getKPIName(long i) const { return checkImpl()->getKPIName(i); }
