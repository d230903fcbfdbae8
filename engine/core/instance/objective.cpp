// Objective values, bounds, gaps and search status of the engine instance.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>

#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/format_saver.h"
#include "engine/core/instance/formats.h"
#include "engine/core/manager/objective.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"

using namespace QacCPIConstants;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double GapFloor = 1e-10;
constexpr double LargestPrintedInteger = 9007199254740991.0;

double relativeGap(double value, double bound) { return std::fabs(value - bound) / std::max(std::fabs(value), GapFloor); }

// +1 for a minimisation, -1 for a maximisation.
double userSign(const QacLaObjective* objective) { return !objective || objective->isMinimize() ? 1.0 : -1.0; }

bool criterionIsInteger(const QacLaObjective* objective, long i) {
  return QacLaIsIntegerLike(objective->getCriterion(i)->getFlavor());
}

// An objective value's text: integral values as integers, others in the
// automatic form with 7 digits.
void writeValue(std::ostream& os, double value) {
  if (std::isnan(value)) {
    os << "NaN";
  } else if (std::fabs(value) <= LargestPrintedInteger && value == std::trunc(value)) {
    os << static_cast<long long>(value);
  } else {
    os.precision(7);
    QacZTRFormatAuto(os, value);
  }
}

}  // namespace

bool QacCPI::hasObjective() const { return _engine ? _engine->hasObjective() : getObjective() != nullptr; }


double QacCPI::getObjectiveValue() const { return getObjValueUnchecked(0); }

double QacCPI::getObjValueUnchecked(long i) const {
  const QacLaObjectiveValue* upper = getUpperBound();
  if (!upper) return Infinity;
  return userSign(upper->getObjective()) * upper->getValue(i);
}

double QacCPI::getObjValue(long i) const {
  if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  if (getNumberOfSolutions() <= 0 || !getUpperBound()) throw QacLaErrorReporter::exceptionNoSolutionAvailable();
  return getObjValueUnchecked(i);
}

double QacCPI::getObjBound(long i) const {
  if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  const QacLaObjectiveValue* lower = getLowerBound();
  if (!lower) return Infinity;
  return userSign(lower->getObjective()) * lower->getValue(i);
}

double QacCPI::computeGap(double bound, double value) const { return relativeGap(value, bound); }


double QacCPI::getObjGap(long i) const {
  if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  const QacLaObjective* objective = getObjective();
  double absolute = getNumParameter(QacCPIConstants::OptimalityTolerance);
  double relative = getNumParameter(QacCPIConstants::RelativeOptimalityTolerance);
  const QacLaObjectiveValue* lower = getLowerBound();
  const QacLaObjectiveValue* upper = getUpperBound();
  // An earlier criterion that is still open leaves this one undefined. The
  // test works on the stored (minimisation) values, as the gap printer does.
  for (long j = 0; j < i; ++j) {
    if (!lower || !upper) return Infinity;
    double l = lower->getValue(j);
    double u = upper->getValue(j);
    bool integral = objective && criterionIsInteger(objective, j);
    if (!(l == u || l > QacObjective::ImprovingValue(u, relative, absolute, integral))) return Infinity;
  }
  double bound = getObjBound(i);
  double value = getObjValueUnchecked(i);
  if (std::fabs(bound) <= DBL_MAX && std::fabs(value) <= DBL_MAX) return relativeGap(value, bound);
  return Infinity;
}

double QacCPI::computeEffectiveOptTolerance() const { return computeEffectiveOptTolerance(getUpperBound()); }

double QacCPI::computeEffectiveOptTolerance(const QacLaObjectiveValue* value) const {
  if (!value || !value->getObjective() || value->getObjective()->getNbCriteria() != 1) return Infinity;
  double absolute = getNumParameter(QacCPIConstants::OptimalityTolerance);
  double tolerance = std::fabs(getNumParameter(QacCPIConstants::RelativeOptimalityTolerance) * value->getValue(0));
  if (criterionIsInteger(value->getObjective(), 0)) {
    absolute = std::floor(absolute);
    tolerance = std::trunc(tolerance);
  }
  return std::max(absolute, tolerance);
}

bool QacCPI::isObjectiveMinimizing() const {
  const QacLaObjective* objective = getObjective();
  return !objective || objective->isMinimize();
}

bool QacCPI::producesMultipleSolutions() const { return hasObjective() || _searchMode == 1; }

bool QacCPI::IsNotWorseThan(const QacLaObjective* objective, double stored, double limit) {
  if (!objective || objective->getKind() > 1) return false;
  return stored <= userSign(objective) * limit;
}

int QacCPI::getAlgorithmStatus() const {
  if (!_engine) return 0;
  long mode = _engine->getMode();
  if (mode != 2 && mode != 3) return 0;
  bool incumbent = getNumberOfSolutions() > 0;
  bool proof = _engine->hasProof();
  if (incumbent) return proof && hasObjective() ? 3 : 1;
  return proof ? 2 : 0;
}

long QacCPI::computeSearchStatus() const {
  long fs = _engine ? _engine->getFailStatus() : long(SearchHasNotFailed);
  bool inSearch = _engine && _engine->isInSearch();
  if (inSearch) return fs == SearchStoppedByAbort ? SearchStopped : SearchOngoing;
  switch (fs) {
    case SearchStoppedByLimit:
    case SearchStoppedByExit:
    case SearchStoppedByAbort:
    case UnknownFailureStatus:
      return SearchStopped;
    case SearchHasFailedNormally:
    case SearchStoppedByLabel:
      return SearchCompleted;
    case SearchHasNotFailed:
      return _engine && _engine->getMode() > 2 ? SearchCompleted : SearchNotStarted;
    default:
      return SearchNotStarted;
  }
}

long QacCPI::computeSearchStopCause() const {
  long fs = _engine ? _engine->getFailStatus() : long(SearchHasNotFailed);
  bool inSearch = _engine && _engine->isInSearch();
  if (inSearch) return fs == SearchStoppedByAbort ? SearchStoppedByAbort : SearchHasNotBeenStopped;
  switch (fs) {
    case SearchStoppedByLimit:
    case SearchStoppedByExit:
    case SearchStoppedByAbort:
      return fs;
    case SearchStoppedByException:
    case UnknownFailureStatus:
      return SearchStoppedByUnknownCause;
    default:
      return SearchHasNotBeenStopped;
  }
}

void QacCPI::printObjectiveValue(std::ostream& os, double value, long padded) const {
  QacStreamFormatSaver saver(os);
  if (!padded) {
    writeValue(os, value);
    return;
  }
  std::ostringstream text;
  text.flags(os.flags());
  text.precision(os.precision());
  writeValue(text, value);
  saver.restore();
  std::string s = text.str();
  os.width(13);
  if (s.size() <= 13)
    os << s;
  else
    os << value;
}

void QacCPI::printMultiObjectiveValue(std::ostream& os, const QacLaObjectiveValue* value,
                                      const char* separator) const {
  QacStreamFormatSaver saver(os);
  const QacLaObjective* objective = value->getObjective();
  long n = objective ? objective->getNbCriteria() : 1;
  double sign = userSign(objective);
  for (long i = 0; i < n; ++i) {
    if (i > 0) os << separator;
    printObjectiveValue(os, sign * value->getValue(i), 0);
  }
}

void QacCPI::printMultiObjectiveLine(std::ostream& os) const { printMultiObjectiveLine(os, "   New objective is "); }

void QacCPI::printMultiObjectiveLine(std::ostream& os, const char* prefix) const {
  os << prefix;
  if (const QacLaObjectiveValue* upper = getUpperBound()) printMultiObjectiveValue(os, upper, "; ");
}

void QacCPI::printLowerBound(const QacLaObjectiveValue* bound) const {
  if (!bound) return;
  std::ostream& os = _console->out();
  const QacLaObjective* objective = bound->getObjective();
  if (!objective || objective->getNbCriteria() == 1)
    printObjectiveValue(os, userSign(objective) * bound->getValue(0), 0);
  else
    printMultiObjectiveValue(os, bound, "; ");
}

void QacCPI::printLowerBound(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper,
                             long improved) const {
  if (!bound) return;
  std::ostream& os = _console->out();
  if (!improved) {
    printLowerBound(bound);
    printGap(", gap", bound, upper, nullptr);
    return;
  }
  os << " ! Improved " << (isObjectiveMinimizing() ? "lower" : "upper") << " bound: ";
  printLowerBound(bound);
  printGap(", gap", bound, upper, nullptr);
  os << std::endl;
}

bool QacCPI::printGap(const char* prefix, const QacLaObjectiveValue* lower, const QacLaObjectiveValue* upper,
                      const char* suffix) const {
  if (!lower || !upper || getIntParameter(QacCPIConstants::LogDisplayGap) == 0) return false;
  std::ostream& os = _console->out();
  const QacLaObjective* objective = lower->getObjective();
  if (!objective) {
    printGapString(prefix, 0.0);
    if (suffix) os << suffix;
    return true;
  }
  long n = objective->getNbCriteria();
  if (n != 1) {
    double absolute = getNumParameter(QacCPIConstants::OptimalityTolerance);
    double relative = getNumParameter(QacCPIConstants::RelativeOptimalityTolerance);
    for (long i = 0; i < n; ++i) {
      double l = lower->getValue(i);
      double u = upper->getValue(i);
      if (l > QacObjective::ImprovingValue(u, relative, absolute, criterionIsInteger(objective, i))) continue;
      printGapString(prefix, relativeGap(u, l));
      os << " @ crit. " << i + 1 << " of " << n;
      if (suffix) os << suffix;
      return true;
    }
    printGapString(prefix, 0.0);
    if (suffix) os << suffix;
    return true;
  }
  double u = upper->getValue(0);
  if (u > DBL_MAX) return true;
  printGapString(prefix, relativeGap(u, lower->getValue(0)));
  if (suffix) os << suffix;
  return true;
}

void QacCPI::printGapString(const char* prefix, double gap) const {
  std::ostream& os = _console->out();
  if (prefix) os << prefix;
  double p = 100.0 * gap;
  char text[64];
  if (p >= 10000.0)
    std::snprintf(text, sizeof(text), "  > 10000%%");
  else if (p >= 1000.0)
    std::snprintf(text, sizeof(text), " is %ld%%", long(std::floor(p + 0.5)));
  else if (p >= 100.0)
    std::snprintf(text, sizeof(text), " is %.1f%%", p);
  else if (p >= 1.0)
    std::snprintf(text, sizeof(text), " is %.2f%%", p);
  else
    std::snprintf(text, sizeof(text), " is %.*f%%", 2, p);
  os << text;
}
