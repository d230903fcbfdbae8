// User cuts and lazy constraints: modelling constraints turned into rows of
// the library's pools through a scratch solver over a copy of the columns.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/constraints/constraint.h"
#include "modelling/objects/model.h"
#include "mip/solver/solver.h"

namespace {

enum class Pool { UserCuts, LazyConstraints };

void addToPool(QorVoraxI* self, const QorConstraintArray& cuts, Pool pool) {
  self->flush(1);
  QorCarray<int*> rows;
  self->getConIndices(rows, cuts);
  for (long i = 0; i < rows.num; ++i)
    if (rows[i]) throw QorVorax::ExtractedConstraintException(cuts[i]);
  const long n = VRXLgetnumcols(self->getVoraxEnv(), self->getVoraxLP());
  QorEnv env(self->getEnv());
  QorModel columns(env);
  QorVorax scratch(env);
  std::ostringstream quiet;
  auto finish = [&] {
    scratch.end();
    columns.end();
  };
  try {
    scratch.getImpl()->setOut(quiet);
    for (long j = 0; j < n; ++j)
      if (QorExtractableI* owner = self->colIndexManager->getObject(j)) columns.add(QorExtractable(owner));
    QorVoraxI* t = scratch.getImpl();
    if (pool == Pool::UserCuts) {
      scratch.extract(columns);
      static_cast<QorAlgorithmI*>(t)->extract(cuts.getImpl());
    } else {
      columns.add(cuts);
      scratch.extract(columns);
    }
    if (int st = t->getCache()->getHook()->flush(t->getVoraxEnv(), t->getVoraxLP())) self->vrxthrow(st);
    vrxenv* te = t->getVoraxEnv();
    vrxlp* tl = t->getVoraxLP();
    if (VRXLgetnumcols(te, tl) != n || VRXLgetnumqconstrs(te, tl) > 0) throw QorVorax::InvalidCutException(nullptr);
    int e = VRXLgetnumrows(te, tl);
    std::vector<vrxlong> beg(e > 0 ? e : 1);
    std::vector<int> ind;
    std::vector<double> val, rhs(e > 0 ? e : 1);
    std::vector<char> sense(e > 0 ? e : 1);
    vrxlong nz = 0, surplus = 0;
    if (e > 0) {
      int st = VRXLgetrows(te, tl, &nz, beg.data(), nullptr, nullptr, 0, &surplus, 0, e - 1);
      if (st && st != VRXERR_NEGATIVE_SURPLUS) self->vrxthrow(st);
      vrxlong room = surplus < 0 ? -surplus : 0;
      ind.resize(room > 0 ? room : 1);
      val.resize(room > 0 ? room : 1);
      if ((st = VRXLgetrows(te, tl, &nz, beg.data(), ind.data(), val.data(), room, &surplus, 0, e - 1)))
        self->vrxthrow(st);
      if ((st = VRXLgetsense(te, tl, sense.data(), 0, e - 1))) self->vrxthrow(st);
      if ((st = VRXLgetrhs(te, tl, rhs.data(), 0, e - 1))) self->vrxthrow(st);
    }
    // row j stems from constraint j; unnamed ones go by their id
    std::vector<std::string> names;
    std::vector<char*> namePtrs;
    for (int j = 0; j < e; ++j) {
      const QorExtractableI* c = j < cuts.getSize() ? cuts[j] : nullptr;
      const char* given = c ? c->getName() : nullptr;
      char id[32];
      std::snprintf(id, sizeof id, "id%d", c ? static_cast<int>(c->getId()) : j);
      names.emplace_back(given ? given : id);
    }
    for (std::string& s : names) namePtrs.push_back(s.data());
    vrxenv* se = self->getVoraxEnv();
    vrxlp* sl = self->getVoraxLP();
    int st = pool == Pool::UserCuts
                 ? VRXLaddusercuts(se, sl, e, nz, rhs.data(), sense.data(), beg.data(), ind.data(), val.data(),
                                   e > 0 ? namePtrs.data() : nullptr)
                 : VRXLaddlazyconstraints(se, sl, e, nz, rhs.data(), sense.data(), beg.data(), ind.data(),
                                          val.data(), e > 0 ? namePtrs.data() : nullptr);
    if (st) self->vrxthrow(st);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace

QorConstraintArray QorVoraxI::addUserCuts(const QorConstraintArray& cuts) {
  addToPool(this, cuts, Pool::UserCuts);
  return cuts;
}

QorConstraint QorVoraxI::addUserCut(const QorConstraint& cut) {
  QorConstraintArray one(QorEnv(getEnv()), 0);
  one.add(QorExtractable(cut.getImpl()));
  try {
    addUserCuts(one);
  } catch (...) {
    one.end();
    throw;
  }
  one.end();
  return cut;
}

QorConstraintArray QorVoraxI::addLazyConstraints(const QorConstraintArray& cuts) {
  addToPool(this, cuts, Pool::LazyConstraints);
  return cuts;
}

QorConstraint QorVoraxI::addLazyConstraint(const QorConstraint& cut) {
  QorConstraintArray one(QorEnv(getEnv()), 0);
  one.add(QorExtractable(cut.getImpl()));
  try {
    addLazyConstraints(one);
  } catch (...) {
    one.end();
    throw;
  }
  one.end();
  return cut;
}

void QorVoraxI::clearUserCuts() { VRXLfreeusercuts(env, lp); }
void QorVoraxI::clearLazyConstraints() { VRXLfreelazyconstraints(env, lp); }
bool QorVoraxI::hasUserCuts() const { return VRXLgetnumusercuts(env, lp) > 0; }
bool QorVoraxI::hasLazyConstraints() const { return VRXLgetnumlazyconstraints(env, lp) > 0; }
