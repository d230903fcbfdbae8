// Registry of extract objects: a table indexed by modelling type index.
#include "engine/api/laextract.h"

QorLaExtractorSet::QorLaExtractorSet(QorLaExtractorI* owner)
    : owner(owner), extractors(owner->getAllocator()) {}

QorLaExtractorSet::~QorLaExtractorSet() {
  QacFastAllocator* alloc = getAllocator();
  for (long i = 0; i < extractors.getSize(); ++i) {
    QorLaObjectExtractor* x = extractors[i];
    if (!x) continue;
    long size = x->getMemorySize();
    x->~QorLaObjectExtractor();
    alloc->freeBlock(x, static_cast<unsigned long>(size));
  }
  extractors.reset();
}

QacFastAllocator* QorLaExtractorSet::getAllocator() const { return owner->getAllocator(); }

void QorLaExtractorSet::registerExtractor(long typeIndex, QorLaObjectExtractor* extractor) {
  if (typeIndex < 0) return;
  long size = extractors.getSize();
  if (typeIndex >= size) {
    if (typeIndex >= extractors.getCapacity()) {
      long capacity = 1;
      while (capacity <= typeIndex) capacity <<= 1;
      extractors.reallocToSize(capacity);
    }
    for (long i = size; i <= typeIndex; ++i) extractors.add(nullptr);
  }
  extractors[typeIndex] = extractor;
}
