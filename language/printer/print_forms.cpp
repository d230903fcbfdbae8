// The print forms the printer registers by itself. The layer is a static
// library, so a forms source is only linked when something calls into it: each
// one adds a call to its registration function here.
#include "language/printer/printer.h"
#include "language/printer/forms_aggregates.h"
#include "language/printer/forms_arrays.h"
#include "language/printer/forms_exprs.h"
#include "language/printer/forms_tuples.h"
#include "language/printer/forms_values.h"

void QorKalRegisterCorePrintForms(QorKalPrinterI& printer) {
  QorKalRegisterValuePrintForms(printer);
  QorKalRegisterArrayPrintForms(printer);
  QorKalRegisterTuplePrintForms(printer);
  QorKalRegisterExpressionPrintForms(printer);
  QorKalRegisterAggregatePrintForms(printer);
}
