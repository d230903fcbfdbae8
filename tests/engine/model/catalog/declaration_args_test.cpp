#include "catalog_fixture.h"

namespace {

using P = QacLaParameter;

P attr(const char* name, P p) {
  p.setAttribute(QacLaLocation("i.ztr", 1, 7), name);
  return p;
}

TEST_F(CatalogFixture, IntervalVariableAttributes) {
  QacLaObject* step = node(QacLaFlavor::StepFunction, QacLaType::StepFunction);
  QacLaObject* other = node(QacLaFlavor::IntExpr);
  const struct {
    std::vector<P> args;
    const char* error;
  } cases[] = {
      {{P::keyword("present"), P::keyword("absent")},
       "30 Only one of the following parameters can be used: present, absent, optional."},
      {{attr("optional", P::number(5))}, "31 Named parameter optional cannot have a value."},
      {{attr("start", P::number(1.5))}, "33 Named parameter start requires integer range value."},
      {{attr("start", P::number(-4503599627370495.0))},
       "19 Value of parameter start is out of required range [-4503599627370494, 4503599627370494]."},
      {{attr("length", P::number(-1))}, "19 Value of parameter length is out of required range [0, 4503599627370494]."},
      {{attr("granularity", P::number(-1))},
       "19 Value of parameter granularity is out of required range [0, 9007199254740991]."},
      {{attr("granularity", P::number(2.5))}, "15 Expecting integer value for parameter granularity."},
      {{attr("granularity", P::range(1, 2))}, "15 Expecting integer value for parameter granularity."},
      {{attr("intensity", P::node(other))}, "20 Parameter intensity must be a segmented function."},
      {{attr("colour", P::number(1))}, "32 Function intervalVar does not support parameter colour."},
      {{P::number(1)}, "28 All parameters must be named."},
      {{attr("size", P::number(1)), attr("size", P::number(2))}, "29 Parameter size appears more than once."},
      {{attr("size", P::pair(1, 2))}, "263 Invalid expression."},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    QacLaCatalog::IntervalVarArgs out;
    EXPECT_FALSE(QacLaCatalog::readIntervalVarArgs(&model, "intervalVar", &l, out)) << c.error;
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
  }
  QacLaParamList l;
  l.append(P::keyword("optional"));
  l.append(attr("size", P::number(10)));
  l.append(attr("start", P::range(5, 3)));
  l.append(attr("granularity", P::node(model.createConstant(50))));
  l.append(attr("intensity", P::node(step)));
  QacLaCatalog::IntervalVarArgs out;
  ASSERT_TRUE(QacLaCatalog::readIntervalVarArgs(&model, "intervalVar", &l, out));
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.sizeMin, 10);
  EXPECT_EQ(out.sizeMax, 10);
  EXPECT_EQ(out.startMin, 5);
  EXPECT_EQ(out.startMax, 3);
  EXPECT_EQ(out.endMax, 4503599627370494);
  EXPECT_EQ(out.granularity, 50);
  EXPECT_EQ(out.intensity, step);
  QacLaParamList none;
  ASSERT_TRUE(QacLaCatalog::readIntervalVarArgs(&model, "intervalVar", &none, out));
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.granularity, 100);
  EXPECT_EQ(out.lengthMax, 4503599627370494);
}

TEST_F(CatalogFixture, SegmentedFunctionArguments) {
  const QacLaLocation call("g.ztr", 4, 1);
  const struct {
    std::vector<P> args;
    const char* error;
  } cases[] = {
      {{}, "14 Function f requires at least 1 parameter(s)."},
      {{P::number(1)}, "49 Parameter 1 of function f must be a pair such as (1, 5)."},
      {{P::pair(1, 5)}, "257 Slope must be zero (segmented function with only one segment)."},
      {{P::pair(0, 5), P::pair(1, 2)}, "50 Expected triplet of numbers such as (1, 5, 7)."},
      {{P::pair(0, 5), P::triplet(5, 1, 0), P::triplet(5, 2, 0)},
       "48 Function f: Values on x-axis are not sorted (consecutive values 5 and 5)."},
      {{P::pair(0, 5), P::triplet(-4503599627370494.0, 1, 0)},
       "48 Function f: Values on x-axis are not sorted (consecutive values intervalmin and intervalmin)."},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    QacLaCatalog::SegmentedFunctionArgs out;
    EXPECT_FALSE(QacLaCatalog::readSegmentedFunctionArgs(&model, "f", call, &l, out));
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
  }
  QacLaParamList l;
  l.append(P::pair(2, 5));
  l.append(P::triplet(1.5, 7, -1));
  l.append(P::triplet(3, 4, 0));
  QacLaCatalog::SegmentedFunctionArgs out;
  ASSERT_TRUE(QacLaCatalog::readSegmentedFunctionArgs(&model, "f", call, &l, out));
  EXPECT_EQ(out.firstSlope, 2);
  EXPECT_EQ(out.x, (std::vector<double>{1.5, 3}));
  EXPECT_EQ(out.slopes, (std::vector<double>{-1, 0}));
  QacLaParamList constant;
  constant.append(P::pair(0, 5));
  ASSERT_TRUE(QacLaCatalog::readSegmentedFunctionArgs(&model, "f", call, &constant, out));
  EXPECT_EQ(out.firstValue, 5);
  EXPECT_TRUE(out.x.empty());
}

TEST_F(CatalogFixture, IntervalArrayWindows) {
  const struct {
    std::vector<P> args;
    const char* error;
  } cases[] = {
      {{P::number(1)}, "45 All parameters must be pairs such as (1, 5)."},
      {{P::pair(1.5, 2)}, "46 Expected integer value."},
      {{P::pair(0, 4503599627370495.0)}, "17 Value 4503599627370495 is out of range [-4503599627370494, 4503599627370494]."},
      {{P::pair(5, 3)}, "127 Interval (5, 3) is empty."},
      {{P::pair(0, 5), P::pair(4, 8)}, "126 Interval array is not sorted (consecutive values 5 and 4)."},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    std::vector<int64_t> w;
    EXPECT_FALSE(QacLaCatalog::readIntervalArrayArgs(&model, &l, w));
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
  }
  QacLaParamList l;
  l.append(P::pair(0, 5));
  l.append(P::pair(5, 8));
  l.append(P::pair(9, 9));
  std::vector<int64_t> w;
  ASSERT_TRUE(QacLaCatalog::readIntervalArrayArgs(&model, &l, w));
  EXPECT_EQ(w, (std::vector<int64_t>{0, 5, 5, 8, 9, 9}));
  QacLaParamList none;
  ASSERT_TRUE(QacLaCatalog::readIntervalArrayArgs(&model, &none, w));
  EXPECT_TRUE(w.empty());
}

}  // namespace
