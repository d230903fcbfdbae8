// Printed forms of arrays, slot accesses and constant indexes.
#pragma once

class QorKalPrinterI;
class QorAbstractMapI;
class QorExtractableI;

// The array's name, or "[*]" when anonymous.
void QorKalPrintMap(QorKalPrinterI& printer, const QorAbstractMapI* array);
// "[" index set "]" for every dimension.
void QorKalPrintDimensions(QorKalPrinterI& printer, const QorAbstractMapI* array);
// parent[index], or name[index] when there is no parent.
void QorKalPrintArraySlot(QorKalPrinterI& printer, const QorAbstractMapI* array, const QorExtractableI* parent,
                          const QorExtractableI* index);

// Registers the array forms on a printer.
void QorKalRegisterArrayPrintForms(QorKalPrinterI& printer);
