#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/base/exception.h"

namespace {

TEST(QacExceptionTest, BorrowedMessageIsSharedByCopies) {
  static const char text[] = "borrowed";
  QacException e(12, text, 0);
  QacException copy(e);
  EXPECT_EQ(copy.getMessage(), text);
  EXPECT_EQ(copy.getCode(), 12);
  EXPECT_EQ(copy.isOwned(), 0);
}

TEST(QacExceptionTest, OwnedMessageIsCopiedAndSurvivesTheOriginal) {
  QacException* e = new QacException(7, QacCopyString("owned text"), 1);
  QacException copy(*e);
  EXPECT_NE(copy.getMessage(), e->getMessage());
  EXPECT_STREQ(copy.getMessage(), "owned text");
  delete e;
  EXPECT_STREQ(copy.getMessage(), "owned text");

  QacException assigned(1, "other", 0);
  assigned = copy;
  EXPECT_NE(assigned.getMessage(), copy.getMessage());
  EXPECT_STREQ(assigned.getMessage(), "owned text");
  EXPECT_EQ(assigned.getCode(), 7);
  EXPECT_EQ(assigned.isOwned(), 1);
}

TEST(QacExceptionTest, AssigningReleasesTheOwnedMessageAndTakesABorrowedOne) {
  static const char text[] = "static";
  QacException e(3, QacCopyString("was owned"), 1);
  e = QacException(4, text, 0);
  EXPECT_EQ(e.getMessage(), text);
  EXPECT_EQ(e.isOwned(), 0);
  EXPECT_EQ(e.getCode(), 4);
}

TEST(QacExceptionTest, NullOwnedMessageCopiesAsNull) {
  QacException e(5, nullptr, 1);
  QacException copy(e);
  EXPECT_EQ(copy.getMessage(), nullptr);
  QacException assigned(6, "x", 0);
  assigned = e;
  EXPECT_EQ(assigned.getMessage(), nullptr);
  EXPECT_EQ(assigned.isOwned(), 1);
}

TEST(QacExceptionTest, SelfAssignmentKeepsTheMessage) {
  QacException e(9, QacCopyString("mine"), 1);
  const char* before = e.getMessage();
  QacException& alias = e;
  e = alias;
  EXPECT_EQ(e.getMessage(), before);
  EXPECT_STREQ(e.getMessage(), "mine");
}

TEST(QacExceptionTest, MemoryFailuresThrowTheirCodes) {
  try {
    QacThrowExceptionNoMoreMemory();
    FAIL() << "no exception";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1046);
    EXPECT_STREQ(e.getMessage(), "No more memory.");
    EXPECT_EQ(e.getMessage(), _QacNoMoreMemoryException.getMessage());
  }
  try {
    QacThrowExceptionTooLargeBlock();
    FAIL() << "no exception";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1054);
    EXPECT_STREQ(e.getMessage(), "Cannot allocate such a large single memory block.");
  }
}

TEST(QacExceptionTest, CopyStringCopiesOrAnswersNull) {
  EXPECT_EQ(QacCopyString(nullptr), nullptr);
  const char* text = "abc";
  char* copy = QacCopyString(text);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  delete[] copy;
  int x = 0;
  EXPECT_EQ(qac_exception_stop_here(&x), &x);
}

}  // namespace
