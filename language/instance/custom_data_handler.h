// Custom data handlers registered by name on the model instance, and the
// entries of its table-handler array.
#pragma once

#include "src/data/custom_handler.h"

class QorKalDll;

// One entry of the instance's table-handler array: the handler and the
// shared library it came from (none for a built-in handler); both owned.
class QorKalTableHandlerEntry {
public:
  QorKalCustomDataHandlerI* handler = nullptr;
  QorKalDll* library = nullptr;
  ~QorKalTableHandlerEntry();
};
