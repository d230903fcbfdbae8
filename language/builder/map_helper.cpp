// The loader's entry to comprehension filling.
#include "language/builder/map_helper.h"

#include "language/builder/loader.h"

bool QorKalMapHelper::InitMapComprehension(QorKalLoader& loader, const QorKalLocationI& itemLocation,
                                           QorAbstractMapI* array, const QorGeneratorArray& generators,
                                           const QorMapIndexArray& indexes, const QorKalObject& item) {
  return InitMapComprehension(loader.getEnv(), loader.getErrorHandler(), itemLocation, array, generators, indexes,
                              item);
}
