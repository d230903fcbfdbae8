// The language printer's forms of piecewise-linear expressions, added to
// every printer made afterwards (idempotent).
#pragma once

void QorKalInstallPiecewisePrintForms();
