// The solver's layer extractor is replaced by the language's and back, its
// memory given back at the size it was made with.
#include <gtest/gtest.h>

#include "engine/api/kal_extractor.h"
#include "engine/api/qorsolver.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/engine/allocators.h"
#include "modelling/env/env.h"

TEST(SolverLayerExtractor, ReplacingGivesBackWhatEachExtractorTook) {
  QorEnv env;
  QorCP cp(env);
  QorCPI* solver = cp.getImpl();
  QacFastAllocator* persistent = solver->getPersistentAllocator();
  const long before = persistent->getMemoryUsage();
  for (int round = 0; round < 3; ++round) {
    solver->replaceLayerExtractor(QacNewIn<QorLaKalExtractorI>(persistent, solver));
    EXPECT_TRUE(solver->getLayerExtractor()->isForKAL());
    solver->replaceLayerExtractor(QacNewIn<QorLaExtractorI>(persistent, solver));
    EXPECT_FALSE(solver->getLayerExtractor()->isForKAL());
  }
  EXPECT_EQ(persistent->getMemoryUsage(), before);
  cp.end();
  env.end();
}
