// How the language printer writes piecewise-linear expressions, in the
// language's own syntax: piecewise { s -> b; ...; s }(x0,y0) x, or with the
// pieces over a comprehension, piecewise (i in I) { s -> b; s }(x0,y0) x.
#include "language/evaluator/piecewise_print.h"

#include <atomic>

#include "language/printer/printer.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

constexpr int OP_PIECEWISE = 12;

void printArrays(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* f = static_cast<const QorExprPiecewiseLinearI*>(object);
  std::ostream& out = *p->getStream();
  // The lowest operator becomes current without a parenthesis.
  int outer = p->pushOperator(-1);
  p->pushOperator(QorKalPrinterI::OP_LOWEST);
  QorNumArray points, slopes;
  double a = 0, fa = 0;
  f->toSlopeForm(f->getEnv(), points, slopes, a, fa);
  out << "piecewise { ";
  for (long i = 0; i < points.getSize(); ++i) {
    p->printNumber(slopes[i]);
    out << " -> ";
    p->printNumber(points[i]);
    out << "; ";
  }
  p->printNumber(slopes[points.getSize()]);
  out << " }(";
  p->printNumber(a);
  out << ",";
  p->printNumber(fa);
  out << ") ";
  p->print(f->getExpr());
  points.end();
  slopes.end();
  p->popOperator(-1);
  p->popOperator(outer);
}

void printClosing(QorKalPrinterI* p, const QorExtractableI* last, const QorExtractableI* x0,
                  const QorExtractableI* y0, const QorExtractableI* x) {
  std::ostream& out = *p->getStream();
  p->print(last);
  out << " }(";
  p->print(x0);
  out << ",";
  p->print(y0);
  out << ") ";
  p->print(x);
}

void printGenerated(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* f = static_cast<const QorAggregateSlopesPwlExprI*>(object);
  std::ostream& out = *p->getStream();
  int outer = p->pushOperator(OP_PIECEWISE);
  out << "piecewise (";
  p->print(f->getComprehension());
  out << ") { ";
  p->print(f->getSlope());
  out << " -> ";
  p->print(f->getBreakpoint());
  out << "; ";
  printClosing(p, f->getLastSlope(), f->getAnchorX(), f->getAnchorValue(), f->getX());
  p->popOperator(outer);
}

void printListed(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* f = static_cast<const QorListSlopesPwlExprI*>(object);
  std::ostream& out = *p->getStream();
  int outer = p->pushOperator(OP_PIECEWISE);
  out << "piecewise { ";
  for (long i = 0; i < f->getPointCount(); ++i) {
    p->print(f->getSlope(i));
    out << " -> ";
    p->print(f->getPoint(i));
    out << "; ";
  }
  printClosing(p, f->getSlope(f->getPointCount()), f->getAnchorX(), f->getAnchorValue(), f->getX());
  p->popOperator(outer);
}

}  // namespace

void QorKalInstallPiecewisePrintForms() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  QorKalPrinterRegistry::Add<QorExprPiecewiseLinearI>(&printArrays);
  QorKalPrinterRegistry::Add<QorAggregateSlopesPwlExprI>(&printGenerated);
  QorKalPrinterRegistry::Add<QorListSlopesPwlExprI>(&printListed);
}
