// The argument reading of interval variables, segmented functions and
// interval arrays: named attributes, pairs and triplets.
#include <cmath>
#include <cstring>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

bool isStatusWord(const char* name) {
  return std::strcmp(name, "present") == 0 || std::strcmp(name, "absent") == 0 ||
         std::strcmp(name, "optional") == 0;
}

}  // namespace

bool QacLaCatalog::readIntervalVarArgs(QacLaModel* model, const char* functionName, const QacLaParamList* args,
                                       IntervalVarArgs& out) {
  QacLaErrorReporter* reporter = model->getErrorReporter();
  out = IntervalVarArgs();
  if (args->getCount() == 0) return true;
  if (!args->verifyNotPairsOrTriplets(reporter) || !args->verifyAllAttributes(reporter)) return false;
  bool statusSeen = false;
  for (const QacLaParameter& p : *args) {
    const char* name = p.name;
    if (isStatusWord(name)) {
      if (statusSeen) {
        reporter->errorExecStatusTwice(p.location);
        return false;
      }
      if (p.kind != QacLaParameter::Null) {
        reporter->errorAttributeNotNull(p.location, name);
        return false;
      }
      statusSeen = true;
      out.status = name[0] == 'p' ? 0 : name[0] == 'o' ? 1 : 2;
    } else if (std::strcmp(name, "start") == 0) {
      if (!p.convertAttributeToIntRangeInternal(reporter, out.startMin, out.startMax, QorIntervalMin, QorIntervalMax))
        return false;
    } else if (std::strcmp(name, "end") == 0) {
      if (!p.convertAttributeToIntRangeInternal(reporter, out.endMin, out.endMax, QorIntervalMin, QorIntervalMax))
        return false;
    } else if (std::strcmp(name, "length") == 0) {
      if (!p.convertAttributeToIntRangeInternal(reporter, out.lengthMin, out.lengthMax, 0, QorIntervalMax))
        return false;
    } else if (std::strcmp(name, "size") == 0) {
      if (!p.convertAttributeToIntRangeInternal(reporter, out.sizeMin, out.sizeMax, 0, QorIntervalMax)) return false;
    } else if (std::strcmp(name, "intensity") == 0) {
      const QacLaObject* f = p.kind == QacLaParameter::Node ? p.getNode() : nullptr;
      if (!f || !f->isType(QacLaType::StepFunction)) {
        reporter->errorAttributeNotSegFunc(p.location, name);
        return false;
      }
      out.intensity = p.getNode();
    } else if (std::strcmp(name, "granularity") == 0) {
      int64_t g;
      if (p.kind == QacLaParameter::Range || !p.convertToInt(g)) {
        reporter->errorAttributeNotInteger(p.location, name);
        return false;
      }
      if (g < 0) {
        reporter->errorAttributeOutOfRange(p.location, name, 0, QacIntMax);
        return false;
      }
      out.granularity = g;
    } else {
      reporter->errorUnsupportedAttribute(p.location, functionName, name);
      return false;
    }
  }
  return true;
}

bool QacLaCatalog::readSegmentedFunctionArgs(QacLaModel* model, const char* functionName,
                                             const QacLaLocation& location, const QacLaParamList* args,
                                             SegmentedFunctionArgs& out) {
  QacLaErrorReporter* reporter = model->getErrorReporter();
  out = SegmentedFunctionArgs();
  if (args->getCount() == 0) {
    reporter->errorTooFewParams(location, functionName, 1);
    return false;
  }
  const QacLaParameter& first = (*args)[0];
  if (first.kind != QacLaParameter::Pair) {
    reporter->errorPairParamRequired(first.location, 1, functionName);
    return false;
  }
  out.firstSlope = first.getFirst();
  out.firstValue = first.getSecond();
  if (args->getCount() == 1 && out.firstSlope != 0) {
    reporter->errorSlopeMustBeZero(first.location);
    return false;
  }
  double previous = double(QorIntervalMin);
  for (int64_t i = 1; i < args->getCount(); ++i) {
    const QacLaParameter& t = (*args)[i];
    if (t.kind != QacLaParameter::Triplet) {
      reporter->errorTripletParamRequired(t.location);
      return false;
    }
    if (!(t.getFirst() > previous)) {
      reporter->errorFloatXValuesNotSorted(t.location, functionName, previous, t.getFirst());
      return false;
    }
    previous = t.getFirst();
    out.x.push_back(t.getFirst());
    out.values.push_back(t.getSecond());
    out.slopes.push_back(t.getThird());
  }
  return true;
}

bool QacLaCatalog::readIntervalArrayArgs(QacLaModel* model, const QacLaParamList* args,
                                         std::vector<int64_t>& windows) {
  QacLaErrorReporter* reporter = model->getErrorReporter();
  windows.clear();
  int64_t previousEnd = 0;
  for (int64_t i = 0; i < args->getCount(); ++i) {
    const QacLaParameter& p = (*args)[i];
    if (p.kind != QacLaParameter::Pair) {
      reporter->errorAllParamsMustBePairs(p.location);
      return false;
    }
    double s = p.getFirst(), e = p.getSecond();
    if (!QacIsExactInteger(s)) {
      reporter->errorIntegerExpected(p.location);
      return false;
    }
    if (!QacIsExactInteger(e)) {
      reporter->errorIntegerExpected(p.secondLocation);
      return false;
    }
    if (s < double(QorIntervalMin) || s > double(QorIntervalMax)) {
      reporter->errorIntValueOutOfRange(p.location, long(s), QorIntervalMin, QorIntervalMax);
      return false;
    }
    if (e < double(QorIntervalMin) || e > double(QorIntervalMax)) {
      reporter->errorIntValueOutOfRange(p.secondLocation, long(e), QorIntervalMin, QorIntervalMax);
      return false;
    }
    if (s > e) {
      reporter->errorEmptyIntervalInIntervalArray(p.location, long(s), long(e));
      return false;
    }
    if (i > 0 && s < double(previousEnd)) {
      reporter->errorIntervalArrayNotSorted(p.location, long(previousEnd), long(s));
      return false;
    }
    previousEnd = int64_t(e);
    windows.push_back(int64_t(s));
    windows.push_back(int64_t(e));
  }
  return true;
}
