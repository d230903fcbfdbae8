#include "tests/engine/core/info/info_test_support.h"

const QacInfoCatalog* TestInfoCatalog() {
  static TestBlockAllocator* allocator = new TestBlockAllocator;
  static QacInfoCatalog* catalog = [] {
    QacInfoCatalog* c = new QacInfoCatalog(allocator, nullptr);
    c->initialize();
    return c;
  }();
  return catalog;
}
