#include "tests/engine/core/info/info_test_support.h"

#include "engine/core/params/catalog.h"

const QacInfoCatalog* TestInfoCatalog() {
  static TestBlockAllocator* allocator = new TestBlockAllocator;
  static QacCatalog* catalog = new QacCatalog(allocator);
  return catalog->getInfoCatalog();
}
