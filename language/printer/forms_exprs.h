// Print forms of expressions, constraints, objectives and models.
#pragma once

class QorKalPrinterI;

void QorKalRegisterExpressionPrintForms(QorKalPrinterI& printer);
