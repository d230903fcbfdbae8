#include "engine/model/text/reader.h"

#include "engine/model/comparator.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/params/parameter_set.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/errors/message_store.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/text/parser.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/stored_records.h"

namespace {

// Code of the engine exception of a function whose family is not built.
constexpr long kNotImplemented = 1000;

constexpr const char* kAttributes[] = {"start",   "end",    "size",      "length",     "optional",
                                       "present", "absent", "intensity", "granularity"};

// Ids of the parameters that change reading.
enum : long {
  ZTRFileCompatibilityId = 93,
  UseFileLocationsId = 100,
  ForbidIncludeDirectiveId = 110,
  ZTRFileStrictIdCountId = 124
};

class LocationFormatter : public QacFormatter {
 public:
  explicit LocationFormatter(const QacLaLocation& l) : _l(l) {}
  void write(std::ostream& out) const override {
    if (!_l.isValued()) {
      out << "unknown location";
      return;
    }
    if (_l.sourceFile) {
      out << _l.sourceFile << ':' << _l.sourceLine;
      if (_l.file) out << " (" << _l.file << ':' << _l.line << ':' << _l.column << ')';
    } else {
      out << _l.file << ':' << _l.line << ':' << _l.column;
    }
  }

 private:
  QacLaLocation _l;
};

struct RoundingGuard {
  int saved = std::fegetround();
  RoundingGuard() { std::fesetround(FE_TONEAREST); }
  ~RoundingGuard() { std::fesetround(saved); }
};

bool isRangeBound(double v) { return v >= -9223372036854775808.0 && v < 9223372036854775808.0 && v == std::trunc(v); }

}  // namespace

QacLaModelReader::QacLaModelReader(QacLaModel* model, QacParameterSet* parameters)
    : QacLaModelReaderBase(model), _allocator(nullptr, "Allocator of QacLaModelReader"), _names(&_allocator),
      _parameterSet(parameters) {
  if (parameters) {
    auto read = [parameters](long id, long absent) {
      return parameters->hasParameter(id) ? parameters->getFastIntParameter(id) : absent;
    };
    const long compatibility = read(ZTRFileCompatibilityId, -1);
    if (compatibility != -1) {
      _switches.compatibilityVersion = compatibility;
      _automaticCompatibility = false;
    }
    _switches.honourLineDirectives = read(UseFileLocationsId, 1) == 1;
    _switches.forbidIncludes = read(ForbidIncludeDirectiveId, 0) == 1;
    _strictIdCount = read(ZTRFileStrictIdCountId, 0) == 1;
    // The text's own section starts from the defaults but cannot lift the prohibition.
    parameters->resetParameterValues();
    if (parameters->hasParameter(ForbidIncludeDirectiveId))
      parameters->setFastIntParameter(ForbidIncludeDirectiveId, _switches.forbidIncludes ? 1 : 0);
  }
  // Names the model already has are found by the text.
  for (QacLaObject* n : model->getNodeTable())
    if (n && model->getName(n)) _names.insert(model->getName(n), n);
  for (long i = 0; i < model->getNbAliases(); ++i) _names.insert(model->getAliasName(i), model->getAlias(i));
}

QacLaModelReader::~QacLaModelReader() = default;

QacLaErrorReporter* QacLaModelReader::reporter() const { return _model->getErrorReporter(); }

// A family of functions that is not built yet stops the call, not the
// reading: the text gets a located error.
template <class F>
QacLaObject* QacLaModelReader::build(const QacLaLocation& location, const char* what, F&& construct) {
  try {
    return construct();
  } catch (const QacException& e) {
    if (e.getCode() != kNotImplemented) throw;
    _model->setPendingLocation(QacLaLocation());
    reporter()->errorNYI(location, what);
    return nullptr;
  }
}

bool QacLaModelReader::nodeResult(const QacLaLocation& location, QacLaObject* node, QacLaParameter& out) {
  if (!node) return false;
  _model->setLocation(node->getId(), location);
  out = QacLaParameter::node(node, location);
  return true;
}

bool QacLaModelReader::read(std::istream* stream, const char* name) {
  _scanner = std::make_unique<QacLaScanner>(reporter(), _model, &_switches);
  try {
    if (stream) {
      if (stream->fail()) {
        reporter()->errorReadingFile(QacLaLocation(), name ? name : "stream");
        return false;
      }
      std::string text((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
      if (stream->bad()) {
        reporter()->errorReadingFile(QacLaLocation(), name ? name : "stream");
        return false;
      }
      _scanner->pushText(std::move(text), name);
    } else if (!_scanner->pushFile(name, QacLaLocation(), true)) {
      return false;
    }
    return run();
  } catch (const std::bad_alloc&) {
    QacThrowExceptionNoMoreMemory();
  }
}

bool QacLaModelReader::readText(const std::string& text, const char* name) {
  _scanner = std::make_unique<QacLaScanner>(reporter(), _model, &_switches);
  _scanner->pushText(text, name);
  return run();
}

bool QacLaModelReader::run() {
  RoundingGuard rounding;
  QacLaParser parser(this, _scanner.get());
  parser.parse();
  _lastAdded = nullptr;
  _switches.inInternals = false;
  _switches.versionNumbers = false;
  _switches.inTransitionMatrix = false;
  _scanner.reset();
  if (reporter()->_errors->getNbMessages() != 0) return false;
  applyObjectIDs();
  return reporter()->_errors->getNbMessages() == 0;
}

void QacLaModelReader::setName(const QacLaLocation& location, QacLaObject* node, const char* name) {
  QacLaObject* existing;
  if (_names.find(name, &existing)) {
    reporter()->errorNotUnique(location, name);
    return;
  }
  if (_model->getName(node)) {
    const char* alias = _model->createAlias(node, name);
    _names.insert(alias, node);
  } else {
    _model->setName(node, name);
    _names.insert(_model->getName(node), node);
  }
}

bool QacLaModelReader::parseIdentifier(const QacLaLocation& location, const char* name, QacLaParameter& out) {
  QacLaObject* node;
  if (!_names.find(name, &node)) {
    reporter()->errorUnknownIdentifier(location, name);
    return false;
  }
  out = QacLaParameter::node(node, location);
  return true;
}

bool QacLaModelReader::parseFunction(const QacLaLocation& location, const char* name, QacLaParamList* list,
                                     QacLaParameter& out) {
  QacLaCatalog* catalog = _model->getCatalog();
  const QacLaOperation* op = catalog->findOperation(name);
  if (op) {
    QacLaObject* node = build(location, name, [&] {
      return catalog->parseFunction(location, this, *op, list, _switches.compatibilityVersion);
    });
    return nodeResult(location, node, out);
  }
  if (std::strcmp(name, "_added") == 0) {
    std::unique_ptr<QacLaParamList> owned(list);
    if (list->getCount() != 1 ||
        ((*list)[0].kind != QacLaParameter::Node && (*list)[0].kind != QacLaParameter::Number) ||
        !getAsNode((*list)[0])) {
      reporter()->errorOverloadedFunction(location, "_added", "any");
      return false;
    }
    _lastAdded = getAsNode((*list)[0]);
    out = QacLaParameter::node(_lastAdded, location);
    return true;
  }
  delete list;
  reporter()->errorNotFunction(location, name);
  return false;
}

bool QacLaModelReader::parseOperator(const QacLaLocation& location, const QacLaOperation* operation,
                                     const QacLaParameter& left, const QacLaParameter* right, QacLaParameter& out) {
  auto operand = [](const QacLaParameter& p) {
    return p.kind == QacLaParameter::Node || p.kind == QacLaParameter::Number;
  };
  if (!operand(left)) {
    reporter()->errorInvalidExpression(left.location);
    return false;
  }
  if (right && !operand(*right)) {
    reporter()->errorInvalidExpression(right->location);
    return false;
  }
  QacLaParamList list;
  list.append(left);
  if (right) list.append(*right);
  _model->setPendingLocation(location);
  QacLaObject* node = build(location, operation->getName(), [&] {
    return _model->getCatalog()->parseOperator(location, this, *operation, &list, _switches.compatibilityVersion);
  });
  _model->setPendingLocation(QacLaLocation());
  return nodeResult(location, node, out);
}

bool QacLaModelReader::parseTypedArray(const QacLaLocation& location, const char* name, QacLaParamList* list,
                                       QacLaParameter& out) {
  QacLaCatalog* catalog = _model->getCatalog();
  const QacLaSignature* s = catalog->findTypedArray(name);
  if (!s) {
    reporter()->errorNotArray(location, name);
    delete list;
    return false;
  }
  QacLaObject* node = build(location, name, [&] { return catalog->parseArray(location, this, s, list); });
  return nodeResult(location, node, out);
}

const char* QacLaModelReader::getAttribute(const QacLaLocation& location, const char* name) {
  for (const char* a : kAttributes)
    if (std::strcmp(a, name) == 0) return a;
  reporter()->errorUnknownAttribute(location, name);
  return nullptr;
}

void QacLaModelReader::addConstraint(const QacLaLocation& location, QacLaObject* node, bool report) {
  if (node == _lastAdded) return;
  QacLaFlavor f = node->getFlavor();
  if (f == QacLaFlavor::BoolExpr || f == QacLaFlavor::Constraint || f == QacLaFlavor::Objective ||
      f == QacLaFlavor::Annotation) {
    _model->add(node);
  } else if (report) {
    reporter()->errorCannotAdd(location, QacLaGetFlavorName(f));
  }
}

QacLaObject* QacLaModelReader::getAsNode(const QacLaParameter& p) {
  if (p.kind == QacLaParameter::Node) return p.getNode();
  if (p.kind != QacLaParameter::Number) return nullptr;
  QacLaConstant* c = nullptr;
  long created = 0;
  long next = _model->getNextId();
  _model->getOrCreateConstant(p.getNumber(), c, created);
  if (!created && _switches.compatibilityVersion <= 12699) _constantMarks.push_back(next + long(_constantMarks.size()));
  return c;
}

bool QacLaModelReader::getValue(const QacLaParameter& p, double& value) {
  if (p.kind == QacLaParameter::Number) {
    value = p.getNumber();
    return true;
  }
  if (p.kind == QacLaParameter::Node && p.getNode() && p.getNode()->isType(QacLaType::Constant)) {
    value = static_cast<const QacLaConstant*>(p.getNode())->getValue();
    return true;
  }
  reporter()->errorConstantRequired(p.location);
  return false;
}

bool QacLaModelReader::createRange(const QacLaLocation& location, const QacLaParameter& low, const QacLaParameter& high,
                                   QacLaParameter& out) {
  double lo, hi;
  if (!getValue(low, lo) || !getValue(high, hi)) return false;
  if (!isRangeBound(lo) || !isRangeBound(hi)) {
    reporter()->errorRangeNotInt(location);
    return false;
  }
  out = QacLaParameter::range(int64_t(lo), int64_t(hi), location);
  return true;
}

bool QacLaModelReader::createPair(const QacLaLocation& location, const QacLaParameter& a, const QacLaParameter& b,
                                  QacLaParameter& out) {
  double x, y;
  if (!getValue(a, x) || !getValue(b, y)) return false;
  out = QacLaParameter::pair(x, y, location, b.location);
  return true;
}

bool QacLaModelReader::createTriplet(const QacLaLocation& location, const QacLaParameter& a, const QacLaParameter& b,
                                     const QacLaParameter& c, QacLaParameter& out) {
  double x, y, z;
  if (!getValue(a, x) || !getValue(b, y) || !getValue(c, z)) return false;
  out = QacLaParameter::triplet(x, y, z, location, b.location);
  return true;
}

QacLaObject* QacLaModelReader::createUnknownFlavorArray(const QacLaLocation& location, QacLaParamList* list) {
  std::vector<QacLaObject*> nodes;
  nodes.reserve(std::size_t(list->getCount()));
  for (const QacLaParameter& p : *list) {
    if (p.kind == QacLaParameter::Node) {
      nodes.push_back(p.getNode());
    } else if (p.kind == QacLaParameter::Number) {
      QacLaObject* c = _model->createConstant(p.getNumber());
      _model->setLocation(c->getId(), p.location);
      nodes.push_back(c);
    } else {
      reporter()->errorRangeDisallowed(p.location);
      return nullptr;
    }
  }
  auto all = [&](auto test) {
    for (QacLaObject* n : nodes)
      if (!n || !test(n->getFlavor())) return false;
    return true;
  };
  using F = QacLaFlavor;
  long n = long(nodes.size());
  QacLaObject* array = nullptr;
  if (all([](F f) {
        return f == F::Int || f == F::Float || f == F::IntExpr || f == F::BoolExpr || f == F::FloatVar ||
               f == F::FloatExpr || f == F::IntVar;
      })) {
    array = _model->createFloatExprArray(n, nodes.data());
  } else if (all([](F f) { return f == F::CumulAtom || f == F::CumulFunction || f == F::CumulExpr; })) {
    array = _model->createFlavoredObjectArray(n, nodes.data(), F::CumulExprArray);
  } else if (all([](F f) { return f == F::SequenceVar; })) {
    array = _model->createFlavoredObjectArray(n, nodes.data(), F::SequenceVarArray);
  } else if (all([](F f) { return f == F::IntVarSelector; })) {
    array = _model->createIntVarSelectorArray(n, nodes.data());
  } else if (all([](F f) { return f == F::IntValueSelector; })) {
    array = _model->createIntValueSelectorArray(n, nodes.data());
  } else {
    reporter()->errorInvalidArray(location);
    return nullptr;
  }
  if (array) _model->setLocation(array->getId(), location);
  return array;
}

bool QacLaModelReader::createArray(const QacLaLocation& location, QacLaParamList* list, QacLaParameter& out) {
  std::unique_ptr<QacLaParamList> owned(list);
  if (!list->verifyArrayParams(reporter())) return false;
  if (list->getCount() == 0) {
    reporter()->errorUntypedEmptyArray(location);
    return false;
  }
  bool integral = true, numbers = true, intervals = true, intArrays = true;
  for (const QacLaParameter& p : *list) {
    bool isNumber = p.kind == QacLaParameter::Number;
    if (!(isNumber && QacIsExactInteger(p.getNumber())) && p.kind != QacLaParameter::Range) integral = false;
    if (!isNumber) numbers = false;
    bool node = p.kind == QacLaParameter::Node && p.getNode();
    if (!node || !p.getNode()->isType(QacLaType::IntervalVar)) intervals = false;
    if (!node || !p.getNode()->isType(QacLaType::IntArray)) intArrays = false;
  }
  QacLaCatalog* catalog = _model->getCatalog();
  _model->setPendingLocation(location);
  QacLaObject* node;
  QacLaParamList* handed = owned.get();
  node = build(location, "[]", [&] {
    if (integral) return catalog->constructIntArray(location, this, handed);
    if (numbers) return catalog->constructFloatArray(location, this, handed);
    if (intervals) return catalog->constructIntervalVarArray(location, this, handed);
    if (intArrays) return catalog->constructTupleSet(location, this, handed);
    return createUnknownFlavorArray(location, handed);
  });
  _model->setPendingLocation(QacLaLocation());
  if (!node) return false;
  out = QacLaParameter::node(node, location);
  return true;
}

void QacLaModelReader::checkVersion(const QacLaLocation& location, long a, long b, long c, long d) {
  const int cmp = QacComparator(a, 22, b, 1, c, 2, d, 0);
  if (cmp > 0) {
    reporter()->warnReadingFromFutureVersion(location, a, b, c, d, 22, 1, 2, 0);
    return;
  }
  if (cmp == 0) return;
  long v = 1000 * a + 100 * b + 10 * c + d;
  if (v == _switches.compatibilityVersion) return;
  reporter()->warnReadingFromOldVersion(location, a, b, c, d, 22, 1, 2, 0);
  if (_automaticCompatibility) {
    reporter()->warnTurningBackwardCompatibility(location, a, b, c, d);
    _switches.compatibilityVersion = v;
  }
}

void QacLaModelReader::checkVersion(const QacLaLocation& location, const char* text) {
  long parts[4] = {0, 0, 0, 0};
  const char* p = text;
  for (int i = 0; i < 4 && *p; ++i) {
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      if (v < 100000000) v = v * 10 + (*p - '0');
      ++p;
    }
    parts[i] = v;
    if (*p == '.') ++p;
  }
  checkVersion(location, parts[0], parts[1], parts[2], parts[3]);
}

void QacLaModelReader::checkVersion(const QacLaLocation& location, double x) {
  if (!(x >= 0) || x > 1e9) {
    reporter()->errorInvalidVersionNumber(location, x);
    return;
  }
  double a = std::trunc(x);
  double f = (x - a) * 10;
  double b = std::trunc(f);
  f = (f - b) * 10;
  double c = std::trunc(f);
  f = (f - c) * 10;
  double d = std::trunc(f);
  double r = f - d;
  if (std::fabs(r) > 0.000001) {
    reporter()->errorInvalidVersionNumber(location, x);
    return;
  }
  checkVersion(location, long(a), long(b), long(c), long(d));
}

void QacLaModelReader::checkArchBits(const QacLaLocation& location, long bits) {
  if (bits == 64) return;
  if (bits == 32) {
    reporter()->warnMoreArchBits(location);
    return;
  }
  reporter()->errorInvalidNumberOfBits(location, bits);
}

void QacLaModelReader::setObjectIDs(const QacLaLocation& location, std::vector<long>& list) {
  if (_hasObjectIds) {
    reporter()->errorObjectIDsTwice(location);
    list.clear();
    return;
  }
  std::vector<long> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] == sorted[i - 1] && sorted[i] >= 0) {
      reporter()->errorDuplicateObjectID(location, sorted[i]);
      list.clear();
      return;
    }
  }
  _objectIds.swap(list);
  list.clear();
  _hasObjectIds = true;
}

void QacLaModelReader::applyObjectIDs() {
  long n = long(_objectIds.size());
  if (n == 0) return;
  long c = long(_constantMarks.size());
  long m = _model->getNextId();
  if (n - c != m && _switches.compatibilityVersion > 12609) {
    if (_strictIdCount) {
      reporter()->errorIdsDontMatch(QacLaLocation());
      return;
    }
    reporter()->warnIdsDontMatch(QacLaLocation());
  }
  long t = m + c;
  std::vector<long> ids = _objectIds;
  if (t < n) {
    ids.resize(std::size_t(t));
  } else if (t > n) {
    long largest = *std::max_element(ids.begin(), ids.end());
    if (largest < 0) largest = 0;
    while (long(ids.size()) < t) ids.push_back(++largest);
  }
  if (c > 0) {
    std::vector<long> kept;
    std::size_t mark = 0;
    std::vector<long> marks = _constantMarks;
    std::sort(marks.begin(), marks.end());
    for (long i = 0; i < long(ids.size()); ++i) {
      if (mark < marks.size() && marks[mark] == i) {
        ++mark;
        continue;
      }
      kept.push_back(ids[std::size_t(i)]);
    }
    ids.swap(kept);
  }
  QacZTRExtArray<long> map;
  for (long id : ids) map.add(id);
  _model->remapIds(map);
}

// The section names integer and float parameters of the set only.
static const QacParameterCatalog::Descriptor* sectionParameter(const QacParameterSet* set, const char* name) {
  if (!set) return nullptr;
  const QacParameterCatalog::Descriptor* d = set->getParameterCatalog()->getDescriptorByName(name);
  if (!d || (d->type != QacCommon::Int && d->type != QacCommon::Num) || !set->hasParameter(long(d->id))) return nullptr;
  return d;
}

void QacLaModelReader::setZTRParameter(const QacLaLocation& location, const char* name, double value) {
  const QacParameterCatalog::Descriptor* d = sectionParameter(_parameterSet, name);
  if (!d) {
    reporter()->errorUnknownZTRParameter(location, name);
    return;
  }
  const long id = long(d->id);
  if (d->type == QacCommon::Int && !(std::fabs(value) <= 9007199254740991.0 && value == std::trunc(value))) {
    reporter()->errorZTRParamNeedsInteger(location, d->name);
    return;
  }
  if (id == ForbidIncludeDirectiveId) {
    reporter()->errorCantChangeParam(location, d->name);
    return;
  }
  if (!d->isInDomain(value)) {
    reporter()->errorInvalidValueForZTRParameter(location, d->name);
    return;
  }
  if (d->type == QacCommon::Num) {
    _parameterSet->setFastNumParameter(id, value);
    return;
  }
  _parameterSet->setFastIntParameter(id, long(value));
  switch (id) {
    case ZTRFileCompatibilityId: _switches.compatibilityVersion = long(value); break;
    case ZTRFileStrictIdCountId: _strictIdCount = value == 1; break;
    case UseFileLocationsId: _switches.honourLineDirectives = value == 1; break;
    default: break;
  }
}

void QacLaModelReader::setZTRParameter(const QacLaLocation& location, const char* name,
                                       const QacLaLocation& valueLocation, const char* valueName) {
  if (!sectionParameter(_parameterSet, name)) {
    reporter()->errorUnknownZTRParameter(location, name);
    return;
  }
  const QacSymbolicValueCatalog* values = _parameterSet->getParameterCatalog()->getSymbolicValueCatalog();
  const int64_t index = values ? values->valueIndex(valueName) : -1;
  if (index < 0) {
    reporter()->errorUnknownZTRParameterValue(valueLocation, valueName);
    return;
  }
  setZTRParameter(location, name, values->getDescriptor(index)->number);
}

bool QacLaModelReader::startSearchSection(const QacLaLocation& location) {
  if (_searchSectionSeen) {
    reporter()->errorSearchSectionAlreadySet(location, LocationFormatter(_searchLocation));
    return false;
  }
  _searchLocation = location;
  _searchSectionSeen = true;
  _searchPhases.clear();
  return true;
}

bool QacLaModelReader::startStartingPointSection(const QacLaLocation& location) {
  if (_startingPointSeen) {
    reporter()->errorStartingPointAlreadySet(location, LocationFormatter(_startingPointLocation));
    return false;
  }
  _startingPointLocation = location;
  _startingPointSeen = true;
  _startingPoint = std::make_unique<QacLaSolution>(_model->getAllocator());
  return true;
}

QacLaObject* QacLaModelReader::getSolutionObject(const QacLaLocation& location, const char* name) {
  QacLaObject* node;
  if (!_names.find(name, &node)) {
    reporter()->errorUnknownIdentifier(location, name);
    return nullptr;
  }
  if (node->getFlavor() == QacLaFlavor::Unknown) return nullptr;
  if (_startingPoint->getRecord(node->getId())) {
    reporter()->errorSearchSectionValueAlreadySet(location, name,
                                                  LocationFormatter(_startingPoint->getLocation(node->getId())));
    return nullptr;
  }
  // Interval, sequence, state-function and cumul-atom variables take values
  // too, but no such node can be built here.
  if (!node->isType(QacLaType::IntVar) && !node->isType(QacLaType::FloatVar)) {
    reporter()->errorFlavorNotSupportedInSolution(location, QacLaGetFlavorName(node->getFlavor()));
    return nullptr;
  }
  return node;
}

void QacLaModelReader::setSolutionValue(const QacLaLocation& nameLocation, const char* name,
                                        const QacLaLocation& valueLocation, SolutionForm form, const char* function,
                                        const QacLaParamList& list) {
  if (!_startingPoint) return;
  QacLaObject* node = getSolutionObject(nameLocation, name);
  if (!node) return;
  const bool intVar = node->isType(QacLaType::IntVar);
  if (form == BracketedForm) {
    reporter()->errorWrongSolutionSyntaxForFlavor(nameLocation, QacLaGetFlavorName(node->getFlavor()));
    return;
  }
  if (list.hasTrailingComma()) {
    reporter()->errorTrailingCommaNotAllowed(list.trailingComma);
    return;
  }
  if (form == FunctionForm) {
    const char* expected = intVar ? "intVar" : "floatVar";
    if (std::strcmp(function, expected) != 0) {
      reporter()->errorExpecting(valueLocation, expected);
      return;
    }
  }
  if (intVar)
    setIntVarSolutionValue(node, nameLocation, valueLocation, list);
  else
    setFloatVarSolutionValue(node, nameLocation, valueLocation, list);
}

void QacLaModelReader::setIntVarSolutionValue(const QacLaObject* var, const QacLaLocation& location,
                                              const QacLaLocation& valueLocation, const QacLaParamList& list) {
  if (!list.verifyNotAttributes(reporter()) || !list.verifyNotPairsOrTriplets(reporter())) return;
  int64_t lo = 0, hi = 0;
  bool ok = list.getCount() == 1;
  if (ok) {
    const QacLaParameter& p = list[0];
    if (p.kind == QacLaParameter::Range) {
      lo = p.getMin(), hi = p.getMax();
    } else {
      ok = p.convertToInt(lo);
      hi = lo;
    }
  }
  if (!ok) {
    reporter()->errorIntegerExpected(valueLocation);
    return;
  }
  auto* record = static_cast<QacStoredIntVar*>(_startingPoint->newRecord(QacStoredIntVar::_ClassId));
  record->min = lo;
  record->max = hi;
  record->setValued(true);
  _startingPoint->setRecord(var->getId(), record);
  _startingPoint->setLocation(var->getId(), location);
}

void QacLaModelReader::setFloatVarSolutionValue(const QacLaObject* var, const QacLaLocation& location,
                                                const QacLaLocation& valueLocation, const QacLaParamList& list) {
  if (!list.verifyNotAttributes(reporter()) || !list.verifyNotPairsOrTriplets(reporter())) return;
  if (list.getCount() < 1 || list.getCount() > 2) {
    reporter()->errorWrongNbParams2(valueLocation, "floatVar", 1, 2);
    return;
  }
  double bounds[2];
  for (int64_t i = 0; i < list.getCount(); ++i) {
    const QacLaParameter& p = list[i];
    double v;
    if (p.kind == QacLaParameter::Number) {
      v = p.getNumber();
    } else if (p.kind != QacLaParameter::Node || !QacLaConstantValue(p.getNode(), v)) {
      reporter()->errorFloatExpected(p.location.isValued() ? p.location : valueLocation);
      return;
    }
    bounds[i] = v;
  }
  auto* record = static_cast<QacStoredFloatExpr*>(_startingPoint->newRecord(QacStoredFloatExpr::_ClassId));
  record->fixed = 0;
  record->min = bounds[0];
  record->max = list.getCount() == 2 ? bounds[1] : bounds[0];
  record->setValued(true);
  _startingPoint->setRecord(var->getId(), record);
  _startingPoint->setLocation(var->getId(), location);
}

void QacLaModelReader::addKPI(const QacLaLocation& location, const char* name) {
  QacLaObject* node;
  if (!_names.find(name, &node)) {
    reporter()->errorUnknownIdentifier(location, name);
    return;
  }
  addKPI(location, node, nullptr);
  if (node->getFlavor() != QacLaFlavor::Constraint && node->isKindOf(QacLaFlavor::FloatExpr))
    _model->addKPI(node, name);
}

void QacLaModelReader::addKPI(const QacLaLocation& location, QacLaObject* node, const char* name) {
  if (name) {
    QacLaObject* existing;
    if (_names.find(name, &existing)) {
      reporter()->errorNotUnique(location, name);
      return;
    }
    setName(location, node, name);
  }
  if (node->getFlavor() == QacLaFlavor::Constraint) {
    reporter()->errorConstraintKPI(node);
    return;
  }
  if (!node->isKindOf(QacLaFlavor::FloatExpr)) {
    reporter()->errorNonNumericKPI(node);
    return;
  }
  if (name) _model->addKPI(node, name);
}
