// The propagation queue, event handlers and the constraint base, for the
// manager's files that drive them.
#pragma once

#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"
