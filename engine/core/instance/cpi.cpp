#include "engine/core/instance/cpi.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <iostream>
#include <limits>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/model_interface.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/objective.h"
#include "engine/model/text/writer.h"
#include "engine/model/traversal.h"

using namespace QacCPIConstants;

namespace {

constexpr double Unlimited = 9007199254740991.0;

// The parameters the instance reads, with their defaults.
struct ParameterDefault {
  long id;
  const char* name;
  bool symbolic;
  double value;
  double min;
  double max;
  bool autoAllowed;
};
constexpr ParameterDefault parameterDefaults[] = {
    {BranchLimit, "BranchLimit", false, Unlimited, 0, Unlimited, false},
    {FailLimit, "FailLimit", false, Unlimited, 0, Unlimited, false},
    {LogVerbosity, "LogVerbosity", true, Normal, Quiet, Verbose, false},
    {LogPeriod, "LogPeriod", false, 1000, 1, Unlimited, false},
    {SearchType, "SearchType", true, Auto, DepthFirst, LinearOptimization, true},
    {Workers, "Workers", false, Auto, 1, Unlimited, true},
    {TimeDisplay, "TimeDisplay", true, Seconds, Seconds, NoTime, false},
    {SolutionLimit, "SolutionLimit", false, Unlimited, 0, Unlimited, false},
    {TimeMode, "TimeMode", true, ElapsedTime, CPUTime, ElapsedTime, false},
    {LogDisplayWorkerIdleTime, "LogDisplayWorkerIdleTime", true, Off, Off, On, false},
    {MemoryDisplay, "MemoryDisplay", true, On, Off, On, false},
    {KPIDisplay, "KPIDisplay", true, SingleLine, SingleLine, MultipleLines, false},
    {VersionDisplay, "VersionDisplay", true, On, Off, On, false},
    {OptimalityTolerance, "OptimalityTolerance", false, 1e-09, 0, std::numeric_limits<double>::infinity(), false},
    {RelativeOptimalityTolerance, "RelativeOptimalityTolerance", false, 0.0001, 0, std::numeric_limits<double>::infinity(), false},
    {TimeLimit, "TimeLimit", false, std::numeric_limits<double>::infinity(), 0, std::numeric_limits<double>::infinity(), false},
    {LogDisplayGap, "LogDisplayGap", true, On, Off, On, false},
    {LogDisplayWorkerSearchType, "LogDisplayWorkerSearchType", true, Off, Off, On, false},
    {IgnoreStartingPoint, "IgnoreStartingPoint", true, Off, Off, On, false},
    {ParallelOptimizeSingleWorker, "ParallelOptimizeSingleWorker", true, On, Off, On, false},
    {PeriodicCallbackMinDelay, "PeriodicCallbackMinDelay", false, 0.5, 0, std::numeric_limits<double>::infinity(), true},
    {ParallelAbortSearchWhenTimeLimitReached, "ParallelAbortSearchWhenTimeLimitReached", false, 1, 0, 1, false},
    {ParallelAllowCustomGoals, "ParallelAllowCustomGoals", true, Off, Off, On, false},
};

const ParameterDefault* findDefault(long id) {
  for (const ParameterDefault& d : parameterDefaults)
    if (d.id == id) return &d;
  return nullptr;
}

// Names of the symbolic values these parameters take.
const char* symbolicName(long value) {
  switch (value) {
    case Auto: return "Auto";
    case Off: return "Off";
    case On: return "On";
    case Quiet: return "Quiet";
    case Terse: return "Terse";
    case Normal: return "Normal";
    case Verbose: return "Verbose";
    case DepthFirst: return "DepthFirst";
    case Restart: return "Restart";
    case MultiPoint: return "MultiPoint";
    case IterativeDiving: return "IterativeDiving";
    case Neighborhood: return "Neighborhood";
    case LinearOptimization: return "LinearOptimization";
    case Seconds: return "Seconds";
    case HoursMinutesSeconds: return "HoursMinutesSeconds";
    case NoTime: return "NoTime";
    case CPUTime: return "CPUTime";
    case ElapsedTime: return "ElapsedTime";
    case SingleLine: return "SingleLine";
    case MultipleLines: return "MultipleLines";
    default: return nullptr;
  }
}

bool firstInstance = true;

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
  if (!getFirstAllocator()) return;
  os << "Registered allocators: " << std::endl;
  for (QacMeteredAllocator* a = getFirstAllocator(); a; a = a->getMeterLink())
    os << "  " << a->getAllocatorName() << " = " << a->getMemoryUsage() << std::endl;
}

QacCPI::QacCPI(QacModelInterface* modelInterface, QacProfilerInterface* profiler)
    : _modelInterface(modelInterface),
      _console(new DefaultConsole(this)),
      _lastPeriodicTime(std::numeric_limits<double>::infinity()),
      _profiler(profiler) {
  static_assert(sizeof(parameterDefaults) / sizeof(parameterDefaults[0]) == NumberOfParameters);
  for (int i = 0; i < NumberOfParameters; ++i) _parameters[i] = {parameterDefaults[i].id, parameterDefaults[i].value};
  QacParallel::Lock();
  if (firstInstance) {
    QacInitElapsedTime();
    firstInstance = false;
  }
  QacParallel::Unlock();
  _totalTimer.reset(this, 0.0);
  _searchTimer.reset(this, 0.0);
}

QacCPI::~QacCPI() {
  invokeUserDestructionCallbacks();
  destroyEngine();
  removeAllCallbacks();
  delete _console;
}

const QacCPI::ParameterValue* QacCPI::findParameter(long id) const {
  for (const ParameterValue& p : _parameters)
    if (p.id == id) return &p;
  throw QacLaErrorReporter::exceptionUnknownParameterSetElement(id);
}

void QacCPI::displayParameterChanges(std::ostream& os) const {
  for (int i = 0; i < NumberOfParameters; ++i) {
    const ParameterDefault& d = parameterDefaults[i];
    double value = _parameters[i].value;
    if (value == d.value) continue;
    size_t length = std::strlen(d.name);
    os << " ! " << d.name << std::string(length < 20 ? 20 - length : 1, ' ') << "= ";
    const char* symbol = d.symbolic ? symbolicName(long(value)) : nullptr;
    if (symbol)
      os << symbol;
    else if (std::fabs(value) <= Unlimited && value == std::trunc(value))
      os << static_cast<long long>(value);
    else
      os << value;
    os << "\n";
  }
}

long QacCPI::getIntParameter(long id) const { return long(findParameter(id)->value); }
double QacCPI::getNumParameter(long id) const { return findParameter(id)->value; }

void QacCPI::setNumParameter(long id, double value) {
  ParameterValue* p = const_cast<ParameterValue*>(findParameter(id));
  const ParameterDefault* d = findDefault(id);
  if (!(value >= d->min && value <= d->max) && !(d->autoAllowed && value == -1))
    throw QacLaErrorReporter::exceptionUnknownParameterSetElement(id);
  p->value = value;
  if (id == PeriodicCallbackMinDelay) _periodicCallbacksEnabled = !(value > DBL_MAX);
  if (id == TimeMode) {
    _totalTimer.initMode(this);
    _searchTimer.initMode(this);
  }
}

void QacCPI::setIntParameter(long id, long value) { setNumParameter(id, double(value)); }

QacTimeFunction QacCPI::getTimeFunction() const {
  return getIntParameter(TimeMode) == CPUTime ? QacZTRRuntime : QacZTRElapsedTime;
}

QacLaModel* QacCPI::getLayerModel() const {
  if (_layerModel) return _layerModel;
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

long QacCPI::getIntInfo(long id) const { return _engine ? _engine->getIntInfo(id) : 0; }
double QacCPI::getNumInfo(long id) const { return _engine ? _engine->getNumInfo(id) : 0.0; }
double QacCPI::getSolveTime() const { return getNumInfo(SolveTime); }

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

