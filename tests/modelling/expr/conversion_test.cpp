#include <gtest/gtest.h>

#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/conversion.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

TEST(Conversion, RemovingAVariableSendsOneNoticePerOccurrence) {
  QorEnv env;
  auto* alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
  QorNumVar x(env, 0, 1, QORINT, "x"), y(env, 0, 1, QORINT, "y");
  QorNumVarArray vars(env, 0);
  vars.add(x);
  vars.add(y);
  vars.add(x);
  QorConversion conv(env, vars, QORFLOAT);
  alg->extract(conv.getImpl());
  conv.getImpl()->removeVar(x);
  EXPECT_EQ(1, conv.getImpl()->getVars().getSize());
  EXPECT_EQ(y.getImpl(), conv.getImpl()->getVars().get(0));
  EXPECT_EQ((std::vector<std::string>{"QorConversionRemoveVar", "QorConversionRemoveVar"}), alg->notices);
  EXPECT_EQ(3, vars.getSize());  // the caller's array was copied

  QorNumVarArray none(env, 0);
  QorConversion empty(env, none, QORFLOAT);
  std::ostringstream os;
  empty.getImpl()->display(os);
  EXPECT_EQ("QorConversionI (" + std::to_string(empty.getId()) + ")\n  vars []\n  type 2\n", os.str());
  EXPECT_THROW(QorConversion(env, QorNumVar(), QORFLOAT), QorEmptyHandleException);
  vars.end();
  none.end();
  delete alg;
  env.end();
}

}  // namespace
