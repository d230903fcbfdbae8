#include "language/messages/settings_table.h"

#include <strings.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "language/util/mutexes.h"
#include "language/util/scoped_imbue.h"
#include "language/util/utils_mt.h"
#include "modelling/env/env.h"

const int64_t QorKalSettingTable::LOCATIONS = 0;
const int64_t QorKalSettingTable::DVAR_NAMES = 1;
const int64_t QorKalSettingTable::WARNINGS = 2;
const int64_t QorKalSettingTable::FORCE_USAGE = 3;
const int64_t QorKalSettingTable::DISPLAY_WIDTH = 4;
const int64_t QorKalSettingTable::DISPLAY_PRECISION = 5;
const int64_t QorKalSettingTable::DISPLAY_INDEX = 6;
const int64_t QorKalSettingTable::DISPLAY_COMPONENT_NAME = 7;
const int64_t QorKalSettingTable::DISPLAY_ONE_PER_LINE = 8;
const int64_t QorKalSettingTable::BIG_MAP_THRESHOLD = 9;
const int64_t QorKalSettingTable::MAIN_END_ENABLED = 10;
const int64_t QorKalSettingTable::MEMORY_EMPHASIS = 11;
const int64_t QorKalSettingTable::NAMES = 12;
const int64_t QorKalSettingTable::ASSERT_SKIP = 13;
const int64_t QorKalSettingTable::RESOLVER_PATH = 14;
const int64_t QorKalSettingTable::RELAXATION_LEVEL = 15;
const int64_t QorKalSettingTable::NEVER_USED_SKIP = 16;
const int64_t QorKalSettingTable::USE_SORTED_SETS = 17;
const int64_t QorKalSettingTable::TMPDIR = 18;
const int64_t QorKalSettingTable::KEEP_TMP_FILES = 19;
const int64_t QorKalSettingTable::RUN_MAX_ERRORS = 20;
const int64_t QorKalSettingTable::RUN_MAX_WARNINGS = 21;
const int64_t QorKalSettingTable::RUN_PROCESS_FEASIBLE = 22;
const int64_t QorKalSettingTable::RUN_DISPLAY_SOLUTION = 23;
const int64_t QorKalSettingTable::RUN_DISPLAY_RELAXATIONS = 24;
const int64_t QorKalSettingTable::RUN_DISPLAY_CONFLICTS = 25;
const int64_t QorKalSettingTable::RUN_DISPLAY_PROFILE = 26;
const int64_t QorKalSettingTable::RUN_ENGINE_LOG = 27;
const int64_t QorKalSettingTable::RUN_CALL_POPULATE = 28;
const int64_t QorKalSettingTable::RUN_ENGINE_EXPORT = 29;
const int64_t QorKalSettingTable::UNDEFINED_DATA_ERROR = 30;
const int64_t QorKalSettingTable::MULTI_ENV = 31;
const int64_t QorKalSettingTable::DEBUGINFO = 32;
const int64_t QorKalSettingTable::DATACHECKS = 33;
const int64_t QorKalSettingTable::GC = 34;
const int64_t QorKalSettingTable::DELAY_EXTRACT = 35;
const int64_t QorKalSettingTable::SLICING_CACHE = 36;
const int64_t QorKalSettingTable::EXPORT_EXTERNAL_DATA = 37;
const int64_t QorKalSettingTable::EXPORT_INTERNAL_DATA = 38;
const int64_t QorKalSettingTable::CLOUD_MODE = 39;
const int64_t QorKalSettingTable::GORV_PROCESS_FEASIBLE = 40;
const int64_t QorKalSettingTable::FORCE_USAGE_POST_PROCESSING = 41;
const int64_t QorKalSettingTable::SUPPORTS_JS = 42;
const int64_t QorKalSettingTable::AMBREL_DEBUG = 43;
const int64_t QorKalSettingTable::DUMP_CONSISTENT = 44;

const QorKalSettingTable::Entry QorKalSettingTable::DEFAULT_Entries[45] = {
    {0, "locations", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {1, "dvarNames", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {2, "warnings", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {3, "forceUsage", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {4, "displayWidth", INT, {.i = 75}, {.i = 75}, nullptr},
    {5, "displayPrecision", INT, {.i = 4}, {.i = 4}, nullptr},
    {6, "displayIndex", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {7, "displayComponentName", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {8, "displayOnePerLine", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {9, "bigMapThreshold", INT, {.i = 100}, {.i = 100}, nullptr},
    {10, "mainEndEnabled", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {11, "_memoryEmphasis", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {12, "names", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {13, "skipAssert", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {14, "resolverPath", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {15, "relaxationLevel", ENUM, {.i = 0}, {.i = 0}, nullptr},
    {16, "skipWarnNeverUsedElements", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {17, "_useSortedSets", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {18, "tmpDir", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {19, "keepTmpFiles", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {20, "run_maxErrors", INT, {.i = 50}, {.i = 50}, nullptr},
    {21, "run_maxWarnings", INT, {.i = 100}, {.i = 100}, nullptr},
    {22, "run_processFeasible", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {23, "run_displaySolution", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {24, "run_displayRelaxations", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {25, "run_displayConflicts", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {26, "run_displayProfile", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {27, "run_engineLog", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {28, "run_callPopulate", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {29, "run_engineExportExtension", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {30, "_undefinedDataError", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {31, "mainNewEngineEnv", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {32, "debuginfo", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {33, "datachecks", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {34, "GC", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {35, "delayExtraction", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {36, "slicingCache", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {37, "run_exportExternalData", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {38, "run_exportInternalData", STRING, {.s = nullptr}, {.s = nullptr}, nullptr},
    {39, "cloudMode", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {40, "gorv_processFeasible", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {41, "forceUsagePostProcessing", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {42, "supportJavaScript", BOOL, {.i = 1}, {.i = 1}, nullptr},
    {43, "ambrelDebug", BOOL, {.i = 0}, {.i = 0}, nullptr},
    {44, "dumpConsistent", BOOL, {.i = 0}, {.i = 0}, nullptr},
};

const QorKalSettingTable::PossibleValue QorKalSettingTable::DEFAULT_relaxationLevelEnumValues[3] = {
    {0, "default"}, {1, "labeledConstraints"}, {-1, nullptr}};
const char* const QorKalSettingTable::DEFAULT_RESOLVER_PATH = "$KALROOT/lib";
const char* const QorKalSettingTable::DEFAULT_RESOLVER_PATH_WEM = "$KALROOT/lib;$WEMROOT/lib";

namespace {

const char* readTmpDir() {
  const char* tmp = std::getenv("TMP");
  // Kept as a copy: the environment may change later in the run.
  static const std::string value = tmp ? tmp : ".";
  return value.c_str();
}

std::string classicNumber(int64_t value) {
  std::ostringstream os;
  QorKalScopedImbue imbue(os, "C");
  os << value;
  return os.str();
}

}  // namespace

const char* QorKalSettingTable::DEFAULT_TMP_DIR = readTmpDir();

QorKalSettingTable::QorKalSettingTable(QorEnvI* env, QorKalErrorHandlerI* handler)
    : QorEnvObjectI(env), _handler(handler) {}

void QorKalSettingTable::init() {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  _rows.assign(DEFAULT_Entries, DEFAULT_Entries + 45);
  bool wem = _handler && QorKalUtilsMT::QorKalIsWEMEnabled(*_handler);
  _rows[RESOLVER_PATH].defaultValue.s = wem ? DEFAULT_RESOLVER_PATH_WEM : DEFAULT_RESOLVER_PATH;
  _rows[RELAXATION_LEVEL].possibleValues = DEFAULT_relaxationLevelEnumValues;
  _rows[TMPDIR].defaultValue.s = DEFAULT_TMP_DIR;
  _replacements.assign(45, -1);
  _replacements[DVAR_NAMES] = NAMES;
  for (Entry& row : _rows) {
    if (row.type == STRING && row.defaultValue.s) {
      const char* symbol = _env->intern(row.defaultValue.s);
      checkDeprecated(row.index);
      row.currentValue.s = symbol;
    }
  }
}

int64_t QorKalSettingTable::getIndexOrNull(const char* name) const {
  if (!name) return -1;
  for (const Entry& row : _rows)
    if (strcasecmp(row.name, name) == 0) return row.index;
  return -1;
}

int64_t QorKalSettingTable::getIndex(const char* name) const {
  int64_t index = getIndexOrNull(name);
  if (index < 0) throw QorKalInternal("no setting", name ? name : "", "settings_table.cpp", __LINE__);
  return index;
}

bool QorKalSettingTable::isDefaultValue(int64_t index) const {
  const Entry& row = _rows.at(index);
  switch (row.type) {
    case NUM: return row.currentValue.d == row.defaultValue.d;
    case STRING: {
      const char* a = row.currentValue.s;
      const char* b = row.defaultValue.s;
      return a == b || (a && b && strcasecmp(a, b) == 0);
    }
    case BOOL:
    case INT:
    case ENUM: return row.currentValue.i == row.defaultValue.i;
    default: throw QorKalInternal("unsupported setting type", "settings_table.cpp", __LINE__);
  }
}

void QorKalSettingTable::apply(const QorKalSettingTable& other) {
  for (int64_t i = 0; i < other.getRowCount() && i < getRowCount(); ++i)
    if (!other.isDefaultValue(i)) _rows[i].currentValue = other._rows[i].currentValue;
}

void QorKalSettingTable::propagateToErrorHandler(int64_t index, int64_t value) {
  if (!_handler) return;
  if (index == RUN_MAX_ERRORS) {
    _handler->setErrorLimit(value);
  } else if (index == RUN_MAX_WARNINGS) {
    _handler->setWarningLimit(value);
  } else if (index == WARNINGS || index == DEBUGINFO) {
    long limit = _handler->getWarningLimit();
    if ((value != 0 && limit < 0) || (value == 0 && limit > 0)) _handler->setWarningLimit(-limit);
  }
}

void QorKalSettingTable::checkDeprecated(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(_replacements.size())) return;
  int64_t replacement = _replacements[index];
  if (replacement == -1) return;
  _replacements[index] = -1;  // once per table, even if reporting raises
  QorKalMessageImpl message(QorKalMessages::MODEL_SETTING_DEPRECATED, _rows[index].name,
                            _rows[replacement].name);
  if (_handler) _handler->warning(message, QorKalLocationI::UNKNOWN);
}

std::string QorKalSettingTable::fillPossibleValues(const Entry& row) const {
  std::string list;
  for (const PossibleValue* v = row.possibleValues; v && v->name; ++v) {
    if (!list.empty()) list += ", ";
    list += v->name;
    list += ':';
    list += classicNumber(v->value);
  }
  return list;
}

void QorKalSettingTable::setPossibleValue(int64_t index, const char* name) {
  if (!name) throw QorKalAssertFailed("settings_table.cpp", __LINE__);
  Entry& row = _rows.at(index);
  for (const PossibleValue* v = row.possibleValues; v && v->name; ++v) {
    if (strcasecmp(v->name, name) == 0) {
      checkDeprecated(index);
      row.currentValue.i = v->value;
      return;
    }
  }
  throw QorKalExceptionImpl(QorKalMessages::MODEL_IMPOSSIBLE_VALUE, row.name, name,
                            fillPossibleValues(row));
}

void QorKalSettingTable::setPossibleValue(int64_t index, int64_t value) {
  Entry& row = _rows.at(index);
  for (const PossibleValue* v = row.possibleValues; v && v->name; ++v) {
    if (v->value == value) {
      checkDeprecated(index);
      row.currentValue.i = v->value;
      return;
    }
  }
  throw QorKalExceptionImpl(QorKalMessages::MODEL_IMPOSSIBLE_VALUE, row.name, classicNumber(value),
                            fillPossibleValues(row));
}

const char* QorKalSettingTable::getPossibleValue(int64_t index) const {
  const Entry& row = _rows.at(index);
  int64_t position = row.currentValue.i;
  for (int64_t i = 0; row.possibleValues && row.possibleValues[i].name; ++i)
    if (i == position) return row.possibleValues[i].name;
  return nullptr;
}

void QorKalSettingTable::setStringValue(int64_t index, const char* text) {
  Entry& row = _rows.at(index);
  if (row.type == ENUM) {
    setPossibleValue(index, text);
    return;
  }
  const char* symbol = text ? _env->intern(text) : nullptr;
  checkDeprecated(index);
  row.currentValue.s = symbol;
}

void QorKalSettingTable::setIntValue(int64_t index, int64_t value) {
  Entry& row = _rows.at(index);
  if (row.type == ENUM) {
    setPossibleValue(index, value);
    return;
  }
  propagateToErrorHandler(index, value);
  checkDeprecated(index);
  row.currentValue.i = value;
}

void QorKalSettingTable::setBoolValue(int64_t index, int64_t value) {
  Entry& row = _rows.at(index);
  propagateToErrorHandler(index, value);
  checkDeprecated(index);
  row.currentValue.i = value;
}

void QorKalSettingTable::setNumValue(int64_t index, double value) {
  Entry& row = _rows.at(index);
  checkDeprecated(index);
  row.currentValue.d = value;
}

const char* QorKalSettingTable::getStringValue(int64_t index) const {
  const Entry& row = _rows.at(index);
  if (row.type == ENUM) return getPossibleValue(index);
  return row.currentValue.s;
}
