// The distinct values of the union of the current domains of integer
// variables, each once, in no promised order.
#pragma once

class QacZTRManagerI;
class QacZTRIntVarI;

// A new array on the manager's heap; count receives its length (null when 0).
const long* QacDomainUnion(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n, long& count);
