// The unary encoding of a variable over 0-1 variables, at-most-one and
// exactly-one: posting confines x, fixing x or a 0-1 variable propagates
// both ways, and backtracking undoes it all.
#include <gtest/gtest.h>

#include "engine/core/arith/unary_encoder.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"

namespace {

class UnaryEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m._editMode = 0;
    x = new (&m) QacDomainIntVarI(&m, -5, 10);
    for (auto*& bit : b) bit = new (&m) QacBinaryVarI(&m);
    bits._ctorOf(&m, b[0], b[1], b[2]);
  }
  // -1 open, else the value.
  std::vector<long> states() const {
    std::vector<long> out;
    for (auto* bit : b) out.push_back(bit->isBound() ? bit->getMin() : -1);
    return out;
  }

  QacZTRManagerI m{1, nullptr};
  QacZTRIntVarI* x;
  QacBinaryVarI* b[3];
  QacZTRIntVarArray bits;
};

TEST_F(UnaryEncoderTest, PostingConfinesTheVariableAndFixingItSetsTheBits) {
  m.pushState();
  m.add(QacZTRUnaryEncoderLe(x, bits));
  EXPECT_EQ(x->getMin(), 0);
  EXPECT_EQ(x->getMax(), 3);
  m.pushState();
  x->setValue(3);
  EXPECT_EQ(states(), (std::vector<long>{0, 0, 0}));
  m.popState();
  m.pushState();
  b[1]->setValue(1);
  EXPECT_TRUE(x->isBound());
  EXPECT_EQ(x->getValue(), 1);
  EXPECT_EQ(states(), (std::vector<long>{0, 1, 0}));
  m.popState();
  m.pushState();
  x->removeValue(2);
  EXPECT_EQ(states(), (std::vector<long>{-1, -1, 0}));
  m.popState();
  m.pushState();
  for (auto* bit : b) bit->setValue(0);
  EXPECT_EQ(x->getValue(), 3);
  m.popState();
  m.popState();
  EXPECT_EQ(x->getMin(), -5);
  EXPECT_EQ(states(), (std::vector<long>{-1, -1, -1}));
}

TEST_F(UnaryEncoderTest, ExactlyOneRefusesAllZero) {
  m.pushState();
  m.add(QacZTRUnaryEncoderEq(x, bits));
  EXPECT_EQ(x->getMax(), 2);
  b[0]->setValue(0);
  b[1]->setValue(0);
  EXPECT_EQ(b[2]->getMin(), 1);
  EXPECT_THROW(b[2]->setValue(0), QacZTRFailException);
  m.popState();
  QacZTRIntVar small(new (&m) QacDomainIntVarI(&m, 0, 2));
  QacZTRConstraintI* tight = QacZTRUnaryEncoderEq(small, bits);
  EXPECT_FALSE(static_cast<QacZTRUnaryEncoderI*>(tight)->_exactlyOne);
}

TEST_F(UnaryEncoderTest, ABitFixedToOneBeforePostingFailsOnceTheVariableLosesItsIndex) {
  m.pushState();
  b[1]->setValue(1);
  m.add(QacZTRUnaryEncoderLe(x, bits));
  EXPECT_FALSE(x->isBound());
  EXPECT_THROW(x->removeValue(1), QacZTRFailException);
  m.popState();
  EXPECT_TRUE(QacZTRCheckAllBinary(bits));
  QacZTRIntVarI* mixed[2] = {b[0], x};
  EXPECT_FALSE(QacZTRCheckAllBinary(2, mixed));
  EXPECT_TRUE(QacZTRCheckAllBinary(0, mixed));
}

}  // namespace
