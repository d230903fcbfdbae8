// The integer expressions, variables and constraint base this folder builds
// on, from one place.
#pragma once

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
