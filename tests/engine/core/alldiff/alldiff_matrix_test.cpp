// The all-different matrix: rows, columns and the channelled symbol view,
// at posting and along a search path, and the exhaustive check on random
// 3 by 3 instances.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "../constraints/cons_check.h"
#include "engine/core/alldiff/alldiff_matrix.h"

namespace {

using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::Store;
using kal_test::Vars;

QacZTRIntVarArray ArrayOf(QacZTRManagerI* m, const Vars& v, long from, long count) {
  QacZTRIntVarArray a;
  a._ctor(m, count);
  for (long k = 0; k < count; ++k) a[k] = v[from + k];
  return a;
}

std::vector<Domain> Full(long n, long count) {
  Domain all;
  for (long v = 0; v < n; ++v) all.push_back(v);
  return std::vector<Domain>(count, all);
}

TEST(AllDiffMatrix, OneByOneMakesASymbolOfValueZero) {
  Store s(std::vector<Domain>{{0}});
  auto* ct = QacAllDiffMatrix(1, ArrayOf(s.m(), s.vars, 0, 1));
  ASSERT_TRUE(s.add(ct));
  ASSERT_EQ(ct->_symbols._getSize(), 1);
  EXPECT_EQ(DomainOf(ct->_symbols[0]), (Domain{0}));
}

// x(0, 0) = 0 decides the whole 2 by 2 square and its symbols.
TEST(AllDiffMatrix, TwoByTwoWithOneFixedCell) {
  std::vector<Domain> d = Full(2, 4);
  d[0] = {0};
  Store s(d);
  auto* ct = QacAllDiffMatrix(2, ArrayOf(s.m(), s.vars, 0, 4));
  ASSERT_TRUE(s.add(ct));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{0}, {1}, {1}, {0}}));
  std::vector<Domain> symbols;
  for (long k = 0; k < 4; ++k) symbols.push_back(DomainOf(ct->_symbols[k]));
  EXPECT_EQ(symbols, (std::vector<Domain>{{0}, {1}, {1}, {0}}));
}

// Removals during search go both ways through the link, and come back on
// backtrack.
TEST(AllDiffMatrix, LinkFollowsRemovalsBothWaysAndBacktracks) {
  Store sv(Full(4, 32));
  Vars x(sv.vars.begin(), sv.vars.begin() + 16);
  Vars sym(sv.vars.begin() + 16, sv.vars.end());
  auto* ct = QacAllDiffMatrix(4, ArrayOf(sv.m(), x, 0, 16), ArrayOf(sv.m(), sym, 0, 16));
  ASSERT_TRUE(sv.add(ct));
  sv.m()->pushState();
  // Value 2 leaves x(1, 3): column 3 leaves s(2, 1).
  ASSERT_TRUE(sv.run([&] { x[1 * 4 + 3]->removeValue(2); }));
  EXPECT_FALSE(sym[2 * 4 + 1]->isInDomain(3));
  // Column 0 leaves s(3, 2): value 3 leaves x(2, 0).
  ASSERT_TRUE(sv.run([&] { sym[3 * 4 + 2]->removeValue(0); }));
  EXPECT_FALSE(x[2 * 4 + 0]->isInDomain(3));
  sv.m()->popState();
  EXPECT_TRUE(sym[2 * 4 + 1]->isInDomain(3));
  EXPECT_TRUE(x[2 * 4 + 0]->isInDomain(3));
}

TEST(AllDiffMatrix, RowColumnAndSymbolArraysAreFreshCopies) {
  Store s(Full(3, 9));
  auto* ct = QacAllDiffMatrix(3, ArrayOf(s.m(), s.vars, 0, 9));
  ASSERT_TRUE(s.add(ct));
  QacZTRIntVarArray a = ct->getRowVars(0), b = ct->getRowVars(0);
  EXPECT_NE(a.getImpl(), b.getImpl());
  for (long k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]);
  EXPECT_EQ(ct->getColumnVars(2)[1], s.vars[1 * 3 + 2]);
  EXPECT_EQ(ct->getSymbolVars(2)[1], ct->_symbols[2 * 3 + 1]);
}

// 0 and 1 on the diagonal of a 2 by 2 square leave no value for the rest.
TEST(AllDiffMatrix, ImpossibleSquareFails) {
  std::vector<Domain> d = Full(2, 4);
  d[0] = {0};
  d[3] = {1};
  Store s(d);
  EXPECT_FALSE(s.add(QacAllDiffMatrix(2, ArrayOf(s.m(), s.vars, 0, 4))));
}

bool IsLatin(const kal_test::Assignment& a, long n) {
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j)
      for (long k = j + 1; k < n; ++k)
        if (a[i * n + j] == a[i * n + k] || a[j * n + i] == a[k * n + i]) return false;
  return true;
}

TEST(AllDiffMatrix, RandomSquaresKeepEverySolution) {
  std::mt19937 rng(31);
  for (int round = 0; round < 12; ++round) {
    const std::vector<Domain> d = kal_test::RandomDomains(rng, 9, 0, 2, 0.7);
    kal_test::CheckSound(
        d,
        [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
          return QacAllDiffMatrix(3, ArrayOf(m, v, 0, 9));
        },
        [](const kal_test::Assignment& a) { return IsLatin(a, 3); });
  }
}

}  // namespace
