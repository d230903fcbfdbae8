#include "modelling/report/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "modelling/env/env.h"

const char* const QorSettingsI::MSG_INPUT_FILE_NOT_FOUND = "input file not found";

bool skipLineChar(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';' || c == '='; }

QorSettingsI::QorSettingsI(QorEnvI* env) : QorReportAbsItemI(env, "Settings") { std::strcpy(_comment, ";"); }

void QorSettingsI::setCommented(const char* marker) {
  if (!marker) marker = "";
  if (std::strlen(marker) > MaxRecord) throw QorWrongUsage("QorSettingsI::setCommented: marker too long");
  std::strcpy(_comment, marker);
}

bool QorSettingsI::parseLine(const char* line, char* key, char* value) {
  const char* p = line;
  auto word = [&p](char* out) {
    while (*p && skipLineChar(*p)) ++p;
    size_t n = 0;
    while (p[n] && !skipLineChar(p[n])) ++n;
    std::memcpy(out, p, n);
    out[n] = '\0';
    p += n;
    return n > 0;
  };
  bool hasKey = word(key);
  bool hasValue = word(value);
  return hasKey && hasValue;
}

namespace {

// One record up to the separator; a record longer than the limit keeps its
// first characters and the rest of it is skipped. False at the end of input.
bool readRecord(std::istream& in, char separator, std::string& record) {
  record.clear();
  int c;
  bool any = false;
  while ((c = in.get()) != EOF) {
    any = true;
    if (c == separator) break;
    if (static_cast<int64_t>(record.size()) < QorSettingsI::MaxRecord) record += static_cast<char>(c);
  }
  if (separator == '\n' && !record.empty() && record.back() == '\r') record.pop_back();
  return any;
}

bool startsWith(const std::string& record, const char* marker) {
  return QorCompareWithoutCaseNChar(record.c_str(), marker, static_cast<int64_t>(std::strlen(marker)));
}

}  // namespace

void QorSettingsI::readFromFileWithSections(const char* file, const char* begin, const char* end, char separator) {
  std::ifstream in;
  if (file) in.open(file, std::ios::in | std::ios::binary);
  if (!in.is_open() || in.peek() == std::char_traits<char>::eof()) throw Exception(MSG_INPUT_FILE_NOT_FOUND);
  std::string record;
  if (begin) {
    bool found = false;
    while (readRecord(in, separator, record)) {
      if (startsWith(record, begin)) {
        found = true;
        break;
      }
    }
    if (!found) return;
  }
  std::vector<char> key, value;
  while (readRecord(in, separator, record)) {
    if (end && startsWith(record, end)) break;
    if (startsWith(record, _comment)) continue;
    key.resize(record.size() + 1);
    value.resize(record.size() + 1);
    if (parseLine(record.c_str(), key.data(), value.data()))
      setValue(key.data(), static_cast<const char*>(value.data()));
  }
}

void QorSettingsI::writeToStreamWithSections(std::ostream& out, const char* begin, const char* end,
                                             char separator) const {
  if (begin) out << begin << separator;
  for (Iterator it(*this); it.ok(); ++it) out << it.getKey() << " = " << it.getValue() << separator;
  if (end) out << end << separator;
  out.flush();
}

void QorSettingsI::writeToFileWithSections(const char* file, const char* begin, const char* end,
                                           char separator) const {
  if (!file) return;
  std::ofstream out(file, std::ios::out | std::ios::app | std::ios::binary);
  if (!out.is_open()) return;
  writeToStreamWithSections(out, begin, end, separator);
}

QorReportI::QorReportI(QorEnvI* env) : QorReportTreeI(env, "report") {
  makeStructure();
  readInfoFromFile();
  setResultStatus(QorResultUnknown);
  setNbOfSolutionFound(0);
}

void QorReportI::makeStructure() {
  QorEnvI* env = getEnv();
  auto* results = new (env) QorReportTreeI(env, "resultsStatistics");
  results->createList("resultList");
  addSubSection(results);
  auto* strategies = new (env) QorReportTreeI(env, "strategiesStatistics");
  strategies->createList("strategyList");
  addSubSection(strategies);
  addSubSection(new (env) QorReportTreeI(env, "problemCharacteristics"));
  auto* version = new (env) QorReportItemI(env, "version");
  auto* environment = new (env) QorReportItemI(env, "environment");
  auto* problemData = new (env) QorReportItemI(env, "problemData");
  auto* info = new (env) QorReportTreeI(env, "runInfo");
  info->addSubSection(problemData);
  info->addSubSection(version);
  info->addSubSection(environment);
  addSubSection(info);
}

void QorReportI::readInfoFromFile() {
  QorEnvI* env = getEnv();
  // The temporary settings end with this scope, also when reading fails.
  struct Ender {
    QorSettingsI* s;
    ~Ender() { delete s; }
  } system{new (env) QorSettingsI(env)};
  if (const char* file = std::getenv("QOR_VERTICAL_SYSTEM_FILE"))
    system.s->readFromFileWithSections(file, nullptr, nullptr, '\n');
  QorSettingsI& s = *system.s;
  QorReportTreeI* info = runInfo();
  for (const char* key : {"projectName", "responsible"}) info->setValue(key, s.getValue(key, "unknown"));
  QorReportAbsItemI* version = item("version");
  for (const char* key : {"verticalBuildId", "korvel", "solver", "scheduler", "dispatcher", "vorax"})
    version->setValue(key, s.getValue(key, "unknown"));
  QorReportAbsItemI* environment = item("environment");
  environment->setValue("hostName", s.getValue("hostName", "unknown"));
  environment->setValue("cpu", s.getValue("cpu", "unknown"));
  environment->setValue("mhz", s.getValue("mhz", -1.0));
  environment->setValue("memory", s.getValue("memory", int64_t(-1)));
  QorReportAbsItemI* problemData = item("problemData");
  for (const char* key : {"clientName", "problemShortName", "problemName", "iniFileName"})
    problemData->setValue(key, s.getValue(key, "unknown"));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local)) {
    char date[64], time[32];
    std::snprintf(date, sizeof date, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%.2d:%.2d", local.tm_hour, local.tm_min);
    info->setValue("date", static_cast<const char*>(date));
    info->setValue("time", static_cast<const char*>(time));
  } else {
    info->setValue("date", "unknown");
    info->setValue("time", "unknown");
  }
}

QorReportTreeI* QorReportI::runInfo() const { return static_cast<QorReportTreeI*>(getSubSection("runInfo")); }

QorReportTreeI* QorReportI::results() const {
  return static_cast<QorReportTreeI*>(getSubSection("resultsStatistics"));
}

QorReportAbsItemI* QorReportI::item(const char* name) const { return runInfo()->getSubSection(name); }

const char* QorReportI::text(const char* name, const char* key) const {
  const QorReportAbsItemI* from = name ? item(name) : runInfo();
  return from->getValue(key, "unknown");
}

void QorReportI::setSettings(QorSettingsI* settings) { runInfo()->addSubSection(settings); }

void QorReportI::addResultItem(QorReportResultI* result) { results()->addToList("resultList", result); }

void QorReportI::addStrategyItem(QorReportStrategyI* strategy) {
  static_cast<QorReportTreeI*>(getSubSection("strategiesStatistics"))->addToList("strategyList", strategy);
}

QorReportTreeI* QorReportI::getProblemCharacteristics() const {
  return static_cast<QorReportTreeI*>(getSubSection("problemCharacteristics"));
}

void QorReportI::addGroupToProblemCharacteristics(QorReportAbsItemI* group) {
  getProblemCharacteristics()->addSubSection(group);
}

bool QorReportI::hasGroupOfProblemCharacteristics(const char* name) const {
  return hasProblemCharacteristics() && getProblemCharacteristics()->hasSubSection(name);
}

QorReportAbsItemI* QorReportI::getGroupOfProblemCharacteristics(const char* name) const {
  return hasProblemCharacteristics() ? getProblemCharacteristics()->getSubSection(name) : nullptr;
}

namespace {
const char* const StatusNames[] = {"QorResultSuccess", "QorResultFail",
                                   "QorResultError",   "QorResultNotRun",
                                   "QorResultInconsistentData", "QorResultUnknown"};
}  // namespace

void QorReportI::setResultStatus(int64_t status) {
  if (status < 0 || status > 5) return;
  results()->setValue("status", StatusNames[status]);
}

QorResultStatus QorReportI::getResultStatus() const {
  const char* name = results()->getValue("status", "QorResultUnknown");
  for (int i = 0; i < 6; ++i)
    if (std::strcmp(name, StatusNames[i]) == 0) return static_cast<QorResultStatus>(i);
  return QorResultUnknown;
}
