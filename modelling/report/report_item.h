// Report items: named groups of key/value texts with typed access and two
// printed forms (XML-like and indented text); report trees nest items as
// sub-sections and keep named lists of items.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "modelling/env/destroyable.h"
#include "modelling/report/dictionary.h"

class QorReportAbsItemI : public QorDestroyableI {
public:
  class Exception : public QorException {
  public:
    explicit Exception(const char* message) : QorException(message, 1) {}
  };

  QorReportAbsItemI(QorEnvI* env, const char* name);
  ~QorReportAbsItemI() override;

  const char* getName() const { return _name; }

  void setValue(const char* key, const char* text);
  void setValue(const char* key, bool value);
  void setValue(const char* key, int64_t value);
  void setValue(const char* key, int value) { setValue(key, static_cast<int64_t>(value)); }
  void setValue(const char* key, double value);
  // The stored text itself, or the default.
  const char* getValue(const char* key, const char* defaultValue) const;
  bool getValue(const char* key, bool defaultValue) const;
  int64_t getValue(const char* key, int64_t defaultValue) const;
  int64_t getValue(const char* key, int defaultValue) const { return getValue(key, static_cast<int64_t>(defaultValue)); }
  double getValue(const char* key, double defaultValue) const;
  bool hasValue(const char* key) const;
  // Removes the first entry whose key matches exactly, case included.
  bool removeValue(const char* key);

  static bool Char2Bool(const char* text);
  static int64_t Char2Int(const char* text);
  static double Char2Num(const char* text);
  // New texts, freed with delete[].
  static char* Int2Char(int64_t value);
  static char* Num2Char(double value);
  static char* precision(double value);
  static void Bool2Char(bool value, char* buffer, int64_t size);

  virtual void displayXML(std::ostream& out) const;
  virtual void display(std::ostream& out) const;
  virtual void displayHeadXML(std::ostream& out) const;
  virtual void displayBodyXML(std::ostream& out) const;
  virtual void displayTailXML(std::ostream& out) const;

  const QordDictionary<char*>& getEntries() const { return _entries; }

protected:
  // One line per entry: a tab, key, " = ", value.
  void displayEntries(std::ostream& out) const;

private:
  char* _name;
  QordDictionary<char*> _entries;
};

class QorReportItemI : public QorReportAbsItemI {
public:
  QorReportItemI(QorEnvI* env, const char* name) : QorReportAbsItemI(env, name) {}
  // A plain item in the same environment with a copy of every entry.
  QorReportItemI* makeClone() const;
};

// An item named "result" that owns a second item named "kpi".
class QorReportResultI : public QorReportItemI {
public:
  explicit QorReportResultI(QorEnvI* env);
  QorReportItemI* getKpiItem() const { return _kpi; }
  void displayXML(std::ostream& out) const override;
  void display(std::ostream& out) const override;

private:
  QorReportItemI* _kpi;
};

class QorReportStrategyI : public QorReportItemI {
public:
  explicit QorReportStrategyI(QorEnvI* env) : QorReportItemI(env, "strategy") {}
};

// Sub-sections and lists are not owned: their items end with the environment.
class QorReportTreeI : public QorReportAbsItemI {
public:
  using List = std::vector<QorReportAbsItemI*>;

  QorReportTreeI(QorEnvI* env, const char* name) : QorReportAbsItemI(env, name) {}
  ~QorReportTreeI() override;

  void addSubSection(QorReportAbsItemI* item);
  QorReportAbsItemI* getSubSection(const char* name) const;
  bool hasSubSection(const char* name) const { return getSubSection(name) != nullptr; }
  void createList(const char* name);
  // Appends to a list that must exist (QorWrongUsage otherwise).
  void addToList(const char* name, QorReportAbsItemI* item);
  const List* getList(const char* name) const;
  int64_t getNumberOfElementsInList(const char* name) const;
  // Null for a missing list or an index outside it.
  QorReportAbsItemI* getElementFromList(const char* name, int64_t index) const;

  void displayXML(std::ostream& out) const override;
  void display(std::ostream& out) const override;

private:
  QordDictionary<QorReportAbsItemI*> _subSections;
  QordDictionary<List*> _lists;
};
