#include "language/printer/profiler_default.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "modelling/env/env.h"

namespace {

// Readings the test sets: a clock, a current figure and a peak.
class FakeProvider : public ProfilerInfoProvider {
 public:
  double now = 100.0;
  long memory = 0;
  long peak = 0;
  double doGetCurrentTime() override { return now; }
  void doGetCurrentMemory(long& peakOut, long& current) override {
    if (peakOut < peak) peakOut = peak;
    current = memory;
  }
};

using Node = QorKalDefaultProfilerI::Node;

// A node of a hand-made tree, for the report's layout.
class FixedNode : public Node {
 public:
  FixedNode(QorEnvI* env, int section, const char* name, double time, double self, long peak, long local, long count,
            unsigned long nodes)
      : Node(env), section(section), name(name), time(time), self(self), peak(peak), local(local), count(count),
        nodes(nodes) {}
  QorKalProfilerI::Section getSection() const override { return section; }
  const char* getName() const override { return name; }
  bool hasLocation() const override { return false; }
  const QorKalLocationI& getLocation() const override { throw QorKalAssertFailed(__FILE__, __LINE__); }
  double getTime() const override { return time; }
  double getSelfTime() const override { return self; }
  long getPeakMemory() const override { return peak; }
  long getLocalMemory() const override { return local; }
  long getCount() const override { return count; }
  unsigned long getNodes() const override { return nodes; }
  bool isRoot() const override { return parent == nullptr; }
  const Node& getParent() const override { return *parent; }
  bool isLeaf() const override { return child == nullptr; }
  const Node& getFirstChild() const override { return *child; }
  bool isLast() const override { return next == nullptr; }
  const Node& getNext() const override { return *next; }

  int section;
  const char* name;
  double time, self;
  long peak, local, count;
  unsigned long nodes;
  const Node* parent = nullptr;
  const Node* child = nullptr;
  const Node* next = nullptr;
};

class DefaultProfiler : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  void TearDown() override { env.end(); }

  // Visits every node of the tree below and beside n.
  static void Walk(const Node& n, const std::function<void(const Node&)>& visit) {
    for (const Node* c = &n; c; c = c->isLast() ? nullptr : &c->getNext()) {
      visit(*c);
      if (!c->isLeaf()) Walk(c->getFirstChild(), visit);
    }
  }
  static const Node* Find(const Node& root, const char* name) {
    const Node* found = nullptr;
    Walk(root, [&](const Node& n) {
      if (!found && n.getName() && std::string(n.getName()) == name) found = &n;
    });
    return found;
  }
};

}  // namespace

TEST_F(DefaultProfiler, MemorySummaryPicksTheUnitAndTrimsZeros) {
  struct Case {
    long bytes;
    const char* text;
  } cases[] = {
      {0, "       0 B"},         {1023, "    1023 B"},       {1024, "       1 K"},
      {1536, "     1.5 K"},      {1048575, "1023.999 K"},    {1048576, "       1 M"},
      {1073741824, "       1 G"}, {-1536, "    -1.5 K"},     {5L << 30, "       5 G"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    QorKalDefaultProfilerI::FormatMemoryAsSummary(out, c.bytes);
    EXPECT_EQ(out.str(), c.text) << c.bytes;
  }
}

TEST_F(DefaultProfiler, ReportLayoutOfAHandMadeTree) {
  FixedNode root(e(), QorKalProfilerI::ROOT, "", 2.5, 0.5, 5L << 20, 512 * 1024, 1, 3);
  FixedNode load(e(), QorKalProfilerI::LOAD_MODEL, "", 1.25, 1.25, 3670016, 1536, 1, 1);
  FixedNode ct(e(), QorKalProfilerI::EXTRACT, "ct1", 0.75, 0.75, 0, -2048, 4, 1);
  root.child = &load;
  load.parent = ct.parent = &root;
  load.next = &ct;
  std::ostringstream out;
  out.precision(9);
  QorKalDefaultProfilerI::PrintReport(out, root, root, 0);
  EXPECT_EQ(out.str(),
            "Profiler Report\n"
            "     Time      PeakMemory      SelfTime        LocalMem       Count  Nodes Description\n"
            "    2.500  100%       5 M  100%   0.500   20%     512 K   10%     1      3  TOTAL \n"
            "    1.250   50%     3.5 M   70%   1.250   50%     1.5 K    0%     1      1    LOADING MODEL \n"
            "    0.750   30%       0 B    0%   0.750   30%      -2 K   -0%     4      1    EXTRACTING ct1\n");
  EXPECT_EQ(out.precision(), 9);
  EXPECT_EQ(QorKalDefaultProfilerI::GetPercentage(0, 0), 0);
  EXPECT_EQ(QorKalDefaultProfilerI::GetPercentage(3, 1e-9), 100);
  EXPECT_EQ(QorKalDefaultProfilerI::GetPercentage(-3, 0), -100);
}

// The figures of a real run add up: the self times of all sections make the
// run's total, no section outlasts its parent, and node counts match the tree.
TEST_F(DefaultProfiler, SectionTimesAddUpToTheRun) {
  QorKalDefaultProfilerI p(e());
  std::vector<std::vector<char>> keep;
  auto work = [&](int n) {
    for (int i = 0; i < n; ++i) keep.emplace_back(4096, 'x');
    volatile double x = 0;
    for (int i = 0; i < 200000; ++i) x = x + std::sqrt((double)i);
  };
  p.enterSection(QorKalProfilerI::READ_DEFINITION, "m");
  work(3);
  p.exitSection(QorKalProfilerI::READ_DEFINITION);
  p.enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  p.enterSection(QorKalProfilerI::LOAD_DATA, "d.dat");
  work(5);
  p.exitSection(QorKalProfilerI::LOAD_DATA);
  p.enterInit("x");
  work(2);
  p.exitInit("x");
  work(1);
  p.exitSection(QorKalProfilerI::LOAD_MODEL);
  p.enterSection(QorKalProfilerI::POST_PROCESSING, nullptr);
  work(2);  // left open: closing the tree closes it

  const Node& root = p.getRoot();
  double selfSum = 0;
  unsigned long count = 0;
  Walk(root, [&](const Node& n) {
    selfSum += n.getSelfTime();
    ++count;
    EXPECT_GE(n.getTime(), 0);
    if (!n.isRoot()) EXPECT_LE(n.getTime(), n.getParent().getTime() + 1e-9);
    if (!n.isRoot()) EXPECT_LE(n.getPeakMemory(), n.getParent().getPeakMemory());
  });
  EXPECT_NEAR(selfSum, root.getTime(), 1e-9);
  EXPECT_EQ(root.getNodes(), count);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(root.getSection(), QorKalProfilerI::ROOT);
  const Node* load = Find(root, "d.dat");
  ASSERT_TRUE(load);
  EXPECT_EQ(load->getParent().getSection(), QorKalProfilerI::LOAD_MODEL);
  EXPECT_EQ(load->getNext().getSection(), QorKalProfilerI::INIT);

  std::ostringstream report;
  p.printReport(report);
  std::ostringstream again;
  p.printReport(again);
  EXPECT_EQ(report.str(), again.str());
  EXPECT_NE(report.str().find("     1      1      LOADING DATA d.dat\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("     1      1      INIT x\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("  POST PROCESSING \n"), std::string::npos) << report.str();
}

TEST_F(DefaultProfiler, ReenteredSectionsAccumulateInOneNode) {
  QorKalDefaultProfilerI p(e());
  FakeProvider fake;
  p.enterSection(QorKalProfilerI::LOAD_MODEL, nullptr);
  p.pushProvider(fake);
  for (int i = 0; i < 3; ++i) {
    p.reenterSection(QorKalProfilerI::VORAX, "Probing");
    fake.now += 1.5;
    fake.memory += 1024 * (i + 1);
    p.exitSection(QorKalProfilerI::VORAX);
    p.enterSection(QorKalProfilerI::OTHER, "between");
    fake.now += 10;
    p.exitSection(QorKalProfilerI::OTHER);
  }
  // Same name, another kind: a node of its own.
  p.reenterSection(QorKalProfilerI::EXTRACT, "Probing");
  p.exitSection(QorKalProfilerI::EXTRACT);
  p.popProvider(fake);
  const Node& root = p.getRoot();
  const Node& load = root.getFirstChild();
  const Node& probing = load.getFirstChild();
  EXPECT_EQ(probing.getSection(), QorKalProfilerI::VORAX);
  EXPECT_EQ(probing.getCount(), 3);
  EXPECT_DOUBLE_EQ(probing.getTime(), 4.5);
  EXPECT_EQ(probing.getLocalMemory(), 2048);  // 6 K over three entries
  int others = 0, extracts = 0;
  for (const Node* n = &probing; n; n = n->isLast() ? nullptr : &n->getNext()) {
    others += n->getSection() == QorKalProfilerI::OTHER;
    extracts += n->getSection() == QorKalProfilerI::EXTRACT;
  }
  EXPECT_EQ(others, 3);
  EXPECT_EQ(extracts, 1);
}

TEST_F(DefaultProfiler, TraceLinesAndTheClosingRules) {
  std::ostringstream trace;
  QorKalDefaultProfilerI p(e(), trace);
  EXPECT_EQ(&p.getTraceStream(), &trace);
  p.enterInit("early");  // before the tree is opened: a trace line only
  EXPECT_FALSE(p.hasRoot());
  EXPECT_EQ(trace.str(), "--> INIT early\n");
  p.enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  EXPECT_TRUE(p.isInSection(QorKalProfilerI::LOAD_MODEL));
  p.enterSection(QorKalProfilerI::LOAD_DATA, "d");
  trace.str("");
  p.exitSection(QorKalProfilerI::EXTRACT);  // closes LOAD_DATA, traced with the kind given
  EXPECT_EQ(trace.str(), "<-- EXTRACTING\n");
  EXPECT_TRUE(p.isInSection(QorKalProfilerI::LOAD_MODEL));
  p.exitSection(QorKalProfilerI::LOAD_MODEL);
  EXPECT_TRUE(p.isInSection(QorKalProfilerI::ROOT));
  p.setIgnoreUserSection(1);
  trace.str("");
  p.exitSection(QorKalProfilerI::USER);
  p.enterSection(QorKalProfilerI::USER, "u");
  EXPECT_EQ(trace.str(), "");
  p.setIgnoreUserSection(0);
  p.enterSection(QorKalProfilerI::OTHER, nullptr);
  EXPECT_EQ(trace.str().rfind("--> OTHER  at ", 0), 0u) << trace.str();
  const Node& root = p.getRoot();
  EXPECT_EQ(root.getNodes(), 4u);
  EXPECT_THROW(root.getParent(), QorKalAssertFailed);
  // Closed: nothing more is recorded, traces still are.
  trace.str("");
  p.enterSection(QorKalProfilerI::OTHER, "late");
  EXPECT_EQ(trace.str(), "--> OTHER late\n");
  EXPECT_EQ(p.getRoot().getNodes(), 4u);
}

TEST_F(DefaultProfiler, UnopenedProfilerReportsNothing) {
  QorKalDefaultProfilerI p(e());
  std::ostringstream out;
  p.printReport(out);
  EXPECT_EQ(out.str(), "");
  EXPECT_THROW(p.getRoot(), QorKalAssertFailed);
  EXPECT_THROW(p.getTraceStream(), QorKalAssertFailed);
  EXPECT_FALSE(p.isInSection(QorKalProfilerI::ROOT));
}
