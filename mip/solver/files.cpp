// Problem, parameter, basis, order, solution and MIP start files, through the library.
#include <climits>
#include <ostream>

#include "mip/solver/solver.h"

namespace {
int clampInt(long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
}  // namespace

void QorVoraxI::exportModel(const char* file) const {
  flush(1);
  fixProbType();
  if (int st = VRXLwriteprob(env, lp, file, nullptr)) vrxthrow(st);
}

void QorVoraxI::writeOrder(const char* file) const {
  flush(1);
  fixProbType();
  flushOrder();
  if (int st = VRXLordwrite(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::writeConflict(const char* file) const {
  flush(1);
  fixProbType();
  flushOrder();
  if (int st = VRXLclpwrite(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::writeParam(const char* file) const {
  if (int st = VRXLwriteparam(env, file)) vrxthrow(st);
}

void QorVoraxI::writeBasis(const char* file) const {
  flush(1);
  if (int st = VRXLmbasewrite(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::writeSolution(const char* file, long soln) const {
  flush(1);
  if (int st = VRXLsolwritesolnpool(env, lp, clampInt(soln), file)) vrxthrow(st);
}

void QorVoraxI::writeSolutions(const char* file) const {
  flush(1);
  if (int st = VRXLsolwritesolnpoolall(env, lp, file)) vrxthrow(st);
}

long QorVoraxI::getNMIPStarts() const {
  flush(1);
  return VRXLgetnummipstarts(env, lp);
}

void QorVoraxI::writeMIPStarts(const char* file, long first, long count) const {
  long last = first + count - 1;
  long n = getNMIPStarts();
  if (last >= n) last = n - 1;
  flush(1);
  if (int st = VRXLwritemipstarts(env, lp, file, clampInt(first), clampInt(last))) vrxthrow(st);
}

void QorVoraxI::readOrder(const char* file) {
  flush(1);
  fixProbType();
  if (int st = VRXLreadcopyorder(env, lp, file)) vrxthrow(st);
  unflushOrder();
}

void QorVoraxI::readParam(const char* file) {
  if (int st = VRXLreadcopyparam(env, file)) vrxthrow(st);
}

void QorVoraxI::readBasis(const char* file) {
  flush(1);
  fixProbType();
  if (int st = VRXLreadcopybase(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::readStartInfo(const char* file) {
  flush(1);
  fixProbType();
  if (int st = VRXLreadcopystartinfo(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::readMIPStarts(const char* file) {
  flush(1);
  fixProbType();
  if (int st = VRXLreadcopymipstarts(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::qreport(long what) const {
  if (int st = VRXEshowquality(env, lp, clampInt(what))) vrxthrow(st);
}

void QorVoraxI::qreport(std::ostream& stream, long what) {
  std::ostream& saved = out();
  setOut(stream);
  try {
    qreport(what);
  } catch (...) {
    setOut(saved);
    throw;
  }
  setOut(saved);
}
