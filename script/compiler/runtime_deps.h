// The runtime services the compiler uses, gathered in one place.
#ifndef KAL_SCRIPT_COMPILER_RUNTIME_DEPS_H
#define KAL_SCRIPT_COMPILER_RUNTIME_DEPS_H

#include "script/runtime/base.h"
#include "script/runtime/config.h"
#include "script/runtime/message.h"
#include "script/compiler/compiler_error.h"

#endif
