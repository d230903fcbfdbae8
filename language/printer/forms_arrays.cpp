#include "language/printer/forms_arrays.h"

#include <ostream>

#include "language/arrays/map.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/symbol_array.h"
#include "language/printer/forms_values.h"
#include "language/printer/printer.h"
#include "language/tuples/tuple_map.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

template <class Root>
void printRootSlot(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const Root* slot = static_cast<const Root*>(object);
  QorKalPrintArraySlot(*p, slot->getMap(), nullptr, slot->getIndex());
}

template <class Sub>
void printSubSlot(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const Sub* slot = static_cast<const Sub*>(object);
  QorKalPrintArraySlot(*p, slot->getMap(), slot->getParent(), slot->getIndex());
}

void printSymbolSlot(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const auto* slot = static_cast<const QorSymbolSubMapExprI*>(object);
  QorKalPrintArraySlot(*p, slot->getMap(), slot->getParent(), slot->getIndex());
}

void printTupleRootSlot(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const auto* slot = static_cast<const QorTupleSubMapRootI*>(object);
  QorKalPrintArraySlot(*p, slot->getTupleMap(), nullptr, slot->getIndex());
}

void printTupleSubSlot(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const auto* slot = static_cast<const QorTupleSubMapSubI*>(object);
  QorKalPrintArraySlot(*p, slot->getTupleMap(), slot->getParent(), slot->getIndex());
}

void printAbstractMap(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  const QorAbstractMapI* array = static_cast<const QorAbstractMapI*>(object);
  p->printName(array->getName(), array);
}

void printIntIndex(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  p->printNumber((double)static_cast<const QorMapIntIndexI*>(object)->getIntIndex());
}

void printNumIndex(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  p->printNumber(static_cast<const QorMapNumIndexI*>(object)->getNumIndex());
}

void printSymbolIndex(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  p->printSymbol(static_cast<const QorSymbolI*>(static_cast<const QorMapSymbolIndexI*>(object)->getAnyIndex()));
}

void printTupleIndex(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  p->print(static_cast<const QorRttiEnvObjectI*>(static_cast<const QorMapTupleIndexI*>(object)->getAnyIndex()));
}

void printAnyIndex(QorKalPrinterI*, const QorRttiEnvObjectI*) {
  throw QorWrongUsage("can not call printer for QorMapAnyIndexI");
}

template <class Root, class Sub>
void registerSlots(QorKalPrinterI& printer) {
  printer.registerPrinter(Root::GetTypeIndex(), &printRootSlot<Root>);
  printer.registerPrinter(Sub::GetTypeIndex(), &printSubSlot<Sub>);
}

}  // namespace

void QorKalPrintMap(QorKalPrinterI& printer, const QorAbstractMapI* array) {
  if (const char* name = array ? array->getName() : nullptr) printer.printName(name, array);
  else *printer.getStream() << "[*]";
}

void QorKalPrintDimensions(QorKalPrinterI& printer, const QorAbstractMapI* array) {
  std::ostream& out = *printer.getStream();
  const long n = array->getNbDim();
  for (long level = 0; level < n; ++level) {
    out << "[";
    QorKalPrintSet(printer, array->getIndexer(level));
    out << "]";
  }
}

void QorKalPrintArraySlot(QorKalPrinterI& printer, const QorAbstractMapI* array, const QorExtractableI* parent,
                          const QorExtractableI* index) {
  if (parent) printer.print(static_cast<const QorRttiEnvObjectI*>(parent));
  else if (array) printer.printName(array->getName(), array);
  else *printer.getStream() << "?";
  *printer.getStream() << "[";
  printer.print(static_cast<const QorRttiEnvObjectI*>(index));
  *printer.getStream() << "]";
}

void QorKalRegisterArrayPrintForms(QorKalPrinterI& printer) {
  registerSlots<QorIntSubMapRootI, QorIntSubMapSubI>(printer);
  registerSlots<QorNumSubMapRootI, QorNumSubMapSubI>(printer);
  registerSlots<QorIntExprSubMapRootI, QorIntExprSubMapSubI>(printer);
  registerSlots<QorNumExprSubMapRootI, QorNumExprSubMapSubI>(printer);
  printer.registerPrinter(QorSymbolSubMapExprI::GetTypeIndex(), &printSymbolSlot);
  printer.registerPrinter(QorTupleSubMapRootI::GetTypeIndex(), &printTupleRootSlot);
  printer.registerPrinter(QorTupleSubMapSubI::GetTypeIndex(), &printTupleSubSlot);
  printer.registerPrinter(QorAbstractMapI::GetTypeIndex(), &printAbstractMap);
  printer.registerPrinter(QorMapI::GetTypeIndex(), &printAbstractMap);
  printer.registerPrinter(QorMapIntIndexI::GetTypeIndex(), &printIntIndex);
  printer.registerPrinter(QorMapNumIndexI::GetTypeIndex(), &printNumIndex);
  printer.registerPrinter(QorMapSymbolIndexI::GetTypeIndex(), &printSymbolIndex);
  printer.registerPrinter(QorMapTupleIndexI::GetTypeIndex(), &printTupleIndex);
  printer.registerPrinter(QorMapAnyIndexI::GetTypeIndex(), &printAnyIndex);
}
