// The profiler and progress-listener interfaces as the run settings call them.
#pragma once

#include "language/printer/profiler.h"
#include "language/printer/progress_listener.h"
