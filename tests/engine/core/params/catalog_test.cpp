#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "engine/core/info/info_catalog.h"
#include "params_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxInt = 9007199254740991.0;

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(QacParameterCatalog, HoldsEveryParameterOnceInNameOrder) {
  const QacParameterCatalog* c = Catalog();
  ASSERT_EQ(497, c->getNumberOfDescriptors());
  EXPECT_EQ(497, c->getNameTableSize());
  EXPECT_EQ(497, c->getIdTableSize());
  EXPECT_EQ(256, c->getNameBucketCount());
  EXPECT_EQ(256, c->getIdBucketCount());
  long ints = 0, nums = 0, pointers = 0, visible = 0;
  std::set<int64_t> ids;
  for (int64_t i = 0; i < c->getNumberOfDescriptors(); ++i) {
    const QacParameterCatalog::Descriptor* d = c->getDescriptor(i);
    if (i > 0) {
      EXPECT_LT(std::strcmp(c->getDescriptor(i - 1)->name, d->name), 0) << d->name;
    }
    EXPECT_TRUE(ids.insert(d->id).second) << d->name;
    // Each id and each spelling of the name finds this very descriptor.
    EXPECT_EQ(d, c->getDescriptorById(d->id));
    EXPECT_EQ(d, c->getDescriptorByName(lower(d->name).c_str()));
    EXPECT_EQ(d, c->getDescriptorByName(upper(d->name).c_str()));
    ints += d->type == QacCommon::Int;
    nums += d->type == QacCommon::Num;
    pointers += d->type < QacCommon::Int;
    visible += d->hidden == 0;
    // The id blocks: public Int, public Num, pointers, internal Int, internal Num.
    if (d->type == QacCommon::Int)
      EXPECT_TRUE(d->hidden ? d->id >= 1030 && d->id <= 1302 : d->id >= 1 && d->id <= 158) << d->name;
    else if (d->type == QacCommon::Num)
      EXPECT_TRUE(d->hidden ? d->id >= 1303 && d->id <= 1365 : d->id >= 1001 && d->id <= 1026) << d->name;
    else
      EXPECT_TRUE(d->hidden && d->id >= 1027 && d->id <= 1029) << d->name;
    if (d->type >= QacCommon::Int) {
      EXPECT_TRUE(d->isInDomain(d->defaultValue)) << d->name;
    } else {
      EXPECT_EQ(0, d->min);
      EXPECT_EQ(0, d->max);
      EXPECT_EQ(0, d->defaultValue);
    }
    // Symbolic numbers other than Auto form the run min..max.
    if (d->symbolic) {
      ASSERT_GT(d->numberOfValues, 0) << d->name;
      int64_t expected = int64_t(d->min);
      bool hasAuto = false;
      for (int64_t k = 0; k < d->numberOfValues; ++k) {
        if (d->values[k] == -1) {
          hasAuto = true;
          continue;
        }
        EXPECT_EQ(expected++, d->values[k]) << d->name;
      }
      EXPECT_EQ(int64_t(d->max) + 1, expected) << d->name;
      EXPECT_EQ(hasAuto, d->autoIsInDomain != 0) << d->name;
    } else {
      EXPECT_EQ(nullptr, d->values) << d->name;
    }
  }
  EXPECT_EQ(407, ints);
  EXPECT_EQ(87, nums);
  EXPECT_EQ(3, pointers);
  EXPECT_EQ(158, visible);
}

// Selected rows with every field.
TEST(QacParameterCatalog, RowsCarryTheirFields) {
  const struct {
    const char* name;
    int64_t id;
    QacCommon::ParamType type;
    int64_t hidden, resettable, symbolic;
    double min, max, defaultValue;
    int64_t autoIsInDomain, numberOfValues;
  } rows[] = {
      {"AllDiffInferenceLevel", 2, QacCommon::Int, 0, 1, 1, 2, 6, 2, 0, 5},
      {"DefaultInferenceLevel", 1, QacCommon::Int, 0, 1, 1, 3, 6, 4, 0, 4},
      {"SearchType", 13, QacCommon::Int, 0, 1, 1, 24, 29, -1, 1, 7},
      {"Workers", 25, QacCommon::Int, 0, 1, 0, 1, kMaxInt, -1, 1, 0},
      {"LogVerbosity", 11, QacCommon::Int, 0, 1, 1, 20, 23, 22, 0, 4},
      {"MultiPointReduceIntervalPrecedences", 97, QacCommon::Int, 0, 1, 1, 0, 1, 0, 1, 3},
      {"ParallelIterativeDivingWorkerIdMask", 133, QacCommon::Int, 0, 1, 0, 0, 4503599627370495.0, 0, 1, 0},
      {"TimeLimit", 1003, QacCommon::Num, 0, 1, 0, 0, kInf, kInf, 0, 0},
      {"ObjectiveLimit", 1016, QacCommon::Num, 0, 1, 0, -kInf, kInf, kInf, 0, 0},
      {"LowerBoundEffort", 1006, QacCommon::Num, 0, 1, 0, -1, std::numeric_limits<double>::max(), 1, 0, 0},
      {"OptimalityTolerance", 1001, QacCommon::Num, 0, 1, 0, 0, kInf, 1e-09, 0, 0},
      {"MemorizeSolution", 1252, QacCommon::Int, 1, 0, 1, 0, 1, 1, 0, 2},
      {"RestartMinGoalRun", 1173, QacCommon::Int, 1, 1, 0, 1, kInf, 30, 0, 0},
      {"MultiPointFailLimit", 1364, QacCommon::Num, 1, 1, 0, -2, kMaxInt, -1, 1, 0},
      {"IntegerObjectiveInductionsVerbosity", IdOf("IntegerObjectiveInductionsVerbosity"), QacCommon::Int, 1, 1, 1,
       20, 22, Descriptor("IntegerObjectiveInductionsVerbosity")->defaultValue, 0, 3},
      {"LayerModel", 1027, QacCommon::LayerModel, 1, 1, 0, 0, 0, 0, 0, 0},
      {"LayerStartingPoint", 1028, QacCommon::LayerSolution, 1, 1, 0, 0, 0, 0, 0, 0},
      {"OutputCallbackMap", 1029, QacCommon::CallbackMap, 1, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    const QacParameterCatalog::Descriptor* d = Descriptor(r.name);
    ASSERT_NE(nullptr, d) << r.name;
    EXPECT_STREQ(r.name, d->name);
    EXPECT_EQ(r.id, d->id) << r.name;
    EXPECT_EQ(r.type, d->type) << r.name;
    EXPECT_EQ(r.hidden, d->hidden) << r.name;
    EXPECT_EQ(r.resettable, d->resettable) << r.name;
    EXPECT_EQ(r.symbolic, d->symbolic) << r.name;
    EXPECT_EQ(r.min, d->min) << r.name;
    EXPECT_EQ(r.max, d->max) << r.name;
    EXPECT_EQ(r.defaultValue, d->defaultValue) << r.name;
    EXPECT_EQ(r.autoIsInDomain, d->autoIsInDomain) << r.name;
    EXPECT_EQ(r.numberOfValues, d->numberOfValues) << r.name;
  }
  // Only two parameters survive a reset.
  std::set<std::string> kept;
  for (int64_t i = 0; i < Catalog()->getNumberOfDescriptors(); ++i)
    if (!Catalog()->getDescriptor(i)->resettable) kept.insert(Catalog()->getDescriptor(i)->name);
  EXPECT_EQ((std::set<std::string>{"MemorizeSolution", "OutputCallbackMap"}), kept);
}

TEST(QacParameterCatalog, LooksUpOnlyWhatItHolds) {
  const QacParameterCatalog* c = Catalog();
  for (int64_t id : {0L, -5L, 8L, 17L, 1017L, 1020L, 1366L}) EXPECT_EQ(nullptr, c->getDescriptorById(id)) << id;
  for (const char* name : {"", "TimeLimitX", "TimeLimi", "Time Limit", "Auto"})
    EXPECT_EQ(nullptr, c->getDescriptorByName(name)) << name;
  EXPECT_EQ(c->getDescriptorById(1003), c->getDescriptorByName("tImElImIt"));
  // Equal in their first 24 bytes, so one chain: the full names still tell them apart.
  const char* a = "MultiPointIntervalPrecedenceCompressionThreshold";
  const char* b = "MultiPointIntervalPrecedenceReductionAutoLimit";
  ASSERT_EQ(0, strncasecmp(a, b, 24));
  EXPECT_EQ(1234, c->getDescriptorByName(a)->id);
  EXPECT_EQ(1235, c->getDescriptorByName(b)->id);
  EXPECT_EQ(nullptr, c->getDescriptorByName("MultiPointIntervalPrecedenceX"));
}

TEST(QacParameterCatalog, DomainTest) {
  const double nan = std::nan("");
  const struct {
    const char* name;
    double value;
    bool in;
  } cases[] = {
      {"Workers", -1, true},           {"Workers", 0, false},
      {"Workers", 2.5, false},         {"Workers", 1, true},
      {"BranchLimit", -1, false},      {"BranchLimit", kMaxInt, true},
      {"BranchLimit", kMaxInt + 1, false},
      {"BranchLimit", nan, false},     {"TimeLimit", kInf, true},
      {"TimeLimit", nan, false},       {"TimeLimit", -1, false},
      {"TimeLimit", 0.25, true},       {"RestartMinGoalRun", kMaxInt, true},
      {"RestartMinGoalRun", kMaxInt + 1, false},
      {"RestartMinGoalRun", kInf, false},
      {"RestartExtendProportion", -1, true},
      {"RestartExtendProportion", -1.5, false},
      {"LowerBoundEffort", -1, true},  {"DefaultInferenceLevel", 2, false},
      {"AllDiffInferenceLevel", 2, true},
      {"SearchType", 23, false},       {"SearchType", 24, true},
      {"SearchType", 29, true},        {"SearchType", 30, false},
      {"SearchType", -1, true},        {"PresolveLevel", 3, false},
      {"TimeNetDelayInferenceLevel", 6, true},
      {"MultiPointFailLimit", -1, true},
      {"MultiPointFailLimit", -2.5, false},
      {"ObjectiveLimit", -kInf, true}, {"LayerModel", 0, false},
      {"LayerStartingPoint", -1, false},
      {"OutputCallbackMap", 0, false},
  };
  for (const auto& k : cases) EXPECT_EQ(k.in, Descriptor(k.name)->isInDomain(k.value)) << k.name << " " << k.value;
}

TEST(QacSymbolicValueCatalog, NamesAndNumbers) {
  const QacSymbolicValueCatalog* s = SharedCatalog().getSymbolicValueCatalog();
  ASSERT_EQ(50, s->getNumberOfValues());
  EXPECT_EQ(50, s->getNameTableSize());
  EXPECT_EQ(50, s->getNumberTableSize());
  EXPECT_EQ(32, s->getNameBucketCount());
  EXPECT_EQ(32, s->getNumberBucketCount());
  for (const char* n : {"Restart", "restart", "RESTART"}) EXPECT_EQ(30, s->valueIndex(n)) << n;
  for (const char* n : {"Restarts", "", "Restar"}) EXPECT_EQ(-1, s->valueIndex(n)) << n;
  const struct {
    double number;
    const char* name;
  } numbers[] = {{1.0, "On"},       {-1.0, "Auto"}, {0.0, "Off"},      {22, "Normal"},        {45, "SearchCompleted"},
                 {50, "MultipleLines"}, {38, nullptr}, {39, nullptr}, {0.5, nullptr}, {-0.0, nullptr}};
  for (const auto& k : numbers) {
    const char* name = s->getSymbolicValueName(k.number);
    if (k.name)
      EXPECT_STREQ(k.name, name) << k.number;
    else
      EXPECT_EQ(nullptr, name) << k.number;
  }
  // Registration order is the byte order of the names, and the iterator walks it.
  int64_t count = 0;
  const char* previous = "";
  for (QacSymbolicValueCatalog::Iterator it(s); it.ok(); ++it, ++count) {
    EXPECT_LT(std::strcmp(previous, (*it)->name), 0);
    EXPECT_EQ(count, s->valueIndex((*it)->name));
    previous = (*it)->name;
  }
  EXPECT_EQ(50, count);
}

TEST(QacCatalog, ReleasesEverythingItBuilt) {
  CountingAllocator allocator;
  {
    QacCatalog catalog(&allocator);
    EXPECT_EQ(catalog.getSymbolicValueCatalog(), catalog.getParameterCatalog()->getSymbolicValueCatalog());
    ASSERT_NE(nullptr, catalog.getInfoCatalog());
    EXPECT_EQ(catalog.getSymbolicValueCatalog(), catalog.getInfoCatalog()->getSymbolicValueCatalog());
    EXPECT_EQ(79, catalog.getInfoCatalog()->getNumberOfDescriptors());
    EXPECT_GT(allocator.liveBlocks(), 497u * 2);
  }
  EXPECT_EQ(0u, allocator.liveBlocks());
}

// Memory that runs out while the symbolic values or the parameters are being
// registered: the exception passes and nothing stays allocated.
TEST(QacCatalog, FailedBuildReleasesWhatItTook) {
  CountingAllocator probe;
  { QacCatalog full(&probe); }
  CountingAllocator infoProbe;
  {
    QacInfoCatalog info(&infoProbe, nullptr);
    info.initialize();
  }
  // The last allocation before the info catalog's own registrations.
  const long last = probe.allocations() - infoProbe.allocations();
  for (long n : {0L, 1L, 2L, 3L, 7L, 60L, 120L, 121L, last / 2, last / 2 + 1, last - 2, last - 1, last}) {
    CountingAllocator allocator;
    allocator.failAfter(n);
    try {
      QacCatalog catalog(&allocator);
      ADD_FAILURE() << "built although allocation " << n << " failed";
    } catch (const QacException& e) {
      EXPECT_EQ(QacNoMoreMemoryCode, e.getCode());
    }
    EXPECT_EQ(0u, allocator.liveBlocks()) << "after failing allocation " << n;
  }
}

}  // namespace

namespace {

// Registration by hand: the trailing values are copied, and a name or id
// registered again points to the newest descriptor.
TEST(QacParameterCatalog, AddParameterCopiesItsValues) {
  CountingAllocator allocator;
  {
    QacSymbolicValueCatalog symbols(&allocator);
    symbols.initialize();
    QacParameterCatalog catalog(&allocator, &symbols);
    catalog.addParameter("Level", QacCommon::Int, 7, 0, 1, 1, 2, 4, 3, 1, 4, -1L, 2L, 3L, 4L);
    catalog.addParameter("Plain", QacCommon::Num, 8, 1, 0, 0, 0.0, 1.0, 0.5, 0, 0);
    const QacParameterCatalog::Descriptor* level = catalog.getDescriptorByName("LEVEL");
    ASSERT_NE(nullptr, level);
    ASSERT_EQ(4, level->numberOfValues);
    EXPECT_EQ((std::vector<int64_t>{-1, 2, 3, 4}), std::vector<int64_t>(level->values, level->values + 4));
    EXPECT_EQ(nullptr, catalog.getDescriptorById(8)->values);
    EXPECT_EQ(level, catalog.getDescriptorById(7));
    catalog.addParameter("level", QacCommon::Int, 9, 0, 1, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(9, catalog.getDescriptorByName("Level")->id);
    EXPECT_EQ(level, catalog.getDescriptorById(7));
    EXPECT_EQ(3, catalog.getNumberOfDescriptors());
    EXPECT_EQ(2, catalog.getNameTableSize());
  }
  EXPECT_EQ(0u, allocator.liveBlocks());
}

}  // namespace
