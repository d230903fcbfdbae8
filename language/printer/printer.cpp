#include "language/printer/printer.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <string>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/util/mutexes.h"
#include "language/util/scoped_imbue.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/convert_num.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"

namespace {

const char* const kLabelProperty = "__KAL_label";
const char* const kPositionProperty = "__KAL_position";
constexpr double kMaxInt = 9007199254740991.0;
constexpr long kForAllInstanceLimit = QorKalPrinterI::PRINT_MAX_TERMS + 1;
constexpr long kForAllBudget = 1313;

struct OperatorInfo {
  int op;
  const char* text;
  int precedence;
};

// Kept in the order of the language's operators, not necessarily by number.
const OperatorInfo _RawOperatorInfoArray[] = {
    {0, "^", 100},          {1, "prod", 110},       {2, "*", 90},           {3, " / ", 90},
    {4, " div ", 90},       {5, "%", 90},           {6, " inter ", 90},     {7, "sum", 70},
    {8, "max", 70},         {9, "min", 70},         {10, "union", 70},      {11, "inter", 90},
    {12, "piecewise", 75},  {13, "-", 60},          {14, "+", 50},          {15, "-", 50},
    {16, " union ", 50},    {17, " diff ", 50},     {18, " symdiff ", 50},  {19, " is in ", 40},
    {20, " not in ", 40},   {21, " == ", 30},       {22, " != ", 30},       {23, " <= ", 30},
    {24, " >= ", 30},       {25, " < ", 30},        {26, " > ", 30},        {27, "and", 21},
    {28, " && ", 21},       {29, "or", 20},         {30, " || ", 20},       {31, " ! ", 22},
    {32, " => ", 19},       {33, "forall", 10},     {34, "all", 10},        {35, "_lowest_", 0},
};

const OperatorInfo* _OperatorInfoArray[QorKalPrinterI::OPERATOR_COUNT];
long _OperatorInfoArraySize = -1;

const OperatorInfo& getOperatorInfo(int op) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  if (_OperatorInfoArraySize < 0) {
    for (const OperatorInfo& row : _RawOperatorInfoArray) {
      if (row.op < 0 || row.op >= QorKalPrinterI::OPERATOR_COUNT) throw QorKalAssertFailed(__FILE__, __LINE__);
      _OperatorInfoArray[row.op] = &row;
    }
    _OperatorInfoArraySize = QorKalPrinterI::OPERATOR_COUNT;
  }
  if (op < 0 || op >= _OperatorInfoArraySize || !_OperatorInfoArray[op]) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_OperatorInfoArray[op];
}

struct RegistryEntry {
  QorKalPrinterRegistry::TypeIndexGetter getTypeIndex;
  QorKalPrintFunction function;
};

std::vector<RegistryEntry>& Registry() {
  static std::vector<RegistryEntry> entries;
  return entries;
}

// The data writer's number text: at most 15 significant digits, no trailing
// zeros, fixed notation for decimal exponents -6 to 14.
void PrintNumText(std::ostream& out, double x) {
  if (std::isnan(x)) {
    out << "NaN";
    return;
  }
  char buffer[40];
  int status = 0;
  convertQorNum(buffer, sizeof buffer, x, -1, &status);
  out << buffer;
}

void ErrorHandlerPrinter(std::ostream& out, const QorExtractableI* extractable) {
  QorKalPrinterI printer(extractable ? extractable->getEnv() : nullptr);
  printer.print(out, extractable);
}

}  // namespace

void QorKalPrinterRegistry::Add(TypeIndexGetter getTypeIndex, QorKalPrintFunction function) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  Registry().push_back({getTypeIndex, function});
}

QorKalPrinterI::ExpanderSetup QorKalPrinterI::_expanderSetup = nullptr;

void QorKalInstallPrinterHooks() { QorKalErrorHandlerI::_extractablePrinter = &ErrorHandlerPrinter; }

// --- construction and registration ---

QorKalPrinterI::QorKalPrinterI(QorEnvI* env)
    : QorRttiEnvObjectI(env),
      _printConstraintLabels(1),
      _printDecisionExprNames(1),
      _stream(nullptr),
      _currentOperator(-1),
      _openUpperBound(0),
      _printRangeValues(0) {
  _forAllExpansions.reserve(31);
  registerPrinters();
}

QorKalPrinterI::~QorKalPrinterI() {}

void QorKalPrinterI::registerPrinter(long typeIndex, QorKalPrintFunction function) {
  if (typeIndex < 0) return;
  while ((long)_printers.size() <= typeIndex) _printers.push_back(nullptr);
  _printers[typeIndex] = function;
}

void QorKalPrinterI::registerPrinters() {
  QorKalRegisterCorePrintForms(*this);
  std::vector<RegistryEntry> entries;
  {
    qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
    entries = Registry();
  }
  for (const RegistryEntry& e : entries) registerPrinter(e.getTypeIndex(), e.function);
}

// --- entry points ---

void QorKalPrinterI::print(std::ostream& out, const QorExtractableI* object) {
  QorKalScopedImbue imbue(out, "C");
  _stream = &out;
  _currentOperator = -1;
  try {
    print(static_cast<const QorRttiEnvObjectI*>(object));
    popOperator(-1);
  } catch (...) {
    _stream = nullptr;
    _currentOperator = -1;
    throw;
  }
  _stream = nullptr;
}

void QorKalPrinterI::printOther(std::ostream& out, const QorRttiEnvObjectI* object) {
  QorKalScopedImbue imbue(out, "C");
  _stream = &out;
  _currentOperator = -1;
  _printRangeValues = object && (object->isType(QorIntRangeI::GetTypeInfo()) ||
                                 object->isType(QorNumRangeI::GetTypeInfo()));
  try {
    print(object);
    popOperator(-1);
  } catch (...) {
    _stream = nullptr;
    _printRangeValues = 0;
    _currentOperator = -1;
    throw;
  }
  _stream = nullptr;
  _printRangeValues = 0;
}

void QorKalPrinterI::printOther(std::ostream& out, const QorKalObject& value) {
  QorKalScopedImbue imbue(out, "C");
  const uint32_t type = value.getType();
  std::ostream* saved = _stream;
  if (value.isObject() || type == QorObjectBase::TuplePattern) {
    _stream = &out;
    _currentOperator = -1;
    print(static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
    popOperator(-1);
    _stream = saved;
  } else if (type & QorObjectBase::Int) {
    out << value.getInt();
  } else if (type & QorObjectBase::Num) {
    out << (type == QorObjectBase::Num ? value.getNum() : (double)value.getInt());
  } else if (type & QorObjectBase::String) {
    out << static_cast<const char*>(value.getPointer());
  } else if (type & QorObjectBase::Symbol) {
    const QorSymbolI* s = static_cast<const QorSymbolI*>(value.getPointer());
    out << (s ? s->getName() : nullptr);
  } else if (type & QorObjectBase::Tuple) {
    if (type != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    _stream = &out;
    _currentOperator = -1;
    print(static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
    popOperator(-1);
    _stream = saved;
  } else {
    out << "?";
  }
}

void QorKalPrinterI::printName(std::ostream& out, const QorExtractableI* object) {
  _stream = &out;
  printName(object);
  _stream = nullptr;
}

// --- dispatch ---

void QorKalPrinterI::print(const QorRttiEnvObjectI* object) {
  std::ostream& out = *_stream;
  if (!object) {
    out << "?";
    return;
  }
  if (_printConstraintLabels && object->isType(QorConstraintI::GetTypeInfo()))
    printConstraintLabel(static_cast<const QorConstraintI*>(object));
  const long size = (long)_printers.size();
  long i = object->getTypeIndex();
  if (i >= 0 && i < size) {
    if (QorKalPrintFunction f = _printers[i]) {
      f(this, object);
      return;
    }
    long b = object->getBaseTypeIndex();
    if (b >= 0 && b < size && _printers[b]) {
      _printers[b](this, object);
      return;
    }
  }
  printFallback(object);
}

void QorKalPrinterI::print(const QorExtractableArray& array) {
  std::ostream& out = *_stream;
  out << "[";
  for (long i = 0; i < array.getSize(); ++i) {
    if (i > 0) out << ", ";
    print(static_cast<const QorRttiEnvObjectI*>(array[i]));
  }
  out << "]";
}

void QorKalPrinterI::printFallback(const QorRttiEnvObjectI* object) {
  std::ostream& out = *_stream;
  if (object->isType(QorExtractableI::GetTypeInfo())) {
    out << " /*" << object->getRttiTypeName() << " ";
    static_cast<const QorExtractableI*>(object)->display(out);
    out << " */ ";
  } else {
    out << " /*" << object->getRttiTypeName() << "*/ ";
  }
}

void QorKalPrinterI::printNameFallback(const QorRttiEnvObjectI* object) {
  *_stream << object->getRttiTypeName() << "#" << static_cast<const void*>(object);
}

// --- precedence ---

const char* QorKalPrinterI::GetOperatorText(int op) { return getOperatorInfo(op).text; }

int QorKalPrinterI::GetOperatorPrecedence(int op) { return getOperatorInfo(op).precedence; }

int QorKalPrinterI::pushOperator(int op) {
  int r = _currentOperator;
  if (op != -1 && r != -1 && getOperatorInfo(r).precedence >= getOperatorInfo(op).precedence) *_stream << "(";
  _currentOperator = op;
  return r;
}

void QorKalPrinterI::popOperator(int saved) {
  if (saved != -1 && _currentOperator != -1 &&
      getOperatorInfo(saved).precedence >= getOperatorInfo(_currentOperator).precedence)
    *_stream << ")";
  _currentOperator = saved;
}

// --- numbers, strings, names ---

void QorKalPrinterI::printNumber(double x) {
  std::ostream& out = *_stream;
  if (x < -DBL_MAX) {
    out << "-Infinity";
  } else if (x > DBL_MAX) {
    out << "Infinity";
  } else if (x == -kMaxInt) {
    out << (_openUpperBound ? "*" : "-maxint");
  } else if (x == kMaxInt) {
    out << "maxint";
  } else {
    // Truncation saturates, so values beyond the 64-bit integers are not integral.
    long n;
    if (std::isnan(x)) n = 0;
    else if (x >= 9223372036854775807.0) n = LONG_MAX;
    else if (x <= -9223372036854775808.0) n = LONG_MIN;
    else n = (long)x;
    if (!std::isnan(x) && (double)n == x && n != LONG_MAX && n != LONG_MIN) {
      if (n < 0) out << "(" << n << ")";
      else out << n;
    } else if (x < 0) {
      out << "(-";
      PrintNumText(out, -x);
      out << ")";
    } else {
      PrintNumText(out, x);
    }
  }
}

void QorKalPrinterI::printString(const char* text) {
  std::ostream& out = *_stream;
  out << '"' << text << '"' << std::flush;
}

void QorKalPrinterI::printSymbol(const QorSymbolI* symbol) { printString(symbol ? symbol->getName() : nullptr); }

void QorKalPrinterI::PrintDenormalizedName(std::ostream& out, const char* name) {
  std::string text;
  for (const char* p = name; *p; ++p) {
    switch (*p) {
      case '(': text += '['; break;
      case ')': text += ']'; break;
      case '{': text += '<'; break;
      case '}': text += '>'; break;
      default: text += *p;
    }
  }
  out << text;
}

void QorKalPrinterI::printName(const char* name, const QorRttiEnvObjectI* object) {
  if (name) PrintDenormalizedName(*_stream, name);
  else printNameFallback(object);
}

void QorKalPrinterI::printName(const QorExtractableI* object) {
  printName(object ? object->getName() : nullptr, object);
}

void QorKalPrinterI::printConstraintLabel(const QorConstraintI* constraint) {
  std::ostream& out = *_stream;
  const char* label = constraint->hasProperty(kLabelProperty) ? constraint->getStringProperty(kLabelProperty) : nullptr;
  if (label) {
    out << label << ": ";
  } else if (const char* name = constraint->getName()) {
    printName(name, constraint);
    out << "= ";
  }
}

// --- call forms and qualifiers ---

void QorKalPrinterI::printFunctionCall(const char* name, const QorRttiEnvObjectI* operand) {
  int saved = _currentOperator;
  _currentOperator = OP_LOWEST;
  *_stream << name << "(";
  print(operand);
  *_stream << ")";
  _currentOperator = saved;
}

void QorKalPrinterI::printFunctionCall(const char* name, const QorRttiEnvObjectI* first,
                                       const QorExtractableI* second) {
  *_stream << name << "(";
  print(first);
  *_stream << ",";
  print(static_cast<const QorRttiEnvObjectI*>(second));
  *_stream << ")";
}

void QorKalPrinterI::printFunctionCall(const char* name, const QorRttiEnvObjectI* first,
                                       const QorExtractableI* second, const QorExtractableI* third) {
  *_stream << name << "(";
  print(first);
  *_stream << ",";
  print(static_cast<const QorRttiEnvObjectI*>(second));
  *_stream << ",";
  print(static_cast<const QorRttiEnvObjectI*>(third));
  *_stream << ")";
}

void QorKalPrinterI::printFunctionCall(const char* name, const QorExtractableArray& operands) {
  *_stream << name << "(";
  for (long i = 0; i < operands.getSize(); ++i) {
    if (i > 0) *_stream << ",";
    print(static_cast<const QorRttiEnvObjectI*>(operands[i]));
  }
  *_stream << ")";
}

void QorKalPrinterI::printQualifier(const QorExtractableI* item, const QorRttiEnvObjectI* collection,
                                   const QorExtractableList& filters) {
  print(static_cast<const QorRttiEnvObjectI*>(item));
  *_stream << " in ";
  print(collection);
  int saved = _currentOperator;
  _currentOperator = OP_LOWEST;
  bool first = true;
  for (const QorExtractableList::Cell* c = filters.getFirst(); c; c = c->next) {
    *_stream << (first ? ": " : ", ");
    first = false;
    print(static_cast<const QorRttiEnvObjectI*>(c->elem));
  }
  _currentOperator = saved;
}

void QorKalPrinterI::printBinary(int op, const QorExtractableI* left, const QorExtractableI* right, double leftNumber,
                                 double rightNumber) {
  int saved = pushOperator(op);
  if (left) print(static_cast<const QorRttiEnvObjectI*>(left));
  else printNumber(leftNumber);
  *_stream << GetOperatorText(op);
  if (right) print(static_cast<const QorRttiEnvObjectI*>(right));
  else printNumber(rightNumber);
  popOperator(saved);
}

int QorKalPrinterI::printTerm(const QorNumLinExprTermI* cell, int separator) {
  if (cell->getCoef() == 0) return 0;
  if (separator >= 0) *_stream << GetOperatorText(separator);
  if (cell->getCoef() == 1.0) print(static_cast<const QorRttiEnvObjectI*>(cell->getVar()));
  else printBinary(OP_TIMES, nullptr, cell->getVar(), cell->getCoef(), 0);
  return 1;
}

// --- language values ---

void QorKalPrinterI::printMapIndex(const QorKalObject& value) {
  const uint32_t type = value.getType();
  if (value.isObject() || type == QorObjectBase::TuplePattern) {
    print(static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
  } else if (type & (QorObjectBase::Symbol | QorObjectBase::String)) {
    if (type & QorObjectBase::String) {
      printString(static_cast<const char*>(value.getPointer()));
    } else {
      const QorSymbolI* s = static_cast<const QorSymbolI*>(value.getPointer());
      printString(s ? s->getName() : nullptr);
    }
  } else if (type & QorObjectBase::Int) {
    printNumber((double)value.getInt());
  } else if (type & QorObjectBase::Num) {
    printNumber(type == QorObjectBase::Num ? value.getNum() : (double)value.getInt());
  } else if (type & QorObjectBase::Tuple) {
    if (type != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    print(static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
  } else {
    *_stream << "?";
  }
}

void QorKalPrinterI::printExtensionSet(const QorMapIndexArray& values) {
  *_stream << "{";
  for (long i = 0; i < values.getSize(); ++i) {
    if (i > 0) *_stream << ",";
    printMapIndex(values[i]);
  }
  *_stream << "}";
}

void QorKalPrinterI::printArraySlot(const QorExtractableI* array, const QorKalObject& index) {
  print(static_cast<const QorRttiEnvObjectI*>(array));
  *_stream << "[";
  printMapIndex(index);
  *_stream << "]";
}

// --- forall ranges ---

QorConstraintI* QorKalPrinterI::getExpandedForAllRange(const QorForAllRangeI* range) {
  if (!range) return nullptr;
  QorForAllRangeI* r = const_cast<QorForAllRangeI*>(range);
  QorForAllI* forall = r->getForAll();
  std::string name;
  bool temporary = false;
  if (const char* own = r->getName()) {
    // The array name: the text before the first "(", else before the first "#".
    std::string item(own);
    size_t cut = item.find('(');
    if (cut == std::string::npos) cut = item.find('#');
    std::string arrayName = cut == std::string::npos ? std::string("?") : item.substr(0, cut);
    QorSymbolI* symbol = _env ? _env->makeSymbol(arrayName.c_str()) : nullptr;
    name = symbol ? symbol->getName() : arrayName;
  } else {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%d", (int)(intptr_t)range);
    name = buffer;
    r->setName(name.c_str());
    temporary = true;
  }
  auto found = _forAllExpansions.find(forall);
  if (found == _forAllExpansions.end() && forall) {
    std::vector<QorConstraintI*> constraints;
    QorModelI* model = new (_env) QorModelI(_env);
    ExpanderSetup setup = _expanderSetup;
    long previousLimit = setup ? setup(_env, kForAllBudget, 0, kForAllInstanceLimit) : 0;
    try {
      forall->expandTo(model, kLabelProperty, name.c_str());
    } catch (...) {
      model->end();
      if (setup) setup(_env, kForAllBudget, 0, previousLimit);
      if (temporary) r->setName(nullptr);
      throw;
    }
    for (QorModelI::Iterator it(model); it.ok(); ++it) {
      QorExtractableI* x = *it;
      if (x && x->isType(QorConstraintI::GetTypeInfo())) constraints.push_back(static_cast<QorConstraintI*>(x));
    }
    model->end();
    if (setup) setup(_env, kForAllBudget, 0, previousLimit);
    found = _forAllExpansions.emplace(forall, std::move(constraints)).first;
  }
  if (temporary) r->setName(nullptr);
  if (found == _forAllExpansions.end()) return nullptr;
  long p = r->hasProperty(kPositionProperty) ? r->getIntProperty(kPositionProperty) : r->getPosition();
  const std::vector<QorConstraintI*>& array = found->second;
  if (p >= 0 && p < (long)array.size()) return array[p];
  return nullptr;
}
