// Parameters and their users: links, change notices newest first, the end of
// every use, and the records that parameter managers keep.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/collections/parameter.h"
#include "modelling/env/env.h"
#include "tests/modelling/env/fixtures.h"

namespace {

std::vector<std::string> events;

// A user that records its hooks; a hook may run an action on the link.
class User : public envtest::Item {
public:
  User(QorEnvI* env, std::string name) : envtest::Item(env), label(std::move(name)) {}
  void changeParameter(const QorParameterExtractableLinkI* link) override {
    events.push_back("change " + label);
    if (onChange) onChange(const_cast<QorParameterExtractableLinkI*>(link));
  }
  void endParameter(const QorParameterExtractableLinkI* link) override {
    events.push_back("end " + label);
    if (onEnd) onEnd(const_cast<QorParameterExtractableLinkI*>(link));
  }
  std::string label;
  std::function<void(QorParameterExtractableLinkI*)> onChange, onEnd;
};

class Table : public QorParameterI {
public:
  Table(QorEnvI* env, const char* name, void* object = nullptr) : QorParameterI(env, name, object) { ++alive; }
  Table(QorGenAlloc* alloc, const char* name) : QorParameterI(alloc, name, nullptr) { ++alive; }
  ~Table() override { --alive; }
  QorParameterI* makeCopy() const override { return new (getAllocator()) Table(getAllocator(), getName()); }
  void unsetExtractedObject(QorParameterManagerI*, void* object) override {
    events.push_back("unset " + std::to_string(reinterpret_cast<intptr_t>(object)));
  }
  static inline int alive = 0;
};

void* tag(intptr_t n) { return reinterpret_cast<void*>(n); }

class ParameterTest : public ::testing::Test {
protected:
  void SetUp() override { events.clear(); }
  void TearDown() override { env.end(); }
  QorEnvI* e() { return env.getImpl(); }
  QorEnv env;
};

TEST_F(ParameterTest, LinksAreCountedAndNotifiedNewestFirst) {
  auto* table = new (e()) Table(e(), "distances");
  User a(e(), "a"), b(e(), "b");
  QorParameterExtractableLinkI* first = table->linkExtractable(&a, tag(1));
  QorParameterExtractableLinkI* second = table->linkExtractable(&a, tag(1));
  table->linkExtractable(&b, nullptr);
  EXPECT_EQ(table->getNbReference(), 3);
  EXPECT_TRUE(table->isParameterOf(&a, tag(1)));
  EXPECT_FALSE(table->isParameterOf(&a, tag(2)));
  table->notifyChange();
  EXPECT_EQ(events, (std::vector<std::string>{"change b", "change a", "change a"}));
  EXPECT_EQ(first->remove(), table);
  EXPECT_TRUE(table->isParameterOf(&a, tag(1)));
  second->remove();
  EXPECT_FALSE(table->isParameterOf(&a, tag(1)));
  EXPECT_EQ(table->getNbReference(), 1);
  std::ostringstream out;
  table->display(out);
  EXPECT_EQ(out.str(), "QorParameterI distances\n");
  QorParameterI* copy = table->makeCopy();
  EXPECT_STREQ(copy->getName(), "distances");
  EXPECT_EQ(copy->getNbReference(), 0);
  delete copy;
  delete table;
}

// Hooks that take their own link or the next one out leave the walk on live links.
TEST_F(ParameterTest, HooksMayRemoveLinksWhileNotified) {
  auto* table = new (e()) Table(e(), nullptr);
  User a(e(), "a"), b(e(), "b"), c(e(), "c");
  QorParameterExtractableLinkI* linkA = table->linkExtractable(&a, nullptr);
  table->linkExtractable(&b, nullptr);
  table->linkExtractable(&c, nullptr);
  c.onChange = [](QorParameterExtractableLinkI* self) { self->remove(); };
  b.onChange = [linkA](QorParameterExtractableLinkI*) { linkA->remove(); };
  table->notifyChange();
  EXPECT_EQ(events, (std::vector<std::string>{"change c", "change b"}));
  EXPECT_EQ(table->getNbReference(), 1);
  delete table;
}

TEST_F(ParameterTest, EndReachesUsersAddedByTheHooks) {
  int before = Table::alive;
  auto* table = new (e()) Table(e(), "t");
  User a(e(), "a"), late(e(), "late");
  table->linkExtractable(&a, nullptr);
  a.onEnd = [&late](QorParameterExtractableLinkI* link) { link->getParameter()->linkExtractable(&late, nullptr); };
  delete table;
  EXPECT_EQ(events, (std::vector<std::string>{"end a", "end late"}));
  EXPECT_EQ(Table::alive, before);
}

TEST_F(ParameterTest, OrphansAreEndedOnlyWhenTheyHaveAnObject) {
  int before = Table::alive;
  User a(e(), "a");
  auto* owned = new (e()) Table(e(), "owned", tag(9));
  auto* kept = new (e()) Table(e(), "kept");
  owned->linkExtractable(&a, nullptr)->removeAndDestroyOrphan();
  kept->linkExtractable(&a, nullptr)->removeAndDestroyOrphan();
  EXPECT_EQ(Table::alive, before + 1);
  EXPECT_EQ(kept->getNbReference(), 0);
  delete kept;
}

TEST_F(ParameterTest, RecordsMoveToTheFrontAndManagersKeepTheFirstObject) {
  auto* table = new (e()) Table(e(), "t");
  QorParameterManagerI m1(e()), m2(e());
  table->setExtractedObject(&m1, tag(1));
  table->setExtractedObject(&m2, tag(2));
  EXPECT_EQ(table->getExtractedObject(&m1), tag(1));
  EXPECT_EQ(table->getExtractedObject(&m2), tag(2));
  table->unextract(&m1);
  EXPECT_EQ(events, (std::vector<std::string>{"unset 1"}));
  EXPECT_EQ(table->getExtractedObject(&m1), nullptr);
  m2.manage(table, tag(3));  // a record of m2 exists: its object stays
  EXPECT_EQ(m2.getExtractedObject(table), tag(2));
  m2.unManage(table);
  EXPECT_EQ(table->getExtractedObject(&m2), nullptr);
  m2.unManage(table);  // nothing listed: nothing happens
  m1.manage(table, tag(4));
  EXPECT_EQ(m1.getExtractedObject(table), tag(4));
  m1.clear();
  EXPECT_EQ(table->getExtractedObject(&m1), nullptr);
  delete table;
}

TEST_F(ParameterTest, EndingEitherSideReleasesTheOther) {
  int before = Table::alive;
  {
    QorParameterManagerI manager(e());
    auto* twice = new (e()) Table(e(), "twice");
    auto* once = new (e()) Table(e(), "once");
    manager.manage(twice, tag(1));
    manager.manage(once, tag(2));
    manager.manage(twice, tag(3));
    EXPECT_EQ(Table::alive, before + 2);
  }  // each parameter ended once, although one was listed twice
  EXPECT_EQ(Table::alive, before);

  QorParameterManagerI survivor(e());
  auto* table = new (e()) Table(e(), "t");
  survivor.manage(table, tag(5));
  delete table;  // takes its entry out of the manager
  events.clear();
  survivor.clear();
  EXPECT_TRUE(events.empty());
}

}  // namespace
