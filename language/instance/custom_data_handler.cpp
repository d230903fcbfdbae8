#include "language/instance/custom_data_handler.h"

#include "language/instance/tables/table_dll.h"

// The handler goes before the library its code may come from.
QorKalTableHandlerEntry::~QorKalTableHandlerEntry() {
  delete handler;
  handler = nullptr;
  delete library;
  library = nullptr;
}
