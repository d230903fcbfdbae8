#include "engine/core/instance/cpi.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <iostream>
#include <limits>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/parallel/parallel_engine.h"
#include "engine/core/base/exception.h"
#include "engine/core/params/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/objective.h"
#include "engine/model/text/writer.h"
#include "engine/model/traversal.h"

using namespace QacCPIConstants;

namespace {

bool firstInstance = true;

}  // namespace

// The parameters of the engine that serves the instance.
class QacCPI::EngineParameters : public QacInterpretedParameterSet<QacEngineParameterSet> {
 public:
  explicit EngineParameters(const QacParameterCatalog* catalog)
      : QacInterpretedParameterSet<QacEngineParameterSet>(catalog), _catalog(catalog) {}
  const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }

 private:
  const QacParameterCatalog* _catalog;
};

namespace {

}  // namespace

std::ostream& QacCPI::DefaultConsole::out() const { return _instance->out(); }
std::ostream& QacCPI::DefaultConsole::error() const { return _instance->error(); }
std::ostream& QacCPI::DefaultConsole::warning() const { return _instance->warning(); }

QacConsole* QacCPI::GetDefaultConsole() {
  static QacDefaultConsole console;
  return &console;
}

std::ostream& QacCPI::out() const { return _modelInterface ? _modelInterface->out() : std::cout; }
std::ostream& QacCPI::error() const { return _modelInterface ? _modelInterface->error() : std::cerr; }
std::ostream& QacCPI::warning() const { return _modelInterface ? _modelInterface->warning() : std::cerr; }

void QacCPI::dumpMemoryInfos(std::ostream& os) const {
  // The serving engine's report, the parallel engine's, then the meter's.
  QacCPIEngineView* service = _parallelEngine ? _serviceView : _engine;
  if (QacCPEngineI* engine = service ? service->getEngine() : nullptr) engine->dumpMemoryInfos(os);
  if (_parallelEngine) _parallelEngine->dumpMemoryInfos(os);
  QacMemoryMeter::dumpMemoryInfos(os);
}

QacCPI::QacCPI(QacModelInterface* modelInterface, QacProfilerInterface* profiler, const QacCatalog* catalog)
    : QacInstanceParameterAccess((catalog ? catalog : GetDefaultCatalog())->getParameterCatalog()),
      _modelInterface(modelInterface),
      _console(new DefaultConsole(this)),
      _lastPeriodicTime(std::numeric_limits<double>::infinity()),
      _profiler(profiler) {
  _catalog = catalog ? catalog : GetDefaultCatalog();
  _engineParameters = new EngineParameters(_catalog->getParameterCatalog());
  QacParallel::Lock();
  if (firstInstance) {
    QacInitElapsedTime();
    firstInstance = false;
  }
  QacParallel::Unlock();
  _totalTimer.reset(this, 0.0);
  _searchTimer.reset(this, 0.0);
  interpretParameters();
}

QacCPI::~QacCPI() {
  invokeUserDestructionCallbacks();
  destroyEngine();
  removeAllCallbacks();
  deleteEngineCallbacks();
  if (_workersPerSearchType) _persistentAllocator.freeBlock(_workersPerSearchType, 6 * sizeof(int64_t));
  delete _console;
  delete _engineParameters;
}

// Once a service engine serves the instance, its own set is the one searches
// read: values set through the instance go there.
QacParameterSet* QacCPI::getEngineParameterSet() const {
  if (QacCPEngineI* engine = _engine ? _engine->getEngine() : nullptr) return engine;
  return _engineParameters;
}
const QacParameterCatalog* QacCPI::getParameterCatalog() const { return _catalog->getParameterCatalog(); }

const QacCatalog* QacCPI::GetDefaultCatalog() {
  static QacSimpleAllocator allocator(nullptr, "QacCPI.catalogAllocator");
  static QacCatalog catalog(&allocator);
  return &catalog;
}

void QacCPI::setNumParameter(long id, double value) {
  const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorById(id);
  if (!d) throw QacLaErrorReporter::exceptionUnknownParameterSetElement(id);
  setParameter(d->name, value);
}

void QacCPI::interpretIntParameter(long id, long) {
  switch (id) {
    case QacCPIConstants::TimeMode: {
      bool running = _totalTimer.isRunning();
      _totalTimer.reset(this, 0.0);
      if (running) _totalTimer.start();
      _searchTimer.initMode(this);
      break;
    }
    case QacCPIConstants::DepthFirstWorkers:
    case QacCPIConstants::RestartWorkers:
    case QacCPIConstants::MultiPointWorkers:
    case QacCPIConstants::IterativeDivingWorkers:
    case QacCPIConstants::NeighborhoodWorkers:
      updateWorkersPerSearchType();
      break;
    default:
      break;
  }
}

void QacCPI::updateWorkersPerSearchType() {
  const long ids[] = {QacCPIConstants::DepthFirstWorkers, QacCPIConstants::RestartWorkers,
                      QacCPIConstants::MultiPointWorkers, QacCPIConstants::IterativeDivingWorkers,
                      QacCPIConstants::NeighborhoodWorkers};
  long total = 0;
  if (getIntParameter(QacCPIConstants::Workers) == Auto) {
    for (long id : ids) total += getIntParameter(id);
  }
  _forcedWorkerTotal = total;
  if (total != 0) {
    if (!_workersPerSearchType) {
      _workersPerSearchType = static_cast<int64_t*>(_persistentAllocator.allocBlock(6 * sizeof(int64_t)));
      for (int i = 0; i < 6; ++i) _workersPerSearchType[i] = 0;
    }
    for (int i = 0; i < 5; ++i) _workersPerSearchType[i] = getIntParameter(ids[i]);
  } else if (_workersPerSearchType) {
    _persistentAllocator.freeBlock(_workersPerSearchType, 6 * sizeof(int64_t));
    _workersPerSearchType = nullptr;
  }
}

void QacCPI::interpretParameters() {
  QacInterpretedParameterSet<QacCPParameterSet>::interpretParameters();
  _engineParameters->interpretParameters();
}

void QacCPI::plugParameters(const char* settings) {
  if (!settings) return;
  // A setting without "=" is skipped; each other one goes through the set.
  for (const char* p = settings; *p;) {
    if (*p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    const char* start = p;
    while (*p && *p != ',' && *p != ' ') ++p;
    std::string item(start, p);
    if (item.find('=') != std::string::npos) QacPlugParameters(*this, item.c_str());
  }
}

long QacCPI::parseParameter(long argc, const char** argv, long* index) {
  const char* argument = argv[*index];
  if (argument[0] != '+' && argument[0] != '-') return 6;
  const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorByName(argument + 1);
  if (!d || findParameterIndex(long(d->id)) < 0) return 1;
  bool integral = d->type == QacCommon::Int;
  if (!integral && d->type != QacCommon::Num) return 2;
  if (!integral && argument[0] == '+') return 5;
  if (*index + 1 == argc) return 8;
  ++*index;
  const char* text = argv[*index];
  double value;
  const QacSymbolicValueCatalog* symbols = getParameterCatalog()->getSymbolicValueCatalog();
  long symbol = symbols->valueIndex(text);
  if (symbol >= 0) {
    value = symbols->getDescriptor(symbol)->number;
  } else if (integral) {
    long number;
    if (std::sscanf(text, "%ld", &number) != 1) return 4;
    value = double(number);
  } else if (std::sscanf(text, "%lf", &value) != 1) {
    return 3;
  }
  if (integral && !d->isInDomain(value)) return 7;
  try {
    setParameter(d->name, value);
  } catch (const QacException&) {
    return 9;
  }
  return 0;
}

long QacCPI::WriteParameterParsingErrorMessage(std::ostream& os, long status, long, const char** argv, long index) {
  static const char* const messages[] = {"",
                                         "Unknown parameter type ",
                                         "Unknown parameter type ",
                                         "parameter not float ",
                                         "Parameter not float ",
                                         "Parameter not boolean ",
                                         "Not a parameter ",
                                         "Parameter not in range ",
                                         "Missing value for parameter "};
  if (status == 0) return 0;
  // parseParameter leaves the index on the value it read, so every message
  // names the argument at the index and never reads past the vector.
  os << (status >= 1 && status <= 8 ? messages[status] : "Couldn't parse parameter ") << argv[index] << std::endl;
  return 1;
}

void QacCPI::interpretNumParameter(long id, double value) {
  if (id == QacCPIConstants::PeriodicCallbackMinDelay) _periodicCallbacksEnabled = !(value > DBL_MAX);
}

QacTimeFunction QacCPI::getTimeFunction() const {
  return getIntParameter(QacCPIConstants::TimeMode) == CPUTime ? QacZTRRuntime : QacZTRElapsedTime;
}

QacLaModel* QacCPI::getLayerModel() const {
  if (QacLaModel* model = getFastLayerModelParameter(QacCPParameterSet::LayerModelId)) return model;
  return _modelInterface ? _modelInterface->getLayerModel() : nullptr;
}

const QacLaObjective* QacCPI::getObjective() const {
  const QacLaModel* model = getLayerModel();
  if (!model) return nullptr;
  QacLaModel::AddedObjectIterator it(model, QacLaType::Objective);
  return it.ok() ? static_cast<const QacLaObjective*>(*it) : nullptr;
}

void QacCPI::clearUniqueMessageMarks() {
  for (int64_t& mark : _uniqueMessageMarks) mark = 0;
}

long QacCPI::getIntInfo(long id) const { return getInfo(QacCommon::IntInfo(id)); }
double QacCPI::getNumInfo(long id) const { return getInfo(QacCommon::NumInfo(id)); }

double QacCPI::evaluateInIncumbent(const QacLaObject* expression) const {
  switch (expression->getFlavor()) {
    case QacLaFlavor::Int:
    case QacLaFlavor::Float:
    case QacLaFlavor::IntExpr:
    case QacLaFlavor::BoolExpr:
    case QacLaFlavor::FloatVar:
    case QacLaFlavor::FloatExpr:
      break;
    default:
      throw QacLaErrorReporter::exceptionNotAnEvaluableExpression(QacLaDebugFormatter(expression));
  }
  if (!_engine) throw QacLaErrorReporter::exceptionNoSolutionAvailable();
  double lo = 0, hi = 0;
  _engine->evalFloatRange(expression, lo, hi);
  return lo == hi ? lo : std::numeric_limits<double>::quiet_NaN();
}

void QacCPIEngineView::evalFloatRange(const QacLaObject*, double&, double&) const {
  throw QacLaErrorReporter::exceptionNoSolutionAvailable();
}


QacCPEngineI* QacCPI::getCurrentEngine() const {
  QacCPEngineI* engine;
  {
    std::lock_guard<std::mutex> lock(_engineMutex);
    engine = _engine ? _engine->getEngine() : nullptr;
  }
  if (!engine) throw QacLaErrorReporter::exceptionNoSolveEngine();
  return engine;
}

QacEngineState* QacCPI::getCurrentEngineState() const { return getCurrentEngine()->getEngineState(); }

QacCPEngineI* QacCPI::getCurrentThreadEngine() { return QacCPEngineI::GetCurrentThreadEngine(); }
void QacCPI::setCurrentThreadEngine(QacCPEngineI* engine) { QacCPEngineI::SetCurrentThreadEngine(engine); }
