// Settings objects read from and written to plain files of key = value
// records, and the run report: a report tree of fixed shape describing one
// optimisation run.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "modelling/report/report_item.h"

class QorSettingsI : public QorReportAbsItemI {
public:
  static const char* const MSG_INPUT_FILE_NOT_FOUND;
  // Longest record read; the rest of a longer record is skipped.
  static constexpr int64_t MaxRecord = 255;

  explicit QorSettingsI(QorEnvI* env);

  // The marker must not exceed 255 characters (QorWrongUsage otherwise).
  void setCommented(const char* marker);
  const char* getCommented() const { return _comment; }
  // Key and value buffers hold at least the line's length plus one.
  static bool parseLine(const char* line, char* key, char* value);

  // Raises "input file not found" when nothing can be read from the file.
  void readFromFileWithSections(const char* file, const char* begin, const char* end, char separator);
  void writeToStreamWithSections(std::ostream& out, const char* begin, const char* end, char separator) const;
  // Appends; a file that cannot be opened gets nothing.
  void writeToFileWithSections(const char* file, const char* begin, const char* end, char separator) const;
  virtual void read(const char* file) { readFromFileWithSections(file, nullptr, nullptr, '\n'); }
  virtual void write(const char* file) { writeToFileWithSections(file, nullptr, nullptr, '\n'); }

  // Walks the entries in table order.
  class Iterator {
  public:
    explicit Iterator(const QorSettingsI& settings)
        : _entries(settings.getEntries()), _cell(_entries.first()) {}
    bool ok() const { return _cell != nullptr; }
    void operator++() { _cell = _entries.next(_cell); }
    const char* getKey() const { return _cell->key; }
    const char* getValue() const { return _cell->value; }

  private:
    const QordDictionary<char*>& _entries;
    const QordDictionary<char*>::Cell* _cell;
  };

private:
  char _comment[256];
};

// True for tab, blank, ',', ';' and '='.
bool skipLineChar(char c);

enum QorResultStatus {
  QorResultSuccess = 0,
  QorResultFail = 1,
  QorResultError = 2,
  QorResultNotRun = 3,
  QorResultInconsistentData = 4,
  QorResultUnknown = 5,
};

class QorReportI : public QorReportTreeI {
public:
  // Reads the run information from the file that QOR_VERTICAL_SYSTEM_FILE names, when set.
  explicit QorReportI(QorEnvI* env);

  void setSettings(QorSettingsI* settings);
  void addResultItem(QorReportResultI* result);
  void addStrategyItem(QorReportStrategyI* strategy);
  QorReportTreeI* getProblemCharacteristics() const;
  bool hasProblemCharacteristics() const { return hasSubSection("problemCharacteristics"); }
  void addGroupToProblemCharacteristics(QorReportAbsItemI* item);
  bool hasGroupOfProblemCharacteristics(const char* name) const;
  QorReportAbsItemI* getGroupOfProblemCharacteristics(const char* name) const;

  void setResultStatus(int64_t status);
  QorResultStatus getResultStatus() const;

  double getResultScore() const { return results()->getValue("resultScore", -1.0); }
  void setResultScore(double value) { results()->setValue("resultScore", value); }
  int64_t getNbOfSolutionFound() const { return results()->getValue("nbOfSolutions", int64_t(-1)); }
  void setNbOfSolutionFound(int64_t value) { results()->setValue("nbOfSolutions", value); }
  double getFinishTime() const { return results()->getValue("finishTime", -1.0); }
  void setFinishTime(double value) { results()->setValue("finishTime", value); }
  int64_t getKorvelMemory() const { return results()->getValue("korvelMemory", int64_t(-1)); }
  void setKorvelMemory(int64_t value) { results()->setValue("korvelMemory", value); }
  int64_t getSolverMemory() const { return results()->getValue("solverMemory", int64_t(-1)); }
  void setSolverMemory(int64_t value) { results()->setValue("solverMemory", value); }
  int64_t getVoraxMemory() const { return results()->getValue("voraxMemory", int64_t(-1)); }
  void setVoraxMemory(int64_t value) { results()->setValue("voraxMemory", value); }

  const char* getVerticalVersion() const { return text("version", "vertical"); }
  void setVerticalVersion(const char* v) { item("version")->setValue("vertical", v); }
  const char* getClientName() const { return text("problemData", "clientName"); }
  void setClientName(const char* v) { item("problemData")->setValue("clientName", v); }
  const char* getProblemShortName() const { return text("problemData", "problemShortName"); }
  void setProblemShortName(const char* v) { item("problemData")->setValue("problemShortName", v); }
  const char* getProblemName() const { return text("problemData", "problemName"); }
  void setProblemName(const char* v) { item("problemData")->setValue("problemName", v); }
  const char* getIniFileName() const { return text("problemData", "iniFileName"); }
  void setIniFileName(const char* v) { item("problemData")->setValue("iniFileName", v); }
  const char* getProjectName() const { return text(nullptr, "projectName"); }
  const char* getResponsible() const { return text(nullptr, "responsible"); }
  const char* getVerticalBuildId() const { return text("version", "verticalBuildId"); }
  const char* getKorvelVersionId() const { return text("version", "korvel"); }
  const char* getSolverVersionId() const { return text("version", "solver"); }
  const char* getSchedulerVersionId() const { return text("version", "scheduler"); }
  const char* getDispatcherVersionId() const { return text("version", "dispatcher"); }
  const char* getVoraxVersionId() const { return text("version", "vorax"); }
  const char* getHostName() const { return text("environment", "hostName"); }
  const char* getHostCpu() const { return text("environment", "cpu"); }
  const char* getHostMhz() const { return text("environment", "mhz"); }
  const char* getHostMemory() const { return text("environment", "memory"); }
  // Named the other way round in the interface: the time getter gives the date.
  const char* getTime() const { return text(nullptr, "date"); }
  const char* getDate() const { return text(nullptr, "time"); }

private:
  void makeStructure();
  void readInfoFromFile();
  QorReportTreeI* runInfo() const;
  QorReportTreeI* results() const;
  QorReportAbsItemI* item(const char* name) const;
  // The text of key in runInfo (name null) or in its sub-section name.
  const char* text(const char* name, const char* key) const;
};
