#include "engine/core/params/parameter_set.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/model/errors/reporter.h"

namespace {

constexpr double kMaxExactInt = 9007199254740991.0;

[[noreturn]] void throwInvalidType(long type) { throw QacLaErrorReporter::exceptionInvalidParameterType(type); }

bool isScalarType(long type) {
  if (type > QacCommon::Num || type < 0) throwInvalidType(type);
  return type == QacCommon::Int || type == QacCommon::Num;
}

}  // namespace

template <>
std::string QacToStdString<long>(const long& value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

template <>
std::string QacToStdString<double>(const double& value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

long QacTruncToLong(double x) {
  if (!(x == x)) return 0;
  if (x >= 9223372036854775807.0) return LONG_MAX;
  if (x <= -9223372036854775808.0) return LONG_MIN;
  return long(x);
}

// --- errors ---

void QacParameterSet::ThrowUnknownId(long id) { throw QacLaErrorReporter::exceptionUnknownParameterSetElement(id); }

void QacParameterSet::ThrowOutOfRange(const char* name, long value) {
  throw QacLaErrorReporter::exceptionParameterValueOutOfRange(name, QacToStdString<long>(value).c_str());
}

void QacParameterSet::ThrowOutOfRange(const char* name, double value) {
  throw QacLaErrorReporter::exceptionParameterValueOutOfRange(name, QacToStdString<double>(value).c_str());
}

// --- handle ---

void QacParameterSet::Param::updateDescriptorFromIndex() {
  if (_index < 0 || !_set) {
    _descriptor = nullptr;
    return;
  }
  _descriptor = _set->getParameterCatalog()->getDescriptorById(_set->getNthParameterId(_index));
}

bool QacParameterSet::Param::isScalar() const { return isScalarType(_descriptor->type); }

namespace {

// Reads of the object types: the out form answers false for another type,
// the plain form raises 1080 with the type word.
template <class T, class Get>
bool readObject(const QacParameterCatalog::Descriptor* d, QacCommon::ParamType type, T* out, Get get) {
  if (d->type != type) return false;
  *out = get(long(d->id));
  return true;
}

[[noreturn]] void throwIncompatible(const QacParameterCatalog::Descriptor* d, const char* word) {
  throw QacLaErrorReporter::exceptionIncompatibleParameterValueType(d->name, word);
}

}  // namespace

bool QacParameterSet::Param::getCallbackMapValue(const QacEngineCallbackMapI** out) const {
  return readObject(_descriptor, QacCommon::CallbackMap, out, [this](long id) { return _set->getFastCallbackMapParameter(id); });
}

const QacEngineCallbackMapI* QacParameterSet::Param::getCallbackMapValue() const {
  const QacEngineCallbackMapI* v;
  if (!getCallbackMapValue(&v)) throwIncompatible(_descriptor, "CallbackMap");
  return v;
}

bool QacParameterSet::Param::getLayerModelValue(QacLaModel** out) const {
  return readObject(_descriptor, QacCommon::LayerModel, out, [this](long id) { return _set->getFastLayerModelParameter(id); });
}

QacLaModel* QacParameterSet::Param::getLayerModelValue() const {
  QacLaModel* v;
  if (!getLayerModelValue(&v)) throwIncompatible(_descriptor, "LayerModel");
  return v;
}

bool QacParameterSet::Param::getLayerSolutionValue(const QacLaSolution** out) const {
  return readObject(_descriptor, QacCommon::LayerSolution, out,
                    [this](long id) { return _set->getFastLayerSolutionParameter(id); });
}

const QacLaSolution* QacParameterSet::Param::getLayerSolutionValue() const {
  const QacLaSolution* v;
  if (!getLayerSolutionValue(&v)) throwIncompatible(_descriptor, "LayerSolution");
  return v;
}

double QacParameterSet::Param::descriptorValue(Source source) const {
  switch (source) {
    case Default: return _descriptor->defaultValue;
    case Min: return _descriptor->min;
    default: return _descriptor->max;
  }
}

bool QacParameterSet::Param::asNum(Source source, double* out) const {
  const QacCommon::ParamType type = _descriptor->type;
  if (type != QacCommon::Int && type != QacCommon::Num) return false;
  if (source != Current)
    *out = descriptorValue(source);
  else if (type == QacCommon::Int)
    *out = double(_set->getFastIntParameter(getId()));
  else
    *out = _set->getFastNumParameter(getId());
  return true;
}

double QacParameterSet::Param::asNum(Source source) const {
  double v;
  if (!asNum(source, &v)) throwIncompatible(_descriptor, "Num");
  return v;
}

bool QacParameterSet::Param::asInt(Source source, long* out) const {
  const QacCommon::ParamType type = _descriptor->type;
  if (type == QacCommon::Int) {
    *out = source == Current ? _set->getFastIntParameter(getId()) : QacTruncToLong(descriptorValue(source));
    return true;
  }
  if (type != QacCommon::Num) return false;
  const double v = source == Current ? _set->getFastNumParameter(getId()) : descriptorValue(source);
  checkPrecisionLossToInt(type, v);
  *out = QacTruncToLong(v);
  return true;
}

long QacParameterSet::Param::asInt(Source source) const {
  long v;
  if (!asInt(source, &v)) throwIncompatible(_descriptor, "Int");
  return v;
}

const char* QacParameterSet::Param::getValueName() const {
  if (!isSymbolic()) return nullptr;
  return getParameterCatalog()->getSymbolicValueCatalog()->getSymbolicValueName(getNumValue());
}

bool QacParameterSet::Param::isDefault() const {
  const long id = getId();
  switch (_descriptor->type) {
    case QacCommon::CallbackMap: return _set->getFastCallbackMapParameter(id) == nullptr;
    case QacCommon::LayerSolution: return _set->getFastLayerSolutionParameter(id) == nullptr;
    case QacCommon::LayerModel: return _set->getFastLayerModelParameter(id) == nullptr;
    case QacCommon::Int: return getIntValue() == QacTruncToLong(_descriptor->defaultValue);
    case QacCommon::Num: return getNumValue() == _descriptor->defaultValue;
  }
  throwInvalidType(_descriptor->type);
}

void QacParameterSet::Param::setCallbackMapValue(const QacEngineCallbackMapI* map) const {
  target()->setFastCallbackMapParameter(getId(), map);
}

void QacParameterSet::Param::setLayerModelValue(QacLaModel* model) const {
  target()->setFastLayerModelParameter(getId(), model);
}

void QacParameterSet::Param::setLayerSolutionValue(const QacLaSolution* solution) const {
  target()->setFastLayerSolutionParameter(getId(), solution);
}

void QacParameterSet::Param::setIntValue(long v) const {
  if (!_descriptor->isInDomain(double(v))) ThrowOutOfRange(_descriptor->name, v);
  if (_descriptor->type == QacCommon::Int)
    target()->setFastIntParameter(getId(), v);
  else
    target()->setFastNumParameter(getId(), double(v));
}

void QacParameterSet::Param::setNumValue(double x) const {
  if (!_descriptor->isInDomain(x)) ThrowOutOfRange(_descriptor->name, x);
  if (_descriptor->type == QacCommon::Int)
    target()->setFastIntParameter(getId(), long(x));
  else
    target()->setFastNumParameter(getId(), x);
}

void QacParameterSet::Param::warnPrecisionLoss(double v) const {
  QacLaErrorReporter* reporter = _set->getLayerErrorReporter();
  if (!reporter) return;
  reporter->warnPrecisionLossWhenParameterCoercedTo(QacLaLocation(static_cast<const QacLaLocation*>(nullptr)),
                                                    _descriptor->name, "Num", QacToStdString<double>(v).c_str(),
                                                    "Int");
}

void QacParameterSet::Param::checkPrecisionLossToInt(QacCommon::ParamType type, double v) const {
  if (type > QacCommon::Num || type < 0) throwInvalidType(type);
  if (type != QacCommon::Num || v == double(QacTruncToLong(v))) return;
  warnPrecisionLoss(v);
}

void QacParameterSet::Param::checkPrecisionLossFromNum(QacCommon::ParamType type, double v) const {
  if (type != QacCommon::Int || v == double(QacTruncToLong(v))) return;
  warnPrecisionLoss(v);
}

const char* QacParameterSet::ValueIterator::getName() const {
  if (!_descriptor->symbolic) return nullptr;
  return _set->getParameterCatalog()->getSymbolicValueCatalog()->getSymbolicValueName(getValue());
}

// --- whole-set operations ---

void QacParameterSet::resetParameterValues() {
  for (Iterator it(this); it.ok(); ++it) {
    const QacParameterCatalog::Descriptor* d = it.getDescriptor();
    if (!d) continue;
    const long id = long(d->id);
    if (d->type > QacCommon::Num || d->type < 0) throwInvalidType(d->type);
    if (!d->resettable) continue;
    switch (d->type) {
      case QacCommon::CallbackMap: setFastCallbackMapParameter(id, nullptr); break;
      case QacCommon::LayerSolution: setFastLayerSolutionParameter(id, nullptr); break;
      case QacCommon::LayerModel: setFastLayerModelParameter(id, nullptr); break;
      case QacCommon::Int: setFastIntParameter(id, QacTruncToLong(d->defaultValue)); break;
      case QacCommon::Num: setFastNumParameter(id, d->defaultValue); break;
    }
  }
}

void QacParameterSet::importParameters(const QacParameterSet& source) {
  // Walk the smaller set; ties walk the source.
  const bool walkThis = source.getNumberOfParameters() > getNumberOfParameters();
  const QacParameterSet& walked = walkThis ? *this : source;
  const QacParameterSet& other = walkThis ? source : *this;
  for (Iterator it(&walked); it.ok(); ++it) {
    const QacParameterCatalog::Descriptor* d = it.getDescriptor();
    if (!d) continue;
    const long id = long(d->id);
    if (!other.hasParameter(id)) continue;
    switch (d->type) {
      case QacCommon::CallbackMap: setFastCallbackMapParameter(id, source.getFastCallbackMapParameter(id)); break;
      case QacCommon::LayerSolution:
        setFastLayerSolutionParameter(id, source.getFastLayerSolutionParameter(id));
        break;
      case QacCommon::LayerModel: setFastLayerModelParameter(id, source.getFastLayerModelParameter(id)); break;
      case QacCommon::Int: setFastIntParameter(id, source.getFastIntParameter(id)); break;
      case QacCommon::Num: setFastNumParameter(id, source.getFastNumParameter(id)); break;
      default: throwInvalidType(d->type);
    }
  }
}

namespace {

// The value of a scalar parameter as the log writes it; false when it has its default.
bool changedValue(const QacParameterSet::Iterator& it, double& v) {
  if (!it.getDescriptor() || !isScalarType(it.getDescriptor()->type)) return false;
  v = it.getNumValue();
  return v != it.getDescriptor()->defaultValue;
}

// A missing name writes nothing and marks the stream bad, as a null text does.
void writeName(std::ostream& out, const char* name) {
  if (name)
    out << name;
  else
    out.setstate(std::ios::badbit);
}

}  // namespace

void QacParameterSet::displayParameterChanges(std::ostream& out) const {
  for (Iterator it(this); it.ok(); ++it) {
    const QacParameterCatalog::Descriptor* d = it.getDescriptor();
    double v;
    if (!d || d->hidden || !changedValue(it, v)) continue;
    const std::string::size_type length = std::char_traits<char>::length(d->name);
    out << " ! " << d->name << std::string(1 + (length < 20 ? 20 - length : 0), ' ') << "= ";
    if (d->symbolic)
      writeName(out, it.getValueName());
    else if (v == std::trunc(v) && v >= -kMaxExactInt && v <= kMaxExactInt)
      out << static_cast<long long>(v);
    else
      out << v;
    out << std::endl;
  }
}

void QacParameterSet::display(std::ostream& out) const {
  bool first = true;
  for (Iterator it(this); it.ok(); ++it) {
    double v;
    if (!changedValue(it, v)) continue;
    if (!first) out << ", ";
    first = false;
    out << it.getDescriptor()->name << ": ";
    if (it.getDescriptor()->symbolic)
      writeName(out, it.getValueName());
    else
      out << v;
  }
}

// --- checked access ---

long QacParameterSet::getIntParameter(long id) const {
  Iterator it(this, findParameterIndex(id));
  if (!it.ok()) ThrowUnknownId(id);
  return it.getIntValue();
}

void QacParameterSet::setIntParameter(long id, long value) {
  Iterator it(this, findParameterIndex(id));
  if (!it.ok()) ThrowUnknownId(id);
  it.setIntValue(value);
}

double QacParameterSet::getNumParameter(long id) const {
  Iterator it(this, findParameterIndex(id));
  if (!it.ok()) ThrowUnknownId(id);
  return it.getNumValue();
}

void QacParameterSet::setParameter(const char* name, double value) {
  Iterator it(this, findParameterIndex(name));
  if (!it.ok()) throw QacLaErrorReporter::exceptionUnknownParameterName(name);
  it.setNumValue(value);
}

// --- name=value texts ---

namespace {

// The whole text as a number, without regard to the locale.
bool readNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  if (begin == end) return false;
  const std::from_chars_result r = std::from_chars(begin, end, value);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

void QacPlugParameters(QacParameterSet& set, const char* text) {
  if (!text) return;
  const QacSymbolicValueCatalog* symbols = set.getParameterCatalog()->getSymbolicValueCatalog();
  const char* p = text;
  while (*p) {
    if (*p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
      continue;
    }
    const char* start = p;
    while (*p && *p != ',' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    const std::string item(start, p);
    const std::string::size_type equal = item.find('=');
    const std::string name = item.substr(0, equal);
    const std::string valueText = equal == std::string::npos ? std::string() : item.substr(equal + 1);
    QacParameterSet::Iterator it(&set, set.findParameterIndex(name.c_str()));
    if (!it.ok()) throw QacLaErrorReporter::exceptionUnknownParameterName(name.c_str());
    double value;
    const int64_t symbol = symbols ? symbols->valueIndex(valueText.c_str()) : -1;
    if (symbol >= 0)
      value = symbols->getDescriptor(symbol)->number;
    else if (!readNumber(valueText, value))
      throw QacLaErrorReporter::exceptionParameterValueOutOfRange(it.getName(), valueText.c_str());
    it.setNumValue(value);
  }
}
