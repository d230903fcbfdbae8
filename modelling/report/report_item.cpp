#include "modelling/report/report_item.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/expr/convert_num.h"

namespace {

const int64_t IntMax = 9007199254740991LL;  // 2^53 - 1, the largest modelling integer

char* copyText(const char* text) {
  size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

QorReportAbsItemI::QorReportAbsItemI(QorEnvI* env, const char* name)
    : QorDestroyableI(env), _name(copyText(name ? name : "")) {}

QorReportAbsItemI::~QorReportAbsItemI() {
  _entries.forEach([](QordDictionary<char*>::Cell& c) {
    delete[] const_cast<char*>(c.key);
    delete[] c.value;
  });
  _entries.clear();
  delete[] _name;
}

void QorReportAbsItemI::setValue(const char* key, const char* text) {
  if (auto* cell = _entries.find(key)) {
    if (QorCompareWithoutCase(cell->value, text)) return;
    char* old = cell->value;
    cell->value = copyText(text);
    delete[] old;
    return;
  }
  char* k = copyText(key);
  char* v = copyText(text);
  _entries.add(k, v);
}

void QorReportAbsItemI::setValue(const char* key, bool value) { setValue(key, value ? "true" : "false"); }

void QorReportAbsItemI::setValue(const char* key, int64_t value) {
  char* text = Int2Char(value);
  setValue(key, static_cast<const char*>(text));
  delete[] text;
}

void QorReportAbsItemI::setValue(const char* key, double value) {
  char* text = Num2Char(value);
  setValue(key, static_cast<const char*>(text));
  delete[] text;
}

const char* QorReportAbsItemI::getValue(const char* key, const char* defaultValue) const {
  auto* cell = _entries.find(key);
  return cell ? cell->value : defaultValue;
}

bool QorReportAbsItemI::getValue(const char* key, bool defaultValue) const {
  auto* cell = _entries.find(key);
  return cell && cell->value ? Char2Bool(cell->value) : defaultValue;
}

int64_t QorReportAbsItemI::getValue(const char* key, int64_t defaultValue) const {
  auto* cell = _entries.find(key);
  return cell && cell->value ? Char2Int(cell->value) : defaultValue;
}

double QorReportAbsItemI::getValue(const char* key, double defaultValue) const {
  auto* cell = _entries.find(key);
  return cell && cell->value ? Char2Num(cell->value) : defaultValue;
}

bool QorReportAbsItemI::hasValue(const char* key) const { return _entries.find(key) != nullptr; }

bool QorReportAbsItemI::removeValue(const char* key) {
  for (auto* cell = _entries.first(); cell; cell = _entries.next(cell)) {
    if (std::strcmp(cell->key, key) != 0) continue;
    char* k = const_cast<char*>(cell->key);
    char* v = cell->value;
    _entries.remove(cell);
    delete[] k;
    delete[] v;
    return true;
  }
  return false;
}

bool QorReportAbsItemI::Char2Bool(const char* text) {
  return QorCompareWithoutCase(text, "true") || (text && std::strcmp(text, "1") == 0);
}

int64_t QorReportAbsItemI::Char2Int(const char* text) {
  if (QorCompareWithoutCase(text, "true")) return 1;
  if (QorCompareWithoutCase(text, "false")) return 0;
  if (QorCompareWithoutCase(text, "QorIntMax") || QorCompareWithoutCase(text, "Infinity")) return IntMax;
  if (QorCompareWithoutCase(text, "-QorIntMax") || QorCompareWithoutCase(text, "-Infinity")) return -IntMax;
  return std::strtoll(text, nullptr, 10);
}

double QorReportAbsItemI::Char2Num(const char* text) {
  if (QorCompareWithoutCase(text, "true")) return 1;
  if (QorCompareWithoutCase(text, "false")) return 0;
  if (QorCompareWithoutCase(text, "QorIntMax")) return static_cast<double>(IntMax);
  if (QorCompareWithoutCase(text, "-QorIntMax")) return -static_cast<double>(IntMax);
  if (QorCompareWithoutCase(text, "QorInfinity")) return HUGE_VAL;
  if (QorCompareWithoutCase(text, "-QorInfinity")) return -HUGE_VAL;
  return std::strtod(text, nullptr);
}

char* QorReportAbsItemI::Int2Char(int64_t value) {
  if (value == IntMax) return copyText("Infinity");
  if (value == -IntMax) return copyText("-Infinity");
  return copyText(std::to_string(value).c_str());
}

char* QorReportAbsItemI::Num2Char(double value) {
  if (value > DBL_MAX) return copyText("Infinity");
  if (value < -DBL_MAX) return copyText("-Infinity");
  char* magnitude = precision(value);
  if (!(value < 0)) return magnitude;
  std::string signed_ = std::string("-") + magnitude;
  delete[] magnitude;
  return copyText(signed_.c_str());
}

char* QorReportAbsItemI::precision(double value) {
  char* text = new char[32];
  int status = 0;
  convertQorNum(text, 32, value, -1, &status);
  return text;
}

void QorReportAbsItemI::Bool2Char(bool value, char* buffer, int64_t) {
  std::memcpy(buffer, value ? "true" : "false", value ? 5 : 6);
}

void QorReportAbsItemI::displayHeadXML(std::ostream& out) const { out << '<' << _name << '>' << std::endl; }

void QorReportAbsItemI::displayBodyXML(std::ostream& out) const {
  _entries.forEach([&out](const QordDictionary<char*>::Cell& c) {
    out << '<' << c.key << "> " << c.value << " </" << c.key << '>' << std::endl;
  });
}

void QorReportAbsItemI::displayTailXML(std::ostream& out) const { out << "</" << _name << '>' << std::endl; }

void QorReportAbsItemI::displayXML(std::ostream& out) const {
  displayHeadXML(out);
  displayBodyXML(out);
  displayTailXML(out);
}

void QorReportAbsItemI::displayEntries(std::ostream& out) const {
  _entries.forEach([&out](const QordDictionary<char*>::Cell& c) {
    out << '\t' << c.key << " = " << c.value << std::endl;
  });
}

void QorReportAbsItemI::display(std::ostream& out) const {
  out << _name << std::endl;
  displayEntries(out);
}

QorReportItemI* QorReportItemI::makeClone() const {
  auto* clone = new (getEnv()) QorReportItemI(getEnv(), getName());
  getEntries().forEach([clone](const QordDictionary<char*>::Cell& c) {
    clone->setValue(c.key, static_cast<const char*>(c.value));
  });
  return clone;
}

QorReportResultI::QorReportResultI(QorEnvI* env)
    : QorReportItemI(env, "result"), _kpi(new (env) QorReportItemI(env, "kpi")) {}

void QorReportResultI::displayXML(std::ostream& out) const {
  displayHeadXML(out);
  displayBodyXML(out);
  _kpi->getEntries().forEach([&out](const QordDictionary<char*>::Cell& c) {
    out << "<kpi name = \"" << c.key << "\"> " << c.value << " </kpi>" << std::endl;
  });
  displayTailXML(out);
}

void QorReportResultI::display(std::ostream& out) const {
  QorReportAbsItemI::display(out);
  _kpi->getEntries().forEach([&out](const QordDictionary<char*>::Cell& c) {
    out << "kpi: " << c.key << " = " << c.value << std::endl;
  });
}

QorReportTreeI::~QorReportTreeI() {
  _subSections.forEach([](QordDictionary<QorReportAbsItemI*>::Cell& c) { delete[] const_cast<char*>(c.key); });
  _subSections.clear();
  _lists.forEach([](QordDictionary<List*>::Cell& c) {
    delete[] const_cast<char*>(c.key);
    delete c.value;
  });
  _lists.clear();
}

void QorReportTreeI::addSubSection(QorReportAbsItemI* item) {
  char* key = copyText(item->getName());
  try {
    _subSections.add(key, item);
  } catch (...) {
    delete[] key;
    throw;
  }
}

QorReportAbsItemI* QorReportTreeI::getSubSection(const char* name) const {
  auto* cell = _subSections.find(name);
  return cell ? cell->value : nullptr;
}

void QorReportTreeI::createList(const char* name) {
  char* key = copyText(name);
  List* list = new List;
  try {
    _lists.add(key, list);
  } catch (...) {
    delete[] key;
    delete list;
    throw;
  }
}

void QorReportTreeI::addToList(const char* name, QorReportAbsItemI* item) {
  auto* cell = _lists.find(name);
  if (!cell) throw QorWrongUsage("QorReportTreeI::addToList: no such list");
  cell->value->push_back(item);
}

const QorReportTreeI::List* QorReportTreeI::getList(const char* name) const {
  auto* cell = _lists.find(name);
  return cell ? cell->value : nullptr;
}

int64_t QorReportTreeI::getNumberOfElementsInList(const char* name) const {
  const List* list = getList(name);
  return list ? static_cast<int64_t>(list->size()) : 0;
}

QorReportAbsItemI* QorReportTreeI::getElementFromList(const char* name, int64_t index) const {
  const List* list = getList(name);
  if (!list || index < 0 || index >= static_cast<int64_t>(list->size())) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

void QorReportTreeI::displayXML(std::ostream& out) const {
  displayHeadXML(out);
  displayBodyXML(out);
  _subSections.forEach([&out](const QordDictionary<QorReportAbsItemI*>::Cell& c) { c.value->displayXML(out); });
  _lists.forEach([&out](const QordDictionary<List*>::Cell& c) {
    out << '<' << c.key << '>' << std::endl;
    for (QorReportAbsItemI* item : *c.value) item->displayXML(out);
    out << "</" << c.key << '>' << std::endl;
  });
  displayTailXML(out);
}

void QorReportTreeI::display(std::ostream& out) const {
  QorReportAbsItemI::display(out);
  _subSections.forEach([&out](const QordDictionary<QorReportAbsItemI*>::Cell& c) { c.value->display(out); });
  _lists.forEach([&out](const QordDictionary<List*>::Cell& c) {
    out << c.key << std::endl;
    for (QorReportAbsItemI* item : *c.value) item->display(out);
  });
}
