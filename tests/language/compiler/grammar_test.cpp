// Model grammar: the tree shapes and groupings the parser builds.
#include <gtest/gtest.h>

#include "parse_helpers.h"

using kaltest::Parse;
using kaltest::show;

namespace {

// The expression of the single constraint in "constraints { <text>; }".
std::string constraintOf(const std::string& text) {
  Parse p("constraints { " + text + "; }");
  EXPECT_EQ(p.handler.all(), "") << text;
  if (!p.root()) return "<no root>";
  auto* block = static_cast<QorKalConstraintsNode*>(p.decl(0));
  auto* list = static_cast<QorKalCompositeNode*>(block->getNode(0));
  return show(list->getNode(0));
}

struct Case {
  const char* text;
  const char* tree;
};

TEST(ModelGrammar, OperatorGroupings) {
  const Case cases[] = {
      {"-a*b", "(ct (- (* a b)))"},
      {"-a^b", "(ct (- (^ a b)))"},
      {"-a+b", "(ct (+ (- a) b))"},
      {"!a==b", "(ct (== (! a) b))"},
      {"a - b - c", "(ct (- (- a b) c))"},
      {"a ^ b ^ c", "(ct (^ (^ a b) c))"},
      {"a in S .. T", "(ct (in a (.. S T)))"},
      {"a .. b in S", "(ct (in (.. a b) S))"},
      {"a => b ? c : d", "(ct (?: (=> a b) c d))"},
      {"a ? b : c ? d : e", "(ct (?: a b (?: c d e)))"},
      {"a || b && c == d + e * f ^ g", "(ct (|| a (&& b (== c (+ d (* e (^ f g)))))))"},
      {"x == y == z", "(ct (== (== x y) z))"},
      {"sum(i in S) x*y", "(ct (sum (list (in (pattern i) S)) (* x y)))"},
      {"sum(i in S) x+y", "(ct (+ (sum (list (in (pattern i) S)) x) y))"},
      {"prod(i in S) x*y", "(ct (* (prod (list (in (pattern i) S)) x) y))"},
      {"prod(i in S) x^y", "(ct (prod (list (in (pattern i) S)) (^ x y)))"},
      {"and(i in S) a==b", "(ct (and (list (in (pattern i) S)) (== a b)))"},
      {"and(i in S) a&&b", "(ct (&& (and (list (in (pattern i) S)) a) b))"},
      {"or(i in S) a&&b", "(ct (or (list (in (pattern i) S)) (&& a b)))"},
      {"all(i in S) x^y == 1", "(ct (== (^ (all (list (in (pattern i) S)) null x) y) 1))"},
      {"5 mod 2 == 5 % 2", "(ct (== (mod 5 2) (% 5 2)))"},
      {"0 - x == -x", "(ct (== (- 0 x) (- x)))"},
      {"a.b[c].d >= 1", "(ct (>= a.b[c].d 1))"},
      {"x[1, 2, 3] == 0", "(ct (== x[~1][~2][3] 0))"},
      {"x[1][2] == 0", "(ct (== x[1][2] 0))"},
      {"f() == g(1, 2)", "(ct (== (call f) (call g (list 1 2))))"},
      {"(g)(1) == 0", "(ct (== (call null (list 1) (paren g)) 0))"},
      {"<a, b> in T", "(ct (in (tuple (list a b)) T))"},
      {"a < b", "(ct (< a b))"},
      {"f(a > b, c)", "(ct (call f (list (> a b) c)))"},
      {"{} == [] ", "(ct (== (set null) (array null)))"},
      {"{i | i in S : i > 2} == {1, 2}",
       "(ct (== (setof (list (in (pattern i) S (> i 2))) i) (set (list 1 2))))"},
      {"[i : x[i] | i in S] == a", "(ct (== (arrayof i (list (in (pattern i) S)) x[i]) a))"},
      {"sum(i, j in S) x[i] >= 0", "(ct (>= (sum (list (seq (list i j) S)) x[i]) 0))"},
      {"sum(ordered i, j in S) 1 >= 0", "(ct (>= (sum (list (seq-ordered (list i j) S)) 1) 0))"},
      {"sum(<i, j> in T) 1 >= 0", "(ct (>= (sum (list (in (pattern (tuple (list i j))) T)) 1) 0))"},
      {"(all(i in S) x[i]).f == 1", "(ct (== (all (list (in (pattern i) S)) null x[i]).f 1))"},
      {"all[1..*](i in S) x[i] == 1", "(ct (== (all (list (in (pattern i) S)) (.. 1) x[i]) 1))"},
      {"piecewise{1 -> 2; 3}(0, 0) x*y == 0",
       "(ct (== (piecewise (list (piece 1 2)) (offset 0 0) 3 (* x y)) 0))"},
      {"piecewise{1 -> 2; 3} x+y == 0", "(ct (== (+ (piecewise (list (piece 1 2)) null 3 x) y) 0))"},
      {"stepwise{1 -> 3; 2} x == 0", "(ct (== (stepwise (list (step 3 1)) 2 x) 0))"},
  };
  for (const Case& c : cases) EXPECT_EQ(constraintOf(c.text), c.tree) << c.text;
}

TEST(ModelGrammar, ChainedComparisonsBecomeRangeConstraints) {
  const Case cases[] = {
      {"0 <= x <= 10", "(ct (<=.<= 0 x 10))"},
      {"0 < x <= 10", "(ct (<.<= 0 x 10))"},
      {"10 >= x > 0", "(ct (>=.> 10 x 0))"},
      {"0 <= x >= 10", "(ct (noRangeOp 0 x 10))"},
      {"(0 <= x) <= 10", "(ct (<= (paren (<= 0 x)) 10))"},
      {"0 <= x <= y <= 10", "(ct (<= (<=.<= 0 x y) 10))"},
      {"0 <= x == 1", "(ct (== (<= 0 x) 1))"},
      {"0 == x <= 1", "(ct (<= (== 0 x) 1))"},
      {"all(i in I) a[i] <= 3", "(ct (<= (all (list (in (pattern i) I)) null a[i]) 3))"},
  };
  for (const Case& c : cases) EXPECT_EQ(constraintOf(c.text), c.tree) << c.text;
}

TEST(ModelGrammar, ConstraintForms) {
  const Case cases[] = {
      {"a: b: x <= 3", "(ct (label b (<= x 3)) a)"},
      {"ct[i]: x <= 3", "(ct (label ct[i] (<= x 3)) null)"},
      {"x = y <= 3", "(ct (<= y 3) x)"},
      {"if (c) x <= 1", "(ct (?: c (<= x 1) null))"},
      {"if (c) x <= 1; else x >= 2", "(ct (?: c (<= x 1) (>= x 2)))"},
      {"forall(i in S) x[i] <= 1", "(ct (forall (list (in (pattern i) S)) (<= x[i] 1)))"},
      {"forall(i in S) c[i] = x[i] <= 1", "(ct (forall= (list (in (pattern i) S)) (<= x[i] 1) c[i]))"},
      {"{ ; c1 <= 0; }", "(ct (block (list null (<= c1 0))))"},
      {"{ ; }", "(ct (block))"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // a braced block ends itself
    if (text[0] == '{') {
      Parse p("constraints { " + text + " }");
      EXPECT_EQ(p.handler.all(), "");
      auto* block = static_cast<QorKalConstraintsNode*>(p.decl(0));
      EXPECT_EQ(show(static_cast<QorKalCompositeNode*>(block->getNode(0))->getNode(0)), c.tree) << c.text;
    } else {
      EXPECT_EQ(constraintOf(text), c.tree) << c.text;
    }
  }
}

TEST(ModelGrammar, Declarations) {
  const Case cases[] = {
      {"int a[I, J] = ...;", "(param int (decl a (list (dim/c I) (dim/c J))))"},
      {"int a[I][J] = ...;", "(param int (decl a (list (dim I) (dim J))))"},
      {"int a[i in I] = i;", "(init int (decl a (list (dim/q (in (pattern i) I)))) i null null null)"},
      {"int x with a, b in S = ...;", "(param int (decl x null (list (ref (list a b) S))))"},
      {"sorted {int} s = {};", "(init (set-type/2 int) (decl s) (set null) null null null)"},
      {"setof(int) s;", "(var (set-type/0 int) (decl s))"},
      {"float[I] v = ...;", "(param (array-type float (type I)) (decl v))"},
      {"range float r = 0..1;", "(init range float (decl r) (.. 0 1) null null null)"},
      {"dvar int+ x[I] in 0..10;", "(dvar int+ (decl x (list (dim I))) (.. 0 10) null null null)"},
      {"dexpr float e = x + 1;", "(dexpr float (decl e) (+ x 1) null null null)"},
      {"tuple T { key int a; string b; }", "(tuple T (list (key int (decl a)) (field string (decl b))))"},
      {"using CP; dvar interval x optional in 0..10 size 5;",
       "(dvar interval (decl x) null null (props true (.. 0 10) 5 null) null)"},
      {"using CP; dvar interval y;", "(dvar interval (decl y) null null (props null null null null) null)"},
      {"using CP; dvar sequence s in a types t;", "(dvar sequence (decl s) a null null t)"},
      {"using CP; stateFunction f with m;", "(var stateFunction (decl f) m null null null)"},
      {"minimize x;", "(minimize x)"},
      {"assert x > 0;", "(assert (> x 0))"},
      {"execute init { a(); }", "(execute <{ a(); }> init)"},
      {"main { go(); }", "(main <{ go(); }> null)"},
      {"template sub { int n = 1; }", "(template sub (init int (decl n) 1 null null null))"},
  };
  for (const Case& c : cases) {
    Parse p(c.text);
    EXPECT_EQ(p.handler.all(), "") << c.text;
    ASSERT_TRUE(p.root()) << c.text;
    auto* decls = p.root()->getDeclarations();
    EXPECT_EQ(show(decls->getNode(decls->getSize() - 1)), c.tree) << c.text;
  }
}

TEST(ModelGrammar, EmptyAndTrivialModels) {
  Parse empty("");
  EXPECT_EQ(empty.handler.all(), "");
  EXPECT_EQ(empty.ast->getRoot(), nullptr);
  EXPECT_EQ(empty.ast->getAlgorithmType(), 1);
  EXPECT_EQ(empty.ast->getObjectiveType(), 0);
  EXPECT_FALSE(empty.ast->hasMain());

  Parse semis(";;;");
  ASSERT_TRUE(semis.root());
  EXPECT_EQ(semis.root()->getDeclarations()->getSize(), 0);

  Parse two("using CP; int a = 1; using VORAX;");
  EXPECT_EQ(two.handler.all(), "");
  EXPECT_EQ(show(two.decl(0)), "(using CP)");
  EXPECT_EQ(show(two.decl(2)), "(using VORAX)");
}

TEST(ModelGrammar, StructIsDeprecated) {
  Parse p("struct P { int x; }");
  EXPECT_EQ(p.handler.all(),
            "warning PARSE_004-PARSER_DEPRECATED 1.1-1.20 test.mod: \"struct\" is deprecated, the newer syntax is "
            "\"tuple\".\n");
}

TEST(ModelGrammar, DeclarationLocations) {
  Parse p("int a = 1;\n  dvar float x;\nminimize x;");
  EXPECT_EQ(p.handler.all(), "");
  EXPECT_EQ(kaltest::dump(*p.ast),
            "1.1-1.11 (init int (decl a) 1 null null null)\n"
            "2.3-2.16 (dvar float (decl x) null null null null)\n"
            "3.1-3.12 (minimize x)\n");
}

}  // namespace
