#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/base/rtti.h"

namespace {

class Animal : public QacRtti {
 public:
  QAC_RTTI_FIRST_DECL(Animal)
};
class Dog : public Animal {
 public:
  QAC_RTTI_DECL(Dog, Animal)
  long legs = 4;
};
class Cat : public Animal {
 public:
  QAC_RTTI_DECL(Cat, Animal)
};
class Puppy : public Dog {
 public:
  QAC_RTTI_DECL(Puppy, Dog)
};

struct Outer {
  class Task : public QacRtti {
   public:
    QAC_RTTI_FIRST_DECL(Task)
  };
};

template <class T>
class Box : public QacRtti {
 public:
  QAC_RTTI_FIRST_DECL_NAMED(Box)
  static std::ostream& WriteRttiTypeName(std::ostream& os) {
    return os << "Box<" << QacRttiTypeName<T>() << ">";
  }
};

// Fresh classes for the order and concurrency tests.
template <int N>
class Fresh : public QacRtti {
 public:
  QAC_RTTI_FIRST_DECL(Fresh)
};

TEST(QacRttiTest, IndicesComeFromOneCounterInOrderOfFirstUse) {
  long before = QacRtti::_counter;
  EXPECT_EQ(Fresh<1>::_rttiIndex, 0);
  long first = Fresh<1>::GetTypeIndex();
  long second = Fresh<2>::GetTypeIndex();
  EXPECT_EQ(first, before + 1);
  EXPECT_EQ(second, before + 2);
  EXPECT_EQ(Fresh<1>::GetTypeIndex(), first);
  EXPECT_EQ(Fresh<1>().getTypeIndex(), first);
  EXPECT_EQ(QacRtti::_counter, before + 2);
  EXPECT_EQ(Fresh<1>::GetTypeInfo(), QacTypeInfoOfIndex(first));
}

TEST(QacRttiTest, RootAnswersZeroAndTheNullIdentity) {
  EXPECT_EQ(QacRtti::GetTypeIndex(), 0);
  EXPECT_EQ(QacRtti::GetTypeInfo(), nullptr);
  EXPECT_EQ(Animal::GetBaseTypeInfo(), nullptr);
  Dog dog;
  EXPECT_EQ(dog.getBaseTypeIndex(), Animal::GetTypeIndex());
  EXPECT_EQ(dog.getBaseTypeInfo(), Animal::GetTypeInfo());
  EXPECT_EQ(Animal().getBaseTypeIndex(), 0);
}

TEST(QacRttiTest, IsTypeWalksUpTheBases) {
  Puppy puppy;
  Cat cat;
  const QacRtti* p = &puppy;
  struct Case {
    const QacRtti* object;
    QacTypeInfo type;
    bool expected;
  } cases[] = {
      {p, Puppy::GetTypeInfo(), true},  {p, Dog::GetTypeInfo(), true},  {p, Animal::GetTypeInfo(), true},
      {p, nullptr, true},               {p, Cat::GetTypeInfo(), false}, {&cat, Dog::GetTypeInfo(), false},
      {&cat, Cat::GetTypeInfo(), true}, {&cat, nullptr, true},          {&cat, Puppy::GetTypeInfo(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.object->isType(c.type), c.expected) << QacGetRttiTypeName(c.object);
  EXPECT_NE(Dog::GetTypeIndex(), Cat::GetTypeIndex());
  EXPECT_EQ(p->getTypeInfo(), Puppy::GetTypeInfo());
}

TEST(QacRttiTest, NamesAndSizes) {
  Dog dog;
  Outer::Task task;
  Box<long> box;
  Box<Dog> dogBox;
  EXPECT_EQ(QacGetRttiTypeName(&dog), "Dog");
  EXPECT_EQ(QacGetRttiTypeName(&task), "Task");
  EXPECT_EQ(QacGetRttiTypeName(&box), "Box<QacInt>");
  EXPECT_EQ(QacGetRttiTypeName(&dogBox), "Box<Dog>");
  EXPECT_EQ(dog.getRttiTypeSize(), static_cast<long>(sizeof(Dog)));
  EXPECT_GT(dog.getRttiTypeSize(), Animal().getRttiTypeSize());

  std::ostringstream os;
  os << QacRttiTypeName<void>() << "|" << QacRttiTypeName<const char*>() << "|" << QacRttiTypeName<char*>() << "|"
     << QacRttiTypeName<char>() << "|" << QacRttiTypeName<long>() << "|" << QacRttiTypeName<double>() << "|"
     << QacRttiTypeName<unsigned char>() << "|" << QacRttiTypeName<void*>() << "|" << QacRttiTypeName<Cat>();
  EXPECT_EQ(QacGetStdString(os), "void|const char*|char*|char|QacInt|QacFloat|unsigned char|QacAny|Cat");
  EXPECT_EQ(QacGetStdString(os), QacGetStdString(os));
  EXPECT_EQ(QacGetStdString(std::ostringstream()), "");
}

TEST(QacRttiTest, ConcurrentFirstUseGivesOneIndexPerClass) {
  long before = QacRtti::_counter;
  const int threads = 8;
  std::vector<long> a(threads), b(threads), c(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      a[t] = Fresh<10>::GetTypeIndex();
      b[t] = Fresh<11>::GetTypeIndex();
      c[t] = Fresh<12>().getTypeIndex();
    });
  for (std::thread& t : pool) t.join();
  for (int t = 1; t < threads; ++t) {
    EXPECT_EQ(a[t], a[0]);
    EXPECT_EQ(b[t], b[0]);
    EXPECT_EQ(c[t], c[0]);
  }
  EXPECT_NE(a[0], b[0]);
  EXPECT_NE(b[0], c[0]);
  EXPECT_NE(a[0], c[0]);
  EXPECT_EQ(QacRtti::_counter, before + 3);
}

TEST(QacRttiTest, IndexCanBeAssignedWhileTheLockIsHeld) {
  QacParallel::Lock();
  long index = Fresh<20>::GetTypeIndex();
  QacParallel::Unlock();
  EXPECT_GT(index, 0);
}

}  // namespace
