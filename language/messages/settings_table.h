// The 45 named language settings of a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modelling/env/rtti.h"

class QorKalErrorHandlerI;

class QorKalSettingTable : public QorEnvObjectI {
public:
  enum Type { BOOL = 0, INT = 1, NUM = 2, STRING = 3, ENUM = 4 };

  union Value {
    int64_t i;
    double d;
    const char* s;
  };

  struct PossibleValue {
    int64_t value;
    const char* name;  // null ends a list
  };

  struct Entry {
    int64_t index;
    const char* name;
    int32_t type;
    Value defaultValue;
    Value currentValue;
    const PossibleValue* possibleValues;
  };

  static const int64_t LOCATIONS, DVAR_NAMES, WARNINGS, FORCE_USAGE, DISPLAY_WIDTH,
      DISPLAY_PRECISION, DISPLAY_INDEX, DISPLAY_COMPONENT_NAME, DISPLAY_ONE_PER_LINE,
      BIG_MAP_THRESHOLD, MAIN_END_ENABLED, MEMORY_EMPHASIS, NAMES, ASSERT_SKIP, RESOLVER_PATH,
      RELAXATION_LEVEL, NEVER_USED_SKIP, USE_SORTED_SETS, TMPDIR, KEEP_TMP_FILES, RUN_MAX_ERRORS,
      RUN_MAX_WARNINGS, RUN_PROCESS_FEASIBLE, RUN_DISPLAY_SOLUTION, RUN_DISPLAY_RELAXATIONS,
      RUN_DISPLAY_CONFLICTS, RUN_DISPLAY_PROFILE, RUN_ENGINE_LOG, RUN_CALL_POPULATE,
      RUN_ENGINE_EXPORT, UNDEFINED_DATA_ERROR, MULTI_ENV, DEBUGINFO, DATACHECKS, GC, DELAY_EXTRACT,
      SLICING_CACHE, EXPORT_EXTERNAL_DATA, EXPORT_INTERNAL_DATA, CLOUD_MODE, GORV_PROCESS_FEASIBLE,
      FORCE_USAGE_POST_PROCESSING, SUPPORTS_JS, AMBREL_DEBUG, DUMP_CONSISTENT;

  static const Entry DEFAULT_Entries[45];
  static const PossibleValue DEFAULT_relaxationLevelEnumValues[3];
  static const char* const DEFAULT_RESOLVER_PATH;
  static const char* const DEFAULT_RESOLVER_PATH_WEM;
  static const char* DEFAULT_TMP_DIR;

  QorKalSettingTable(QorEnvI* env, QorKalErrorHandlerI* handler);
  ~QorKalSettingTable() override = default;

  void init();
  int64_t getIndexOrNull(const char* name) const;
  int64_t getIndex(const char* name) const;
  bool isDefaultValue(int64_t index) const;
  void apply(const QorKalSettingTable& other);
  void propagateToErrorHandler(int64_t index, int64_t value);
  void checkDeprecated(int64_t index);

  void setPossibleValue(int64_t index, const char* name);
  void setPossibleValue(int64_t index, int64_t value);
  const char* getPossibleValue(int64_t index) const;
  void setStringValue(int64_t index, const char* text);
  void setIntValue(int64_t index, int64_t value);
  void setBoolValue(int64_t index, int64_t value);
  void setNumValue(int64_t index, double value);
  int64_t getIntValue(int64_t index) const { return _rows.at(index).currentValue.i; }
  double getNumValue(int64_t index) const { return _rows.at(index).currentValue.d; }
  const char* getStringValue(int64_t index) const;

  int64_t getRowCount() const { return static_cast<int64_t>(_rows.size()); }
  const Entry& getEntry(int64_t index) const { return _rows.at(index); }
  QorKalErrorHandlerI* getErrorHandler() const { return _handler; }

private:
  std::string fillPossibleValues(const Entry& row) const;

  QorKalErrorHandlerI* _handler;
  std::vector<Entry> _rows;
  std::vector<int64_t> _replacements;
};
