#include "language/printer/forms_values.h"

#include <ostream>

#include "language/printer/printer.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"

namespace {

constexpr QorInt kOpenUpperBound = -9007199254740991L;

void printOrderingWord(std::ostream& out, const QorDiscreteDataCollectionI* set) {
  if (set->isSortedAsc()) out << "sorted ";
  else if (set->isSortedDesc()) out << "reversed ";
}

void printIntRange(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const QorIntRangeI* range = static_cast<const QorIntRangeI*>(object);
  std::ostream& out = *p->getStream();
  if (const char* name = range->getName(); name && !p->isPrintRangeValues()) {
    p->printName(name, range);
    return;
  }
  p->printNumber((double)range->getLB());
  out << "..";
  QorInt ub = range->getUB();
  if (ub == kOpenUpperBound) out << "*";
  else p->printNumber((double)ub);
}

void printNumRange(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const QorNumRangeI* range = static_cast<const QorNumRangeI*>(object);
  if (const char* name = range->getName(); name && !p->isPrintRangeValues()) {
    p->printName(name, range);
    return;
  }
  p->printNumber(range->getLB());
  *p->getStream() << "..";
  p->printNumber(range->getUB());
}

void printDiscreteSet(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  QorKalPrintSet(*p, static_cast<const QorDiscreteDataCollectionI*>(object));
}

// Float values are listed with the stream's own number output.
void printNumSet(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const QorDiscreteDataCollectionI* set = static_cast<const QorDiscreteDataCollectionI*>(object);
  if (const char* name = set->getName()) {
    p->printName(name, set);
    return;
  }
  std::ostream& out = *p->getStream();
  printOrderingWord(out, set);
  out << "{";
  const QorInt size = set->getSize();
  for (QorInt i = 0; i < size; ++i) {
    if (i > 0) out << ", ";
    out << set->getNumValue(i);
  }
  out << "}";
}

}  // namespace

void QorKalPrintSet(QorKalPrinterI& printer, const QorDiscreteDataCollectionI* set) {
  std::ostream& out = *printer.getStream();
  if (!set) {
    out << "{*}";
    return;
  }
  if (const char* name = set->getName()) {
    printer.printName(name, set);
    return;
  }
  printOrderingWord(out, set);
  out << "{*}";
}

void QorKalRegisterValuePrintForms(QorKalPrinterI& printer) {
  printer.registerPrinter(QorIntRangeI::GetTypeIndex(), &printIntRange);
  printer.registerPrinter(QorNumRangeI::GetTypeIndex(), &printNumRange);
  printer.registerPrinter(QorDiscreteDataCollectionI::GetTypeIndex(), &printDiscreteSet);
  printer.registerPrinter(QorIntSetI::GetTypeIndex(), &printDiscreteSet);
  printer.registerPrinter(QorAnySetI::GetTypeIndex(), &printDiscreteSet);
  printer.registerPrinter(QorNumSetI::GetTypeIndex(), &printNumSet);
}
