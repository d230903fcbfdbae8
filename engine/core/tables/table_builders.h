// The table constraints over a closed tuple set: allowed or forbidden
// tuples, the implementation chosen from the arguments. Returned unposted.
#pragma once

#include "engine/core/tables/tuple_set.h"

class QacZTRConstraintI;
class QacZTRIntVarI;

// allowed: nonzero for allowed tuples, 0 for forbidden ones.
QacZTRConstraintI* QacTableConstraint(QacZTRIntVarI* const* vars, long n, QacZTRIntTupleSet set, long allowed);
