// Helpers the print forms share: the printer's stream, the printed object
// seen as its class, and registration of a form under a class.
#pragma once

#include <ostream>

#include "language/printer/printer.h"
#include "modelling/objects/extractable.h"

namespace kalprint {

using P = QorKalPrinterI;

inline std::ostream& out(P* p) { return *p->getStream(); }

template <class X>
const X* as(const QorRttiEnvObjectI* o) {
  return static_cast<const X*>(o);
}

inline const QorRttiEnvObjectI* obj(const QorExtractableI* x) { return x; }

template <class X>
void reg(P& printer, QorKalPrintFunction f) {
  printer.registerPrinter(X::GetTypeIndex(), f);
}

}  // namespace kalprint
