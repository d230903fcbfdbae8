// Singleton arc consistency with inference across probes: every value of a
// small domain is tried; a value whose propagation fails is removed, and so
// is a value of another variable that no successful probe kept.
#pragma once

#include "engine/core/arith/int_arrays.h"

class QacCPEngineI;
class QacZTRManagerI;
class QacStrategyManagerI;

// The number of values removed. A removal that empties a domain fails.
long QacPerformSACNew(QacZTRManagerI* manager, QacStrategyManagerI* strategy, const QacZTRIntVarArray& variables,
                      long maxSize, long skip);
long QacPerformSACNew(QacCPEngineI* engine, const QacZTRIntVarArray& variables, long maxSize, long skip);
