// The engine search log: header, progress lines, status blocks, closing
// block and notices, all written on the console's output stream.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/format_saver.h"
#include "engine/core/instance/formats.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/instance/utf8_width.h"
#include "engine/core/parallel/parallel_engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"

using namespace QacCPIConstants;

constexpr long LogDisplayWorkerIdleTimeId = 75;

namespace {

const char* const DashLine = " ! ----------------------------------------------------------------------------";

// "1 <singular>" or "N <plural>".
// Idle times of the workers by search type: a column per type some worker
// ran, in the stream's current format.
void writeIdleTimeTable(std::ostream& os, const QacParallelEngineI* parallel) {
  const long first = QacWorkerSearchType::DepthFirst;
  const long last = QacWorkerSearchType::LinearOptimization;
  auto row = [&](const char* title, auto cell) {
    os << " ! " << std::setw(14) << title;
    for (long t = first; t <= last; ++t)
      if (parallel->needsWorkerOfSearchType(t)) {
        os << " " << std::setw(14);
        cell(t);
      }
    os << std::endl;
  };
  row("Idle", [&](long t) {
    const char* name = QacGetSearchTypeName(t);
    os << (name ? name : "LinearOptimization");
  });
  row("Percent.", [&](long t) { os << parallel->computeIdleTimePercentage(t); });
  row("Max.", [&](long t) { os << parallel->getMaxIdleTime(t); });
}

void writeCount(std::ostream& os, long n, const char* singular, const char* plural) {
  os << n << (n == 1 ? singular : plural);
}

const char* searchTypeName(long type) {
  switch (type) {
    case DepthFirst: return "DepthFirst";
    case Restart: return "Restart";
    case MultiPoint: return "MultiPoint";
    case IterativeDiving: return "IterativeDiving";
    case Neighborhood: return "Neighborhood";
    case LinearOptimization: return "LinearOptimization";
    default: return "Unknown";
  }
}

// Holds one console message and the stream's format for a block.
class LogBlock {
 public:
  explicit LogBlock(QacConsole* console) : _use(console), _saver(console->out()) {}
  QacStreamFormatSaver& saver() { return _saver; }

 private:
  QacConsole::Use _use;
  QacStreamFormatSaver _saver;
};

}  // namespace

long QacCPI::getSignedLogPeriod() const {
  long period = std::labs(getIntParameter(QacCPIConstants::LogPeriod));
  return getIntParameter(QacCPIConstants::LogVerbosity) == Quiet ? -period : period;
}

void QacCPI::engineAfterExtraction() {
  if (_engine) _engine->recordInfoBeforeRootProp();
  if (getSignedLogPeriod() <= 0 || (_engine && _engine->getFailStatus() == SearchStoppedByException)) return;
  double timeLimit = getNumParameter(QacCPIConstants::TimeLimit);
  if (_searchTimer.isRunning() && timeLimit <= DBL_MAX && timeLimit <= _searchTimer.getTime()) {
    displayPrematureTimeout();
    return;
  }
  LogBlock block(_console);
  std::ostream& os = _console->out();
  if (getIntParameter(QacCPIConstants::VersionDisplay) != 0)
    os << " ! " << std::string(51, '-') << " Zentra 22.1.2.0 --" << std::endl;
  else
    os << DashLine << std::endl;

  const QacLaObjective* objective = getObjective();
  if (!hasObjective())
    os << " ! Satisfiability problem";
  else
    os << (!objective || objective->isMinimize() ? " ! Minimization problem" : " ! Maximization problem");
  long variables = _engine ? _engine->getNumberOfVariables() : 0;
  long constraints = _engine ? _engine->getNumberOfConstraints() : 0;
  os << " - ";
  writeCount(os, variables, " variable, ", " variables, ");
  writeCount(os, constraints, " constraint", " constraints");
  long phases = _engine ? _engine->getNumberOfSearchPhases() : 0;
  if (phases > 0) {
    os << ", ";
    writeCount(os, phases, " phase", " phases");
  }
  long blackboxes = _engine ? _engine->getNumberOfBlackboxes() : 0;
  if (blackboxes > 0) {
    os << ", ";
    writeCount(os, blackboxes, " blackbox", " blackboxes");
  }
  os << std::endl;

  if (_engine) {
    long eliminated = _engine->getNumberOfExtractablesEliminated();
    long generated = _engine->getNumberOfConstraintsGenerated();
    if (eliminated > 0 || generated > 0) {
      os << " ! Presolve      : ";
      if (eliminated > 0) writeCount(os, eliminated, " extractable eliminated", " extractables eliminated");
      if (generated > 0) {
        if (eliminated > 0) os << ", ";
        writeCount(os, generated, " constraint generated", " constraints generated");
      }
      os << std::endl;
    }
    long annotations = _engine->getNumberOfStrongAnnotations();
    if (annotations > 0) {
      os << " !               : ";
      writeCount(os, annotations, " strong annotation, ", " strong annotations, ");
      os << annotations - _engine->getNumberOfUnstrengthenedAnnotations() << " strengthened ("
         << std::ceil(_engine->getStrengtheningTime() * 100.0) / 100.0 << "s)" << std::endl;
    }
    if (getIntParameter(QacCPIConstants::IgnoreStartingPoint) == 0 && _engine->hasStartingPoint() &&
        _engine->getConcreteSearchType() != DepthFirst)
      os << " ! Using starting point solution" << std::endl;
  }
  displayParameterChanges(os);
  if (timeDisplay() != NoTime) {
    double total = _engine ? _engine->getInitialProcessTime() : 0.0;
    double extraction = _engine ? _engine->getExtractionTimerTime() : 0.0;
    os << " ! Initial process time : " << QacPrintTime(timeDisplay(), total) << " ("
       << QacPrintTime(timeDisplay(), extraction) << " extraction + " << QacPrintTime(timeDisplay(), total - extraction)
       << " propagation)" << std::endl;
  }
  os.setf(std::ios_base::fixed, std::ios_base::floatfield);
  os.precision(1);
  os << " !  . Log search space  : " << (_engine ? _engine->getLogSearchSpaceBefore() : 0.0) << " (before), "
     << (_engine ? _engine->getLogSearchSpace() : 0.0) << " (after)" << std::endl;
  if (memoryDisplay()) {
    unsigned long long now = (unsigned long long)(getIntInfo(MemoryUsage));
    unsigned long long before = _engine ? (unsigned long long)(_engine->getMemoryUsageBefore()) : 0;
    os << " !  . Memory usage      : " << QacPrintMemory(before, now) << " (before), " << QacPrintMemory(now, now)
       << " (after)" << std::endl;
  }
  if (_engine) {
    long fixed = _engine->getNumberOfUnboundModelVariablesBefore() - _engine->getNumberOfUnboundModelVariables();
    if (fixed != 0) os << " !  . Variables fixed   : " << fixed << std::endl;
  }
  if (isParallel())
    os << " ! Using parallel search with " << _numberOfWorkers << " workers." << std::endl;
  else if (_modelInterface && _modelInterface->getModelSearchGoal())
    os << " ! Using sequential search with provided search goal." << std::endl;
  else
    os << " ! Using sequential search." << std::endl;
  os << DashLine << std::endl;
  printTitles(os);
}

void QacCPI::printTitles(std::ostream& os) const {
  os << (hasObjective() ? " !          Best" : " !              ");
  bool moves = _engine && _engine->getModelInfoSearchType() == Neighborhood;
  os << (moves ? "    Moves    Infeas.   " : " Branches  Non-fixed   ");
  os << (isParallel() ? " W" : "  ");
  os << "       Branch decision" << std::endl;
}

void QacCPI::writeInfoLogAux(long kind, long branches, long nonFixed, long workerNumber, const char* description,
                             long searchType) {
  LogBlock block(_console);
  std::ostream& os = _console->out();
  bool objective = hasObjective();
  if (!(searchType == Neighborhood && kind == LOWERBOUND)) {
    os << (kind == SOLUTION ? " * " : "   ");
    if (objective && getNumberOfSolutions() > 0)
      printObjectiveValue(os, getObjectiveValue(), 1);
    else
      os << "             ";
    if (branches <= 99999) {
      os.width(9);
      os << branches << " ";
    } else if (branches <= 99999999) {
      os.width(8);
      os << branches / 1000 << "k ";
    } else if (double(branches) < 1e11) {
      os.width(8);
      os << branches / 1000000 << "M ";
    } else {
      os.width(8);
      os << branches / 1000000000 << "G ";
    }
    if (kind == SOLUTION) {
      if (timeDisplay() == NoTime) {
        os << "          " << " ";
      } else {
        os << " ";
        os.setf(std::ios_base::left, std::ios_base::adjustfield);
        os.width(9);
        os << QacPrintTime(timeDisplay(), getSolveTime()).getText() << " ";
      }
    } else {
      os.setf(std::ios_base::right, std::ios_base::adjustfield);
      os.width(10);
      os << nonFixed << " ";
    }
    if (workerNumber >= 1) {
      os << " ";
      os.setf(std::ios_base::right, std::ios_base::adjustfield);
      os.width(3);
      os << workerNumber << " ";
      if (searchType > 0 && getIntParameter(QacCPIConstants::LogDisplayWorkerSearchType) != 0) {
        os.setf(std::ios_base::left, std::ios_base::adjustfield);
        os.width(18);
        os << searchTypeName(searchType) << " ";
      }
    } else {
      os << "     ";
    }
    if (kind == SOLUTION && objective)
      printGap("     (gap", getLowerBound(), getUpperBound(), ")");
    else if (description && *description)
      os << description;
    os << std::endl;
  }
  if (kind == LOWERBOUND && objective && getLowerBound()) {
    os << " + New bound is ";
    printLowerBound(getLowerBound());
    printGap(" (gap", getLowerBound(), getUpperBound(), ")");
    os << std::endl;
  } else if (kind == SOLUTION) {
    if (objective && getIntInfo(NumberOfCriteria) >= 2) {
      printMultiObjectiveLine(os);
      os << std::endl;
    }
    printKPIsDuringSearch(os);
  }
  if (++_logLineCounter % 20 != 0) return;

  long failDepthCount = getIntInfo(FailDepthCount);
  if (failDepthCount != 0 || timeDisplay() != NoTime || memoryDisplay()) {
    os << " ! ";
    bool written = false;
    if (timeDisplay() != NoTime) {
      os << "Time = " << QacPrintTime(timeDisplay(), getNumInfo(SolveTime));
      written = true;
    }
    if (failDepthCount != 0) {
      if (written) os << ", ";
      os << "Average fail depth = " << long(getNumInfo(AverageFailDepth) + 0.5);
      written = true;
    }
    if (memoryDisplay()) {
      if (written) os << ", ";
      unsigned long long usage = (unsigned long long)(getIntInfo(MemoryUsage));
      os << "Memory usage = " << QacPrintMemory(usage, usage);
    }
    os << std::endl;
  }
  if (objective) {
    const QacLaObjectiveValue* upper = getUpperBound();
    if (getIntInfo(NumberOfSolutions) > 0 && upper && upper->getObjective() &&
        upper->getObjective()->getNbCriteria() > 1) {
      os << " ! Current objective is ";
      printMultiObjectiveValue(os, upper, "; ");
      os << std::endl;
    }
    os << " ! Current bound is ";
    printCurrentBoundLine(os);
    os << std::endl;
  }
  block.saver().restore();
  printTitles(os);
}

// The bound with its gap, or the infinity of the objective's sense.
void QacCPI::printCurrentBoundLine(std::ostream& os) const {
  if (const QacLaObjectiveValue* lower = getLowerBound()) {
    printLowerBound(lower);
    printGap(" (gap", lower, getUpperBound(), ")");
  } else {
    os << (isObjectiveMinimizing() ? "-Infinity (no gap)" : "+Infinity (no gap)");
  }
}

void QacCPI::printKPIValue(std::ostream& os, const QacLaObject* expression) {
  double value;
  try {
    value = evaluateInIncumbent(expression);
  } catch (const QacException&) {
    os << "NaN";
    return;
  }
  printObjectiveValue(os, value, 0);
}

void QacCPI::printKPIsDuringSearch(std::ostream& os) {
  const QacLaModel* model = getLayerModel();
  long n = model ? model->getNbKPIs() : 0;
  if (n == 0) return;
  if (getIntParameter(QacCPIConstants::KPIDisplay) == MultipleLines) {
    long widest = 0;
    for (long i = 0; i < n; ++i) widest = std::max(widest, QacUTF8Width(model->getKPIName(i)));
    for (long i = 0; i < n; ++i) {
      const char* name = model->getKPIName(i);
      os << " I " << name << std::string(size_t(widest - QacUTF8Width(name)), ' ') << " : ";
      printKPIValue(os, model->getKPI(i));
      os << "\n";
    }
    os.flush();
    return;
  }
  os << " I ";
  for (long i = 0; i < n; ++i) {
    if (i > 0) os << "; ";
    os << model->getKPIName(i) << ": ";
    printKPIValue(os, model->getKPI(i));
  }
  os << std::endl;
}

void QacCPI::printKPIsAfterSearch(std::ostream& os) {
  const QacLaModel* model = getLayerModel();
  long n = model ? model->getNbKPIs() : 0;
  for (long i = 0; i < n; ++i) {
    const char* name = model->getKPIName(i);
    long width = QacUTF8Width(name);
    os << " ! " << name << std::string(width < 23 ? size_t(23 - width) : 0, ' ') << ": ";
    printKPIValue(os, model->getKPI(i));
    os << "\n";
  }
  if (n > 0) os.flush();
}

void QacCPI::printSearchSpeed(std::ostream& os, long count, double seconds, long branches) {
  if (timeDisplay() == NoTime) {
    os.flush();
    return;
  }
  os << (branches ? " ! Search speed (br. / s) : " : " ! Search speed (mv. / s) : ");
  os.setf(std::ios_base::fixed, std::ios_base::floatfield);
  os.precision(1);
  if (count == 0)
    os << "0";
  else
    os << double(count) / (seconds > 0.01 ? seconds : 0.01);
  os << "\n";
  os.flush();
}

void QacCPI::printTotalMemoryLine(std::ostream& os) const {
  unsigned long long engine = (unsigned long long)(getIntInfo(MemoryUsage));
  unsigned long long model =
      _modelInterface ? (unsigned long long)(_modelInterface->getModelMemoryUsage()) : 0ULL;
  unsigned long long total = engine + model;
  os << " ! Total memory usage     : " << QacPrintMemory(total, total) << " (" << QacPrintMemory(engine, total)
     << " Zentra + " << QacPrintMemory(model, total) << " Korvel)" << std::endl;
}

void QacCPI::printSolveTimeLine(std::ostream& os, double solveTime, double extractionTime) const {
  double engineTime = std::max(solveTime - extractionTime, 0.0);
  os << " ! Time spent in solve    : " << QacPrintTime(timeDisplay(), solveTime) << " ("
     << QacPrintTime(timeDisplay(), engineTime) << " engine + " << QacPrintTime(timeDisplay(), extractionTime)
     << " extraction)" << std::endl;
}

void QacCPI::engineAfterSearch() {
  if (getSignedLogPeriod() <= 0) return;
  LogBlock block(_console);
  std::ostream& os = _console->out();
  double extraction = getNumInfo(ExtractionTime);
  double solve = getNumInfo(SolveTime);
  long branches = getIntInfo(NumberOfBranches);
  long fails = getIntInfo(NumberOfFails);
  long blackboxCalls = getIntInfo(NumberOfBlackboxCalls);
  long failStatus = getIntInfo(FailStatus);
  long searchType = getIntInfo(EngineSearchType);
  long moves = 0;  // only workers of a parallel search make moves
  double engineTime = std::max(solve - extraction, 0.0);

  os << DashLine << std::endl;
  printTerminationLine(os, failStatus);
  printBestObjectiveLine(os, failStatus);
  printBestBoundLine(os);
  printKPIsAfterSearch(os);
  long treeBranches = branches - moves;
  if (treeBranches > 0 || searchType != Neighborhood) {
    os << DashLine << std::endl;
    os << " ! Number of branches     : " << treeBranches << std::endl;
    os << " ! Number of fails        : " << fails << std::endl;
    if (blackboxCalls > 0) os << " ! Number of b-box calls  : " << blackboxCalls << std::endl;
  }
  if (moves > 0 || searchType == Neighborhood) {
    os << DashLine << std::endl;
    os << " ! Number of moves        : " << moves << std::endl;
  }
  if (memoryDisplay()) printTotalMemoryLine(os);
  if (timeDisplay() != NoTime) printSolveTimeLine(os, solve, extraction);
  if (treeBranches > 0) printSearchSpeed(os, treeBranches, engineTime, 1);
  if (moves > 0) printSearchSpeed(os, moves, engineTime, 0);
  if (timeDisplay() != NoTime && isParallel() && getIntParameter(LogDisplayWorkerIdleTimeId) != 0)
    writeIdleTimeTable(os, getParallelEngine());
  os << DashLine << std::endl;
  if (!isParallel() && _engine) _engine->printStat(os);
}

void QacCPI::printTerminationLine(std::ostream& os, long failStatus) const {
  os << " ! Search ";
  bool completed = false;
  switch (failStatus) {
    case SearchHasNotFailed:
    case SearchHasFailedNormally:
      os << "completed";
      completed = true;
      break;
    case SearchStoppedByLimit: os << "terminated by limit"; break;
    case SearchStoppedByLabel: os << "terminated by failing to a non-existant label"; break;
    case SearchStoppedByExit: os << "terminated by exit request"; break;
    case SearchStoppedByAbort: os << "terminated by abort"; break;
    case SearchStoppedByException: os << "terminated by exception"; break;
    default: os << "terminated for an unknown reason"; break;
  }
  long solutions = getNumberOfSolutions();
  if (solutions == 0)
    os << (completed ? ", model has no solution." : ", no solution found.");
  else if (solutions == 1)
    os << ", 1 solution found.";
  else
    os << ", " << solutions << " solutions found.";
  os << std::endl;
}

void QacCPI::printBestObjectiveLine(std::ostream& os, long failStatus) const {
  const QacLaObjectiveValue* upper = getUpperBound();
  if (!hasObjective() || getNumberOfSolutions() <= 0 || !upper) return;
  QacStreamFormatSaver saver(os);
  os << " ! Best objective         : ";
  bool single = !upper->getObjective() || upper->getObjective()->getNbCriteria() == 1;
  if (single)
    printObjectiveValue(os, getObjectiveValue(), 0);
  else
    printMultiObjectiveValue(os, upper, "; ");
  if (failStatus == SearchHasFailedNormally) {
    os << " (optimal";
    double tolerance = computeEffectiveOptTolerance();
    if (single && std::fabs(tolerance) <= DBL_MAX) {
      os << " - effective tol. is ";
      if (tolerance != 0 && tolerance < 1e-05) os.setf(std::ios_base::scientific, std::ios_base::floatfield);
      os << tolerance;
    }
    os << ")";
  } else if (const QacLaObjectiveValue* lower = getLowerBound()) {
    printGap(" (gap", lower, upper, ")");
  }
  os << std::endl;
}

void QacCPI::printBestBoundLine(std::ostream& os) const {
  if (!hasObjective()) return;
  os << " ! Best bound             : ";
  const QacLaObjectiveValue* lower = getLowerBound();
  // A completed search proved its best solution optimal. Lexicographic
  // criteria get no finite bound of their own: the best solution is it.
  const QacLaObjectiveValue* upper = getUpperBound();
  const bool lexicographic = upper && upper->getObjective() && upper->getObjective()->getNbCriteria() > 1;
  bool unbounded = !lower || !lower->getObjective();
  for (long i = 0; !unbounded && i < lower->getObjective()->getNbCriteria(); ++i)
    unbounded = !(std::fabs(lower->getValue(i)) <= DBL_MAX);
  if (lexicographic && unbounded && getIntInfo(FailStatus) == SearchHasFailedNormally && getNumberOfSolutions() > 0)
    lower = upper;
  if (lower)
    printLowerBound(lower);
  else
    os << (isObjectiveMinimizing() ? "-Infinity (no gap)" : "+Infinity (no gap)");
  os << std::endl;
}

void QacCPI::displayPrematureTimeout() const {
  if (getIntParameter(QacCPIConstants::LogVerbosity) == Quiet) return;
  LogBlock block(_console);
  std::ostream& os = _console->out();
  os << DashLine << std::endl;
  os << " ! Problem could not be loaded within the time limit" << std::endl;
  displayParameterChanges(os);
  os << DashLine << std::endl;
  bool written = false;
  if (memoryDisplay()) {
    printTotalMemoryLine(os);
    written = true;
  }
  if (timeDisplay() != NoTime) {
    printSolveTimeLine(os, getNumInfo(SolveTime), getNumInfo(ExtractionTime));
    written = true;
  }
  if (written) os << DashLine << std::endl;
}

const char* QacCPI::GetUniqueMessageByIndex(UniqueMessage index) {
  static const char* const texts[NumberOfUniqueMessages] = {
      "Using failure-directed search.",
      "Using temporal relaxation.",
      "Using iterative diving.",
      "Starting point is not consistent with constraints.",
      "Starting point is complete and consistent with constraints.",
      "Giving up trying to complete the starting point to a full assignment.",
      "Starting point was completed to a full assignment.",
  };
  if (index < 0 || index >= NumberOfUniqueMessages)
    throw QacLaErrorReporter::exceptionUniqueMessageIndexOutOfRange(index);
  return texts[index];
}

void QacCPI::writeUniqueMessage(UniqueMessage index) {
  const char* text = GetUniqueMessageByIndex(index);
  if (_uniqueMessageMarks[index] != 0) return;
  _uniqueMessageMarks[index] = 1;
  writeConsoleMessage(text);
}

void QacCPI::writeConsoleMessage(const char* text) {
  QacConsole::Use use(_console);
  _console->out() << " ! " << text << std::endl;
}

void QacCPI::printNewLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const {
  if (!bound) return;
  std::ostream& os = _console->out();
  os << " + New bound is ";
  printLowerBound(bound);
  printGap(" (gap", bound, upper, ")");
  os << std::endl;
}

void QacCPI::printGapLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const {
  std::ostream& os = _console->out();
  os << " ! ";
  if (upper)
    printGap("Gap", bound, upper, nullptr);
  else
    os << "Gap = n/a     ";
  os << " (" << (isObjectiveMinimizing() ? "lower" : "upper") << " bound = ";
  printLowerBound(bound);
  os << ")" << std::endl;
}
