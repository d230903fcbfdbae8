#include "modelling/expr/compound.h"

#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/threads.h"
#include "modelling/expr/operators.h"

namespace {

class MutexHold {
 public:
  explicit MutexHold(QorBaseEnvMutex* m) : _m(m) {
    if (_m) _m->lock();
  }
  ~MutexHold() {
    if (_m) _m->unlock();
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  QorBaseEnvMutex* _m;
};

}  // namespace

void QorKalNormalization(QorNumLinTermI* sum) {
  QorEnvI* env = sum->getEnv();
  QorNumQuadExprI* quad = sum->getQuad();
  if (quad) quad->getList().normalize(env);
  if (!sum->hasNonQuadExprs()) return;
  auto* evaluator = static_cast<QorModelEvaluatorI*>(env->getModelEvaluator());
  if (!evaluator) return;
  MutexHold hold(env->getEnvMutex());

  std::vector<QorNumExprI*> parts;
  for (QorExprCellI* c = sum->getFirstExpr(); c; c = c->_next)
    if (c->_expr != quad) parts.push_back(c->_expr);

  QorNumExpr folded(QorNumExprArg(new (env) QorNumLinTermI(env, 0.0)));
  QorExtractableArray evaluated(QorEnv(env), 0);
  std::vector<QorNumExprI*> kept;
  try {
    for (QorNumExprI* e : parts) {
      QorNumExprI* r = evaluator->evaluateToNumExpr(e);
      if (r) {
        folded += QorNumExprArg(r);
        evaluated.add(QorExtractable(e));
      } else {
        folded += QorNumExprArg(e);
        kept.push_back(e);
      }
    }
  } catch (...) {
    folded.end();
    evaluated.end();
    throw;
  }

  // The parts leave the sum's list; the folded sum now holds the kept ones,
  // so the use the list held of each of them is handed back.
  QorExtractableArray all(QorEnv(env), 0);
  for (QorNumExprI* e : parts) all.add(QorExtractable(e));
  sum->remove(all);
  all.end();
  for (QorNumExprI* e : kept) e->decrExprUsed();
  evaluated.endElements();
  evaluated.end();

  QorNumExprI* f = folded.getImpl();
  f->decrExprUsed();
  QorNumLinTermI* s = f->toNumLinTermI();
  if (s != sum) sum->append(s);
  sum->setNormalized(0);
}
