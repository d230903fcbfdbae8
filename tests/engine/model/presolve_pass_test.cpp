#include <vector>

#include "engine/model/presolve_pass.h"
#include "fixture.h"

namespace {

// Rewrites x * 1 to x and |y| of a non-negative variable to y, and turns
// -(a + b) into (-a) + (-b) with new nodes.
class Simplifier : public QacLaTopologicalTransformer<Simplifier> {
 public:
  Simplifier() : QacLaTopologicalTransformer(nullptr, "Simplifier") {}
  std::vector<QacLaObject*> visited;
  void visit(QacLaObject* node) {
    visited.push_back(node);
    QacLaModel* m = node->getModel();
    switch (node->getType()) {
      case QacLaType::Times:
        for (long i = 0; i < 2; ++i) {
          QacLaObject* c = node->getChild(i);
          if (c->getType() == QacLaType::Constant && static_cast<QacLaConstant*>(c)->getValue() == 1)
            setReplacement(node->getChild(1 - i));
        }
        break;
      case QacLaType::UnaryMinus: {
        QacLaObject* s = node->getChild(0);
        if (s->getType() == QacLaType::Plus)
          setReplacement(m->createPlus(m->createUnaryMinus(s->getChild(0)), m->createUnaryMinus(s->getChild(1))));
        break;
      }
      default: break;
    }
  }
};

long position(const std::vector<QacLaObject*>& list, QacLaObject* n) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == n) return long(i);
  return -1;
}

TEST_F(LaModelTest, TopologicalRewriteVisitsChildrenFirst) {
  QacLaIntVar* x = intVar(0, 5, "x");
  QacLaIntVar* y = intVar(0, 5, "y");
  QacLaObject* times = model.createTimes(x, model.createConstant(1));
  QacLaObject* ct = model.createLess(times, y);
  model.add(ct);
  QacLaObject* neg = model.createUnaryMinus(model.createPlus(x, y));
  QacLaObject* top = model.createGreater(neg, model.createConstant(-3));
  model.add(top);
  long before = model.getNextId();
  Simplifier pass;
  EXPECT_STREQ(pass.getName(), "Simplifier");
  pass.process(&model);
  EXPECT_EQ(ct->getChild(0), x);  // replaced by an existing node, not visited again
  EXPECT_EQ(x->isChildOf(ct), true);
  QacLaObject* sum = top->getChild(0);
  ASSERT_EQ(sum->getType(), QacLaType::Plus);
  EXPECT_EQ(sum->getChild(0)->getType(), QacLaType::UnaryMinus);
  // every new node is visited, before the replacement that uses it
  for (long id = before; id < model.getNextId(); ++id) {
    QacLaObject* n = model.getObject(id);
    if (n && n != sum) EXPECT_LT(position(pass.visited, n), position(pass.visited, sum)) << id;
  }
  EXPECT_GE(position(pass.visited, sum), 0);
  EXPECT_LT(position(pass.visited, times), position(pass.visited, ct));
  EXPECT_EQ(pass.getMap()[times->getId()], x);
  long timesId = times->getId(), negId = neg->getId();
  model.collect();
  EXPECT_EQ(model.getObject(timesId), nullptr);
  EXPECT_EQ(model.getObject(negId), nullptr);
}

TEST_F(LaModelTest, TopologicalRewriteWithNothingToDo) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* ct = model.createLess(x, model.createConstant(2));
  model.add(ct);
  long next = model.getNextId();
  Simplifier pass;
  pass.process(&model);
  EXPECT_EQ(model.getNextId(), next);
  for (long i = 0; i < pass.getMap().getSize(); ++i) EXPECT_EQ(pass.getMap()[i], nullptr);
  EXPECT_EQ(long(pass.visited.size()), next);
}

}  // namespace
