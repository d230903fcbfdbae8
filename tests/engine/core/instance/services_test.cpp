#include "engine/core/instance/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "instance_fixture.h"

namespace {

TEST(PersistentAllocator, CountsUsageAndPeak) {
  QacCPI instance;
  QacCPIPersistentAllocator* allocator = instance.getPersistentAllocator();
  EXPECT_STREQ(allocator->getAllocatorName(), "QacCPI.persistentAllocator");
  EXPECT_TRUE(allocator->isType(QacCPIAllocator::GetTypeInfo()));
  long start = allocator->getMemoryUsage();
  void* a = allocator->allocBlock(1000);
  void* b = allocator->allocBlock(24);
  EXPECT_EQ(allocator->getMemoryUsage(), start + 1024);
  allocator->freeBlock(a, 1000);
  allocator->freeBlock(nullptr, 8);
  EXPECT_EQ(allocator->getMemoryUsage(), start + 24);
  EXPECT_EQ(allocator->getPeakMemoryUsage(), start + 1024);
  allocator->freeBlock(b, 24);
  EXPECT_EQ(allocator->getMemoryUsage(), start);
  EXPECT_EQ(allocator->getRecyclerUsage(), 0);
}

TEST(MemoryMeter, ListsTheInstanceAllocators) {
  QacCPI instance;
  std::ostringstream out;
  instance.dumpMemoryInfos(out);
  EXPECT_EQ(out.str(), "Registered allocators: \n  QacCPI.persistentAllocator = 0\n");
  {
    QacCPIPersistentAllocator extra(&instance);
    void* block = extra.allocBlock(64);
    std::ostringstream two;
    instance.dumpMemoryInfos(two);
    EXPECT_EQ(two.str(),
              "Registered allocators: \n  QacCPI.persistentAllocator = 64\n  QacCPI.persistentAllocator = 0\n");
    extra.freeBlock(block, 64);
  }
  instance.unregisterAllocator(instance.getPersistentAllocator());
  std::ostringstream none;
  instance.dumpMemoryInfos(none);
  EXPECT_EQ(none.str(), "");
  instance.registerAllocator(instance.getPersistentAllocator());
}

TEST(Consoles, InstanceConsoleWritesToTheSolverStreams) {
  CapturingSolver solver;
  QacCPI instance(&solver);
  QacConsole* console = instance.getConsole();
  EXPECT_TRUE(console->isType(QacDefaultConsole::GetTypeInfo()));
  {
    QacConsole::Use use(console);
    console->out() << "o";
    console->error() << "e";
    console->warning() << "w";
  }
  EXPECT_EQ(solver.output.str(), "o");
  EXPECT_EQ(solver.errors.str(), "ew");
  std::ostringstream name;
  console->display(name);
  EXPECT_EQ(name.str(), "DefaultConsole");
  QacCPI bare;
  EXPECT_EQ(&bare.out(), &std::cout);
  EXPECT_EQ(&bare.error(), &std::cerr);
  EXPECT_EQ(&bare.warning(), &std::cerr);
  EXPECT_EQ(&QacCPI::GetDefaultConsole()->warning(), &std::cout);
  EXPECT_EQ(QacCPI::GetDefaultConsole(), QacCPI::GetDefaultConsole());
}

class Clones : public InstanceTest {};

TEST_F(Clones, CopyIntoTheGivenAllocator) {
  QacCPIPersistentAllocator* allocator = instance.getPersistentAllocator();
  long start = allocator->getMemoryUsage();
  char* text = QacClone(allocator, "abc");
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(allocator->getMemoryUsage(), start + 4);
  allocator->freeBlock(text, 4);
  EXPECT_EQ(QacClone(allocator, static_cast<const char*>(nullptr)), nullptr);
  QacLaObjectiveValue* copy = QacClone(allocator, value(lexObjective(true, 2), {3, 4}));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getCount(), 2);
  EXPECT_EQ(copy->getValue(1), 4);
  copy->~QacLaObjectiveValue();
  allocator->freeBlock(copy, sizeof(QacLaObjectiveValue));
  EXPECT_EQ(allocator->getMemoryUsage(), start);
}

TEST(BuildIdentification, IdDateAndDirtyMark) {
  std::string id = QorZTRGetBuildID();
  EXPECT_EQ(id.size(), 40u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::string date = QorZTRGetBuildDate();
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[7], '-');
  EXPECT_GE(std::stoi(date.substr(5, 2)), 1);
  EXPECT_LE(std::stoi(date.substr(5, 2)), 12);
  EXPECT_EQ(QorZTRIsBuildDirty(), std::strcmp(QorZTRGetBuildDirty(), "dirty") == 0);
  EXPECT_STREQ(QacCPI::GetVersion(), "22.1.2.0");
}

}  // namespace
