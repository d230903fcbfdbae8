// Printed forms of data values: ranges, sets and their anonymous contents.
#pragma once

class QorKalPrinterI;
class QorDiscreteDataCollectionI;

// A set as an operand: its name, or the ordering word and "{*}" when anonymous.
void QorKalPrintSet(QorKalPrinterI& printer, const QorDiscreteDataCollectionI* set);

// Registers the value forms on a printer.
void QorKalRegisterValuePrintForms(QorKalPrinterI& printer);
