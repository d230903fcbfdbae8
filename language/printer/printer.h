// The value printer: writes model objects and language values as text in the
// language's own syntax. A user makes one for its environment, may clear its
// two switches, calls one entry point with a stream and an object, and drops it.
//
// Print forms of the individual classes plug in two ways: sources of this
// layer register theirs from QorKalRegisterCorePrintForms (print_forms.cpp),
// and other code adds them once through QorKalPrinterRegistry, after which
// every printer made dispatches to them.
#pragma once

#include <iosfwd>
#include <unordered_map>
#include <vector>

#include "modelling/env/rtti.h"

class QorExtractableI;
class QorExtractableArray;
class QorExtractableList;
class QorConstraintI;
class QorForAllI;
class QorForAllRangeI;
class QorSymbolI;
class QorKalObject;
class QorMapIndexArray;
class QorKalPrinterI;
class QorNumLinExprTermI;

typedef void (*QorKalPrintFunction)(QorKalPrinterI* printer, const QorRttiEnvObjectI* object);

// Process-wide list of the print forms every new printer registers.
class QorKalPrinterRegistry {
 public:
  typedef long (*TypeIndexGetter)();
  // getTypeIndex is the class's static GetTypeIndex (it numbers the class on first use).
  static void Add(TypeIndexGetter getTypeIndex, QorKalPrintFunction function);
  template <class X>
  static void Add(QorKalPrintFunction function) {
    Add(&X::GetTypeIndex, function);
  }
};

class QorKalPrinterI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalPrinterI, QorRttiEnvObjectI)
 public:
  static constexpr long PRINT_MAX_TERMS = 500;
  // Operator numbers of the precedence table that have a name in code.
  enum { OP_POWER = 0, OP_TIMES = 2, OP_DIV = 3, OP_INT_DIV = 4, OP_MODULO = 5, OP_SUM = 7, OP_NEGATE = 13,
         OP_PLUS = 14, OP_MINUS = 15, OP_EQ = 21, OP_NE = 22, OP_LE = 23, OP_GE = 24, OP_LT = 25, OP_GT = 26,
         OP_AND = 28, OP_OR = 30, OP_IMPLIES = 32, OP_LOWEST = 35 };
  static constexpr int OPERATOR_COUNT = 36;

  explicit QorKalPrinterI(QorEnvI* env);
  ~QorKalPrinterI() override;
  QorKalPrinterI(const QorKalPrinterI&) = delete;
  QorKalPrinterI& operator=(const QorKalPrinterI&) = delete;

  void registerPrinter(long typeIndex, QorKalPrintFunction function);
  void registerPrinters();
  long getTableSize() const { return (long)_printers.size(); }

  // Entry points: each holds the stream for the call only.
  void print(std::ostream& out, const QorExtractableI* object);
  void printOther(std::ostream& out, const QorRttiEnvObjectI* object);
  void printOther(std::ostream& out, const QorKalObject& value);
  void printName(std::ostream& out, const QorExtractableI* object);
  // The ground constraint one member of a forall stands for, or null.
  QorConstraintI* getExpandedForAllRange(const QorForAllRangeI* range);

  // Writing functions of the print forms (the stream must be set).
  void print(const QorRttiEnvObjectI* object);
  void print(const QorExtractableArray& array);
  int pushOperator(int op);
  void popOperator(int saved);
  void printNumber(double x);
  void printString(const char* text);
  void printSymbol(const QorSymbolI* symbol);
  void printName(const char* name, const QorRttiEnvObjectI* object);
  void printName(const QorExtractableI* object);
  void printConstraintLabel(const QorConstraintI* constraint);
  void printFunctionCall(const char* name, const QorRttiEnvObjectI* operand);
  void printFunctionCall(const char* name, const QorRttiEnvObjectI* first, const QorExtractableI* second);
  void printFunctionCall(const char* name, const QorRttiEnvObjectI* first, const QorExtractableI* second,
                         const QorExtractableI* third);
  void printFunctionCall(const char* name, const QorExtractableArray& operands);
  void printQualifier(const QorExtractableI* item, const QorRttiEnvObjectI* collection,
                      const QorExtractableList& filters);
  void printMapIndex(const QorKalObject& value);
  void printExtensionSet(const QorMapIndexArray& values);
  void printArraySlot(const QorExtractableI* array, const QorKalObject& index);
  // The operator between two operands; a null operand stands for its number.
  void printBinary(int op, const QorExtractableI* left, const QorExtractableI* right, double leftNumber,
                   double rightNumber);
  // One cell of a linear sum after the separator operator's text (none when
  // negative); 0 and nothing written for a zero coefficient.
  int printTerm(const QorNumLinExprTermI* cell, int separator);

  virtual void printFallback(const QorRttiEnvObjectI* object);
  virtual void printNameFallback(const QorRttiEnvObjectI* object);

  // Operator table rows.
  static const char* GetOperatorText(int op);
  static int GetOperatorPrecedence(int op);
  // Writes an internal item name with "()" as "[]" and "{}" as "<>".
  static void PrintDenormalizedName(std::ostream& out, const char* name);

  // Installed by the owner of the environment's expander: sets the forall
  // nesting budget, the aggregate expansion budget and the instance limit,
  // and returns the instance limit it replaced. Without it the expander
  // keeps its own settings.
  typedef long (*ExpanderSetup)(QorEnvI* env, long forallBudget, long aggregateBudget, long instanceLimit);
  static ExpanderSetup _expanderSetup;

  std::ostream* getStream() const { return _stream; }
  void setStream(std::ostream* out) { _stream = out; }
  int getCurrentOperator() const { return _currentOperator; }
  // Makes an operator current without writing a bracket; returns the one it replaced.
  int setCurrentOperator(int op) {
    int previous = _currentOperator;
    _currentOperator = op;
    return previous;
  }
  bool isPrintConstraintLabels() const { return _printConstraintLabels != 0; }
  void setPrintConstraintLabels(bool on) { _printConstraintLabels = on; }
  bool isPrintDecisionExprNames() const { return _printDecisionExprNames != 0; }
  void setPrintDecisionExprNames(bool on) { _printDecisionExprNames = on; }
  bool isOpenUpperBound() const { return _openUpperBound != 0; }
  void setOpenUpperBound(bool on) { _openUpperBound = on; }
  bool isPrintRangeValues() const { return _printRangeValues != 0; }
  void setPrintRangeValues(bool on) { _printRangeValues = on; }

 private:
  long _printConstraintLabels;
  long _printDecisionExprNames;
  std::vector<QorKalPrintFunction> _printers;
  std::ostream* _stream;
  int _currentOperator;
  long _openUpperBound;
  long _printRangeValues;
  std::unordered_map<const QorForAllI*, std::vector<QorConstraintI*>> _forAllExpansions;
};

// Registers the forms that live in this layer on a new printer.
void QorKalRegisterCorePrintForms(QorKalPrinterI& printer);

// Installs the printer as the error handler's writer of model objects.
void QorKalInstallPrinterHooks();
