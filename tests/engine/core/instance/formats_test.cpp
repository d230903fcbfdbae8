#include "engine/core/instance/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "instance_fixture.h"

namespace {

using namespace QacCPIConstants;
constexpr double inf = std::numeric_limits<double>::infinity();

std::string timeText(long mode, double seconds) { return QacPrintTime(mode, seconds).getText(); }

TEST(TimeTexts, EachDisplayMode) {
  struct {
    long mode;
    double seconds;
    const char* text;
  } cases[] = {{Seconds, 3.141, "3.15s"},           {Seconds, 2.0, "2.00s"},
               {Seconds, 0.001, "0.01s"},           {Seconds, -4.0, "0.00s"},
               {HoursMinutesSeconds, 5.678, "5.67"}, {HoursMinutesSeconds, 125.5, " 2:5.50"},
               {HoursMinutesSeconds, 3725.25, "1: 2:5.25"}, {HoursMinutesSeconds, 3605, "1:5.00"},
               {HoursMinutesSeconds, 4210.5, "1:10:10.50"}, {NoTime, 12.0, ""}};
  for (const auto& c : cases) EXPECT_EQ(timeText(c.mode, c.seconds), c.text) << c.mode << " " << c.seconds;
}

TEST(MemoryTexts, UnitFollowsTheReference) {
  struct {
    unsigned long long value, reference;
    const char* text;
  } cases[] = {{500, 500, "500 bytes"},          {999, 999, "999 bytes"},
               {1536, 1536, "1.5 kB"},           {999999, 999999, "1000.0 kB"},
               {2000000, 2000000, "2.0 MB"},     {999999999, 999999999, "1000.0 MB"},
               {3000000000ULL, 3000000000ULL, "3.0 GB"}, {512, 2000000, "0.0 MB"},
               {1500, 999, "1.5e+03 bytes"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    out.precision(3);
    out << QacPrintMemory(c.value, c.reference);
    EXPECT_EQ(out.str(), c.text);
    EXPECT_EQ(out.precision(), 3);
    EXPECT_FALSE(out.flags() & std::ios_base::fixed);
  }
}

TEST(DoubleTexts, DownwardDigitsInBothNotations) {
  struct {
    double value;
    int precision;
    int fixed;
    const char* text;
  } cases[] = {{1.5, 6, 0, "1.50000e+00"},
               {1.0 / 3, 6, 0, "3.33333e-01"},
               {-1.0 / 3, 6, 0, "-3.33334e-01"},
               {0.001953125, 6, 0, "1.95312e-03"},
               {0.015625, 4, 1, "0.01562"},
               {1234.5, 6, 1, "1234.50"},
               {0.0, 6, 1, "0.00000"},
               {0.0, 6, 0, "0.00000e+00"},
               {4611686018427387904.0, 19, 1, "4611686018427387904."},
               {std::ldexp(1.0, 90), 3, 1, "1230000000000000000000000000"},
               {inf, 6, 1, "+Infinity"},
               {-inf, 6, 0, "-Infinity"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    out.precision(c.precision);
    QacZTRFormatEasy(c.value, out, c.fixed);
    EXPECT_EQ(out.str(), c.text) << c.value;
  }
}

class ValueTexts : public InstanceTest {
 protected:
  std::string text(double v, long padded) {
    std::ostringstream out;
    out.precision(3);
    instance.printObjectiveValue(out, v, padded);
    EXPECT_EQ(out.precision(), 3);
    return out.str();
  }
  std::string gapText(const char* prefix, double gap) {
    instance.printGapString(prefix, gap);
    return output();
  }
};

TEST_F(ValueTexts, IntegralValuesAsIntegersOthersWithSevenDigits) {
  struct {
    double value;
    const char* text;
  } cases[] = {{12, "12"},
               {-3, "-3"},
               {1e7, "10000000"},
               {9007199254740991.0, "9007199254740991"},
               {12.5, "12.50000"},
               {0.5, "0.5000000"},
               {-0.25, "-0.2500000"},
               {1234567.5, "1.234567e+06"},
               {1e16, "1.000000e+16"},
               {std::nan(""), "NaN"},
               {inf, "+Infinity"},
               {-inf, "-Infinity"}};
  for (const auto& c : cases) EXPECT_EQ(text(c.value, 0), c.text) << c.value;
}

TEST_F(ValueTexts, PaddedToThirteenColumns) {
  EXPECT_EQ(text(12, 1), "           12");
  EXPECT_EQ(text(12.5, 1), "     12.50000");
  EXPECT_EQ(text(-1.5e16, 1), "-1.500000e+16");
  // Longer than the column: the plain double output, still in 13 columns.
  EXPECT_EQ(text(-1.5e-300, 1), "    -1.5e-300");
}

TEST_F(ValueTexts, GapNumbers) {
  struct {
    double gap;
    const char* text;
  } cases[] = {{0, " is 0.00%"},        {0.0052, " is 0.52%"},      {0.009999, " is 1.00%"},
               {0.5, " is 50.00%"},     {1, " is 100.0%"},          {9.9994, " is 999.9%"},
               {12.345, " is 1235%"},   {99.99, " is 9999%"},       {100, "  > 10000%"},
               {201, "  > 10000%"},     {inf, "  > 10000%"}};
  for (const auto& c : cases) EXPECT_EQ(gapText(nullptr, c.gap), c.text) << c.gap;
  EXPECT_EQ(gapText(" (gap", 0.0052), " (gap is 0.52%");
  std::string nan = gapText("", std::nan(""));
  EXPECT_EQ(nan.rfind(" is ", 0), 0u);
  EXPECT_EQ(nan.back(), '%');
}

TEST_F(ValueTexts, RelativeGapFormula) {
  EXPECT_EQ(instance.computeGap(0, 0), 0.0);
  EXPECT_EQ(instance.computeGap(0, 1), 1.0);
  EXPECT_EQ(instance.computeGap(-200, 1), 201.0);
  EXPECT_DOUBLE_EQ(instance.computeGap(95, 100), 0.05);
  EXPECT_DOUBLE_EQ(instance.computeGap(1e-12, 0), 1e-2);
}

class Objectives : public InstanceTest {};

TEST_F(Objectives, ValuesBoundsAndGapsInTheUsersSense) {
  QacLaObjective* o = objective(false);  // maximise: stored values are negated
  EXPECT_THROW(instance.getObjValue(), QacException);
  EXPECT_EQ(instance.getObjBound(0), inf);
  EXPECT_EQ(instance.getGap(), inf);
  engine.upper = value(o, {-80});
  engine.solutions = 1;
  EXPECT_EQ(instance.getObjValue(), 80);
  EXPECT_EQ(instance.getGap(), inf);
  engine.lower = value(o, {-100});
  EXPECT_EQ(instance.getObjBound(0), 100);
  EXPECT_DOUBLE_EQ(instance.getGap(), 0.25);
  EXPECT_DOUBLE_EQ(instance.getObjGap(0), 0.25);
  EXPECT_FALSE(instance.isObjectiveMinimizing());
  EXPECT_TRUE(QacCPI::IsNotWorseThan(o, -80, 80));
  EXPECT_FALSE(QacCPI::IsNotWorseThan(o, -79, 80));
}

TEST_F(Objectives, NoObjectiveRaisesOnValueQueries) {
  engine.objective = false;
  try {
    instance.getObjValue();
    FAIL() << "no exception";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "Model has no objective.");
  }
  EXPECT_THROW(instance.getGap(), QacException);
  EXPECT_THROW(instance.getObjGap(0), QacException);
}

TEST_F(Objectives, EffectiveTolerance) {
  QacLaObjective* integral = objective(true);
  EXPECT_EQ(instance.computeEffectiveOptTolerance(), inf);
  engine.upper = value(integral, {5000});
  EXPECT_EQ(instance.computeEffectiveOptTolerance(), 0.0);
  QacLaObjective* real = model.createObjective(1, model.createPersistentFloatVar(0, 1e6, "z"));
  EXPECT_DOUBLE_EQ(instance.computeEffectiveOptTolerance(value(real, {5000})), 0.5);
  EXPECT_DOUBLE_EQ(instance.computeEffectiveOptTolerance(value(real, {0.001})), 1e-07);
  EXPECT_DOUBLE_EQ(instance.computeEffectiveOptTolerance(value(real, {0})), 1e-09);
  QacLaObjective* two = lexObjective(true, 2);
  EXPECT_EQ(instance.computeEffectiveOptTolerance(value(two, {5000, 3})), inf);
}

TEST_F(Objectives, LexicographicGapWaitsForEarlierCriteria) {
  QacLaObjective* two = lexObjective(true, 2);
  engine.upper = value(two, {10, 50});
  engine.lower = value(two, {8, 40});
  EXPECT_DOUBLE_EQ(instance.getObjGap(0), 0.2);
  EXPECT_EQ(instance.getObjGap(1), inf);
  engine.lower = value(two, {10, 40});
  EXPECT_DOUBLE_EQ(instance.getObjGap(1), 0.2);

  engine.lower = value(two, {8, 40});
  EXPECT_TRUE(instance.printGap(" (gap", engine.lower, engine.upper, ")"));
  EXPECT_EQ(output(), " (gap is 20.00% @ crit. 1 of 2)");
  engine.lower = value(two, {10, 40});
  instance.printGap(" (gap", engine.lower, engine.upper, ")");
  EXPECT_EQ(output(), " (gap is 20.00% @ crit. 2 of 2)");
  engine.lower = value(two, {10, 50});
  instance.printGap(" (gap", engine.lower, engine.upper, ")");
  EXPECT_EQ(output(), " (gap is 0.00%)");
}

TEST_F(Objectives, GapPrinterConditions) {
  QacLaObjective* o = objective(true);
  QacLaObjectiveValue* lower = value(o, {90});
  QacLaObjectiveValue* upper = value(o, {100});
  EXPECT_FALSE(instance.printGap(" (gap", nullptr, upper, ")"));
  EXPECT_FALSE(instance.printGap(" (gap", lower, nullptr, ")"));
  EXPECT_TRUE(instance.printGap(" (gap", lower, upper, ")"));
  EXPECT_EQ(output(), " (gap is 10.00%)");
  EXPECT_TRUE(instance.printGap(" (gap", lower, value(o, {inf}), ")"));
  EXPECT_EQ(output(), "");
  instance.setIntParameter(LogDisplayGap, Off);
  EXPECT_FALSE(instance.printGap(" (gap", lower, upper, ")"));
  EXPECT_EQ(output(), "");
}

TEST_F(Objectives, BoundLines) {
  QacLaObjective* o = objective(false);
  QacLaObjectiveValue* lower = value(o, {-120});
  QacLaObjectiveValue* upper = value(o, {-100});
  instance.printLowerBound(lower, upper, 1);
  EXPECT_EQ(output(), " ! Improved upper bound: 120, gap is 20.00%\n");
  instance.printLowerBound(lower, upper, 0);
  EXPECT_EQ(output(), "120, gap is 20.00%");
  instance.printNewLowerBoundLine(lower, upper);
  EXPECT_EQ(output(), " + New bound is 120 (gap is 20.00%)\n");
  instance.printNewLowerBoundLine(nullptr, upper);
  EXPECT_EQ(output(), "");
  instance.printGapLowerBoundLine(lower, upper);
  EXPECT_EQ(output(), " ! Gap is 20.00% (upper bound = 120)\n");
  instance.printGapLowerBoundLine(lower, nullptr);
  EXPECT_EQ(output(), " ! Gap = n/a      (upper bound = 120)\n");
}

TEST(SearchStatus, FromFailStatusAndSearchState) {
  struct {
    bool inSearch;
    long failStatus;
    long mode;
    long status;
    long cause;
  } cases[] = {
      {true, SearchStoppedByAbort, 3, SearchStopped, SearchStoppedByAbort},
      {true, SearchHasNotFailed, 3, SearchOngoing, SearchHasNotBeenStopped},
      {true, SearchStoppedByLimit, 3, SearchOngoing, SearchHasNotBeenStopped},
      {false, SearchStoppedByLimit, 3, SearchStopped, SearchStoppedByLimit},
      {false, SearchStoppedByExit, 3, SearchStopped, SearchStoppedByExit},
      {false, SearchStoppedByAbort, 3, SearchStopped, SearchStoppedByAbort},
      {false, UnknownFailureStatus, 3, SearchStopped, SearchStoppedByUnknownCause},
      {false, SearchHasFailedNormally, 3, SearchCompleted, SearchHasNotBeenStopped},
      {false, SearchStoppedByLabel, 3, SearchCompleted, SearchHasNotBeenStopped},
      {false, SearchHasNotFailed, 3, SearchCompleted, SearchHasNotBeenStopped},
      {false, SearchHasNotFailed, 2, SearchNotStarted, SearchHasNotBeenStopped},
      {false, SearchStoppedByException, 3, SearchNotStarted, SearchStoppedByUnknownCause},
      {false, 42, 3, SearchNotStarted, SearchHasNotBeenStopped},
  };
  ScriptedEngine engine;
  QacCPI instance;
  instance.setEngineView(&engine);
  for (const auto& c : cases) {
    engine.inSearch = c.inSearch;
    engine.failStatus = c.failStatus;
    engine.mode = c.mode;
    EXPECT_EQ(instance.computeSearchStatus(), c.status) << c.inSearch << " " << c.failStatus << " " << c.mode;
    EXPECT_EQ(instance.computeSearchStopCause(), c.cause) << c.inSearch << " " << c.failStatus << " " << c.mode;
  }
}

TEST_F(Objectives, AlgorithmStatus) {
  QacLaObjective* o = objective(true);
  engine.mode = 2;
  EXPECT_EQ(instance.getAlgorithmStatus(), 0);
  engine.proof = true;
  EXPECT_EQ(instance.getAlgorithmStatus(), 2);
  engine.solutions = 1;
  engine.upper = value(o, {3});
  EXPECT_EQ(instance.getAlgorithmStatus(), 3);
  engine.proof = false;
  EXPECT_EQ(instance.getAlgorithmStatus(), 1);
  engine.objective = false;
  engine.proof = true;
  EXPECT_EQ(instance.getAlgorithmStatus(), 1);
  engine.mode = 1;
  EXPECT_EQ(instance.getAlgorithmStatus(), 0);
}

}  // namespace
