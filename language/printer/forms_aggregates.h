// Print forms of comprehensions, aggregates, foralls and set expressions.
#pragma once

class QorKalPrinterI;

void QorKalRegisterAggregatePrintForms(QorKalPrinterI& printer);
