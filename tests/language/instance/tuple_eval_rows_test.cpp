// Sums and foralls over a tuple set reach the MIP solver object through the
// evaluator: the rows made from tuple generators, field filters, patterns and
// key patterns equal the rows of the same model written out by hand.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/instance/lp_extractors.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "mip/solver/solver.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/any_expr.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

struct Route {
  const char* orig;
  const char* dest;
  double cost;
  double capacity;
};

const std::vector<Route> kRoutes = {{"North", "A", 2.0, 40},
                                    {"North", "B", 4.0, 40},
                                    {"South", "B", 1.5, 30},
                                    {"South", "C", 3.0, 50},
                                    {"North", "C", 6.0, 20}};

QorAlgorithmI* makeEvaluator(QorEnvI* env) { return new (env) QorAdvModelEvaluatorI(env); }
void registerStrings(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator))
    QorEvalRegisterSymbolExtractors(advanced->getExtractorTable());
}

// One row as the solver holds it, with the variables named by route.
struct Row {
  char sense;
  double rhs;
  std::map<long, double> coefs;  // route -> coefficient
  bool operator<(const Row& o) const {
    if (sense != o.sense) return sense < o.sense;
    if (rhs != o.rhs) return rhs < o.rhs;
    return coefs < o.coefs;
  }
  bool operator==(const Row& o) const { return sense == o.sense && rhs == o.rhs && coefs == o.coefs; }
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  os << "{";
  for (auto& [k, v] : r.coefs) os << v << "*ship" << k << " ";
  return os << r.sense << " " << r.rhs << "}";
}

class TupleRows : public ::testing::Test {
 protected:
  void SetUp() override {
    e()->setModelEvaluatorPop(&makeEvaluator);
    e()->setExtractors(&registerStrings);
    schema = new (e()) QorTupleSchemaI(e());
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->addNumColumn("capacity");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    routes = new (e()) QorTupleSetI(e(), schema);
    for (const Route& r : kRoutes) {
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 4);
      cells.setSymbolValue(0, e()->makeSymbol(r.orig));
      cells.setSymbolValue(1, e()->makeSymbol(r.dest));
      cells.setNumValue(2, r.cost);
      cells.setNumValue(3, r.capacity);
      routes->commit(cells, 1);
      cells.end();
    }
    ship = QorNumVarMap(env, QorDiscreteDataCollection(routes));
    for (long p = 0; p < static_cast<long>(kRoutes.size()); ++p) {
      vars.push_back(QorNumVar(env, 0.0, 100.0, QORFLOAT));
      ship.getImpl()->setAtAbsoluteIndex(p, QorKalObject(vars.back()));
    }
  }
  void TearDown() override {
    for (QorVorax& v : solvers) v.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorSymbolI* sym(const char* text) { return e()->makeSymbol(text); }
  QorAnySetI* strings(std::initializer_list<const char*> texts) {
    auto* set = new (e()) QorAnySetI(e());
    for (const char* t : texts) set->add(sym(t));
    set->setItemKind(QorDataCollection::SymbolSet);
    return set;
  }
  QorComprehensionI* over(QorGeneratorI* g, QorConstraintI* filter = nullptr) {
    if (filter) g->suchThat(filter);
    return QorComprehensionI::Make(e(), 1, &g);
  }
  QorNumExprArg shipAt(const QorTupleExprArg& t) {
    return QorNumExprArg(ship.make(QorMapExtractIndexI::make(t)).getImpl());
  }
  QorTuplePatternI* pattern(std::vector<QorKalObject> items, long keysOnly = 0) {
    QorMapIndexArray a(e(), 0);
    for (const QorKalObject& v : items) a.add(v);
    QorTuplePattern p(env, a);
    a.end();
    if (keysOnly) p.getImpl()->setKeyProperty(1);
    return p.getImpl();
  }
  // Extracts the model into a new solver object; its rows and objective.
  void extract(const QorModel& model, std::set<Row>& rows, std::map<long, double>& objective) {
    solvers.push_back(QorVorax(env));
    QorVoraxI* s = solvers.back().getImpl();
    s->setOut(log);
    setExtractorsOnVorax(s);
    s->extract(model.getImpl());
    s->flush(1);
    int nrows = s->getVoraxNrows();
    std::map<int, long> routeOfColumn;
    for (long p = 0; p < static_cast<long>(vars.size()); ++p) {
      try {
        if (int* c = s->getVarIndexOrException(vars[p].getImpl())) routeOfColumn[*c] = p;
      } catch (const QorException&) {
        // not a column of this model
      }
    }
    int ncols = s->getVoraxNcols();
    std::vector<double> rhs(nrows), obj(ncols);
    std::vector<char> sense(nrows);
    if (nrows > 0) {
      VRXLgetrhs(s->getVoraxEnv(), s->getVoraxLP(), rhs.data(), 0, nrows - 1);
      VRXLgetsense(s->getVoraxEnv(), s->getVoraxLP(), sense.data(), 0, nrows - 1);
    }
    VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), obj.data(), 0, ncols - 1);
    for (int i = 0; i < nrows; ++i) {
      Row r{sense[i], rhs[i], {}};
      for (int j = 0; j < ncols; ++j) {
        double v = 0;
        VRXLgetcoef(s->getVoraxEnv(), s->getVoraxLP(), i, j, &v);
        if (v != 0) r.coefs[routeOfColumn.count(j) ? routeOfColumn[j] : 1000 + j] += v;
      }
      rows.insert(r);
    }
    for (int j = 0; j < ncols; ++j)
      if (obj[j] != 0) objective[routeOfColumn.count(j) ? routeOfColumn[j] : 1000 + j] += obj[j];
  }

  QorEnv env;
  std::ostringstream log;
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* routes = nullptr;
  QorNumVarMap ship;
  std::vector<QorNumVar> vars;
  std::vector<QorVorax> solvers;
};

TEST_F(TupleRows, TheTransportModelOverRoutesGivesTheHandWrittenRows) {
  // minimize sum(r in Routes) r.cost * ship[r]
  // forall(o in Origins) sum(r in Routes : r.orig == o) ship[r] <= 60
  // forall(d in Dests) sum(<o, d, c, k> in Routes) ship[<o, d>] >= 30
  // forall(r in Routes) ship[r] <= r.capacity
  QorModel model(env);
  QorTupleIndex r(env, "r");
  model.add(QorObjective(env, QorAggregatedSum(over(r.getImpl()->within(routes)), r.getNum("cost") * shipAt(r))));

  QorSymbolIndex o(env, "o");
  QorTupleIndex r2(env, "r2");
  auto* same = new (e()) QorAnyEqI(e(), r2.getSymbol("orig").getImpl(), o.getImpl());
  QorNumExprArg out = QorAggregatedSum(over(r2.getImpl()->within(routes), same), shipAt(r2));
  model.add(QorForAll(over(o.getImpl()->within(strings({"North", "South"}))),
                      QorConstraint(new (e()) QorNumLeI(e(), out.getImpl(), QorNumExpr(env, 60.0).getImpl()))));

  QorSymbolIndex po(env, "po"), d(env, "d");
  QorNumIndex c(env, "c"), k(env, "k");
  QorTuplePatternI* full = pattern({QorKalObject(QorExtractable(po.getImpl())), QorKalObject(QorExtractable(d.getImpl())),
                                    QorKalObject(c), QorKalObject(k)});
  QorTuplePatternI* key =
      pattern({QorKalObject(QorExtractable(po.getImpl())), QorKalObject(QorExtractable(d.getImpl()))}, 1);
  QorNumExprArg in = QorAggregatedSum(over(full->within(routes)), shipAt(QorTupleExprArg(key)));
  model.add(QorForAll(over(d.getImpl()->within(strings({"A", "B", "C"}))),
                      QorConstraint(new (e()) QorNumGeI(e(), in.getImpl(), QorNumExpr(env, 30.0).getImpl()))));

  QorTupleIndex r3(env, "r3");
  model.add(QorForAll(over(r3.getImpl()->within(routes)),
                      QorConstraint(new (e()) QorNumLeI(e(), shipAt(r3).getImpl(), r3.getNum("capacity").getImpl()))));

  std::set<Row> rows;
  std::map<long, double> objective;
  extract(model, rows, objective);

  // The same model written out.
  QorModel hand(env);
  QorExpr cost(env, 0.0);
  for (size_t p = 0; p < kRoutes.size(); ++p) cost += kRoutes[p].cost * vars[p];
  hand.add(QorObjective(env, cost));
  for (const char* origin : {"North", "South"}) {
    QorExpr s(env, 0.0);
    for (size_t p = 0; p < kRoutes.size(); ++p)
      if (std::string(kRoutes[p].orig) == origin) s += vars[p];
    hand.add(s <= 60.0);
  }
  for (const char* dest : {"A", "B", "C"}) {
    QorExpr s(env, 0.0);
    for (size_t p = 0; p < kRoutes.size(); ++p)
      if (std::string(kRoutes[p].dest) == dest) s += vars[p];
    hand.add(s >= 30.0);
  }
  for (size_t p = 0; p < kRoutes.size(); ++p) hand.add(vars[p] <= kRoutes[p].capacity);
  std::set<Row> handRows;
  std::map<long, double> handObjective;
  extract(hand, handRows, handObjective);

  EXPECT_EQ(rows.size(), 2u + 3u + 5u) << log.str();
  EXPECT_EQ(rows, handRows);
  EXPECT_EQ(objective, handObjective);
}

TEST_F(TupleRows, AForallOverAnEmptyTupleSetMakesNoRow) {
  auto* none = new (e()) QorTupleSetI(e(), schema);
  QorModel model(env);
  QorTupleIndex r(env, "r");
  model.add(QorForAll(over(r.getImpl()->within(none)),
                      QorConstraint(new (e()) QorNumGeI(e(), r.getNum("cost").getImpl(), QorNumExpr(env, 1.0).getImpl()))));
  model.add(vars[0] >= 1.0);
  std::set<Row> rows;
  std::map<long, double> objective;
  extract(model, rows, objective);
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
