#include <gtest/gtest.h>

#include <vector>

#include "mip/extraction/extractor.h"

namespace {

struct Entry {
  long tag;
  long pad[3];
};

long tagAt(const QorPluginRegistryBase& r, long i) { return static_cast<const Entry*>(r.lookup(i))->tag; }

TEST(ShortRegistry, FewHighEntriesNeedNoTable) {
  Entry def{-1, {}};
  QorPluginRegistryBase r(sizeof(Entry), &def);
  for (long i : {5000L, 700L, 90000L}) {
    Entry e{i, {}};
    r.setRegistry(i, &e);
  }
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.entries, nullptr);
  EXPECT_EQ(tagAt(r, 5000), 5000);
  EXPECT_EQ(tagAt(r, 700), 700);
  EXPECT_EQ(tagAt(r, 90000), 90000);
  EXPECT_EQ(tagAt(r, 701), -1);
  EXPECT_EQ(tagAt(r, 700 + 64), -1);  // shares the mask bit of 700
  EXPECT_EQ(tagAt(r, -3), -1);
  Entry again{7, {}};
  r.setRegistry(700, &again);  // a later registration replaces the earlier one
  EXPECT_EQ(tagAt(r, 700), 7);
  EXPECT_EQ(r.count, 0);
}

TEST(ShortRegistry, EntriesMoveToTheTableWhenTheListIsFullOrALowIndexComes) {
  struct Case {
    const char* name;
    std::vector<long> indexes;
  };
  std::vector<long> many;
  for (long i = 0; i <= QorPluginRegistryBase::kShort; ++i) many.push_back(100 + 3 * i);
  std::vector<Case> cases = {{"full_list", many}, {"low_index_after_high_ones", {400, 300, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entry def{-1, {}};
    QorPluginRegistryBase r(sizeof(Entry), &def);
    for (long i : c.indexes) {
      Entry e{i, {}};
      r.setRegistry(i, &e);
    }
    EXPECT_GT(r.count, c.indexes.front());
    for (long i : c.indexes) EXPECT_EQ(tagAt(r, i), i);
    EXPECT_EQ(tagAt(r, 1), -1);
    Entry late{99, {}};
    r.setRegistry(c.indexes.back(), &late);
    EXPECT_EQ(tagAt(r, c.indexes.back()), 99);
  }
}

}  // namespace
