// Math library and the machine's random numbers.
#include <cmath>
#include <cstdlib>

#include "script/runtime/config.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"

#define QIJ_MATH1(fn, expr)                                    \
  QIJ_NATIVE(fn) {                                             \
    double x = static_cast<QijArgFrameN*>(argFrame)->first;    \
    vm->getNumber((expr), result);                             \
    return QIJ_STAT_OK;                                        \
  }
#define QIJ_MATH2(fn, expr)                                    \
  QIJ_NATIVE(fn) {                                             \
    double x = static_cast<QijArgFrameNN*>(argFrame)->first;   \
    double y = static_cast<QijArgFrameNN*>(argFrame)->second;  \
    vm->getNumber((expr), result);                             \
    return QIJ_STAT_OK;                                        \
  }

static const double kNaN = std::nan("");

QIJ_MATH1(QijPrimAbs, std::fabs(x))
QIJ_MATH1(QijPrimAcos, (x > 1 || x < -1) ? kNaN : std::acos(x))
QIJ_MATH1(QijPrimAsin, (x > 1 || x < -1) ? kNaN : std::asin(x))
QIJ_MATH1(QijPrimAtan, std::atan(x))
QIJ_MATH2(QijPrimAtan2, (x == 0 && y == 0) ? kNaN : std::atan2(x, y))
QIJ_MATH1(QijPrimCeil, std::ceil(x))
QIJ_MATH1(QijPrimCos, std::cos(x))
QIJ_MATH1(QijPrimExp, std::exp(x))
QIJ_MATH1(QijPrimFloor, std::floor(x))
QIJ_MATH1(QijPrimLog, x <= 0 ? kNaN : std::log(x))
QIJ_MATH2(QijPrimMax, (std::isnan(x) || std::isnan(y)) ? kNaN : (x >= y ? x : y))
QIJ_MATH2(QijPrimMin, (std::isnan(x) || std::isnan(y)) ? kNaN : (x <= y ? x : y))
QIJ_MATH2(QijPrimPow, (x == 0 && y == 0) ? 1.0 : ((std::isnan(x) || std::isnan(y)) ? kNaN : std::pow(x, y)))
QIJ_MATH1(QijPrimRound, std::floor(x + 0.5))
QIJ_MATH1(QijPrimSin, std::sin(x))
QIJ_MATH1(QijPrimSqrt, x < 0 ? kNaN : std::sqrt(x))
QIJ_MATH1(QijPrimTan, std::tan(x))

int QijRandomNext(unsigned int* seed) {
  int r = rand_r(seed);
  return r < 0 ? -r : r;
}

int QijVirtualMachine::random() { return QijRandomNext(getRandomState()); }

QIJ_NATIVE(QijPrimRandom) {
  int r = vm->random();
  vm->getNumber((double)r * 4.656612873077393e-10, result);
  return QIJ_STAT_OK;
}

void QijInitLibMath(QijVirtualMachine* vm) {
  *vm->getRandomState() = 1;
  QijHValuePtr math(new QijHSymbolMap(vm, 30, 1.3));
  const QijHValuePtr& g = vm->getGlobalObject();
  if (g->putNamedProperty(vm->makeSymbol("Math"), math) != QIJ_STAT_OK)
    QijConfig::AssertFailed("global->putNamedProperty(sym, mathObject) == QIJ_STAT_OK", "src/libmath", 60);
  g->putNamedProperty(vm->makeSymbol("NaN"), vm->_nan);
  g->putNamedProperty(vm->makeSymbol("Infinity"), vm->_posInf);
  struct F {
    const char* name;
    QijNativeFunction fn;
    int arity;
  };
  static const F fns[] = {{"abs", QijPrimAbs, 1},     {"acos", QijPrimAcos, 1},   {"asin", QijPrimAsin, 1},
                          {"atan", QijPrimAtan, 1},   {"atan2", QijPrimAtan2, 2}, {"ceil", QijPrimCeil, 1},
                          {"cos", QijPrimCos, 1},     {"exp", QijPrimExp, 1},     {"floor", QijPrimFloor, 1},
                          {"log", QijPrimLog, 1},     {"max", QijPrimMax, 2},     {"min", QijPrimMin, 2},
                          {"pow", QijPrimPow, 2},     {"random", QijPrimRandom, 0}, {"round", QijPrimRound, 1},
                          {"sin", QijPrimSin, 1},     {"sqrt", QijPrimSqrt, 1},   {"tan", QijPrimTan, 1}};
  for (const F& f : fns) {
    QijFunWrapper* w = f.arity == 0 ? (QijFunWrapper*)new QijFunWrapperNoArg
                       : f.arity == 1 ? (QijFunWrapper*)new QijFunWrapperN
                                      : (QijFunWrapper*)new QijFunWrapperNN;
    QijHPrimStatic::Install(vm, f.name, w, f.fn, math);
  }
  struct C {
    const char* name;
    double value;
  };
  static const C consts[] = {{"E", 2.718281828459045},     {"LN2", 0.6931471805599453},
                             {"LN10", 2.302585092994046},  {"LOG2E", 1.4426950408889634},
                             {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
                             {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951}};
  for (const C& c : consts)
    if (math->putNamedProperty(vm->makeSymbol(c.name), vm->makeNumber(c.value)) != QIJ_STAT_OK)
      QijConfig::AssertFailed("mathObject->putNamedProperty(symName, num) == QIJ_STAT_OK", "src/libmath", 90);
}
