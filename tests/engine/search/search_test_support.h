// A small store of engine variables for the search-goal tests: domains from
// value lists, solutions collected by running a goal to exhaustion.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/manager/manager_test_support.h"

namespace kal_test {

using Domain = std::vector<long>;
using Assignment = std::vector<long>;

struct SearchStore {
  std::unique_ptr<QacZTRManagerI> manager;
  std::vector<QacZTRIntVarI*> vars;

  explicit SearchStore(const std::vector<Domain>& domains = {}) : manager(std::make_unique<QacZTRManagerI>(1, nullptr)) {
    manager->_editMode = 0;
    for (const Domain& d : domains) add(d);
  }
  QacZTRManagerI* m() const { return manager.get(); }
  // A variable over the sorted values.
  QacZTRIntVarI* add(const Domain& values) {
    QacZTRIntVarI* x = QacZTRNewIntVar(m(), values.front(), values.back(), nullptr);
    for (size_t i = 1; i < values.size(); ++i)
      if (values[i] > values[i - 1] + 1) x->removeInterval(values[i - 1] + 1, values[i] - 1);
    vars.push_back(x);
    return x;
  }
  QacZTRIntVarArray array() const { return array(vars); }
  QacZTRIntVarArray array(const std::vector<QacZTRIntVarI*>& xs) const {
    QacZTRIntVarArray a;
    a._ctor(m(), static_cast<long>(xs.size()));
    for (size_t i = 0; i < xs.size(); ++i) a[static_cast<long>(i)] = xs[i];
    return a;
  }
  // Summands in the manager's memory: a sum keeps them.
  QacZTRIntExpI** terms(std::initializer_list<QacZTRIntExpI*> list) const {
    auto** out = static_cast<QacZTRIntExpI**>(m()->allocate(list.size() * sizeof(QacZTRIntExpI*)));
    long i = 0;
    for (QacZTRIntExpI* e : list) out[i++] = e;
    return out;
  }
  Assignment values() const {
    Assignment a;
    for (QacZTRIntVarI* x : vars) a.push_back(x->isBound() ? x->getMin() : -999999);
    return a;
  }
  // Every solution of the goal, in the order found.
  std::vector<Assignment> solutions(QacZTRGoalI* goal) {
    std::vector<Assignment> out;
    QacZTRSearchI* search = m()->startSearch(goal);
    while (search->next()) out.push_back(values());
    search->endSearch();
    return out;
  }
};

inline std::string Show(const std::vector<Assignment>& sols) {
  std::ostringstream out;
  for (const Assignment& a : sols) {
    out << "(";
    for (size_t i = 0; i < a.size(); ++i) out << (i ? " " : "") << a[i];
    out << ")";
  }
  return out.str();
}

}  // namespace kal_test

#include <functional>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/sums/array_sum.h"

namespace kal_test {

// A small model: domains, the constraints to post and the same test in
// plain code, so the solutions can be counted by brute force.
struct SmallModel {
  const char* name;
  std::vector<Domain> domains;
  std::function<void(SearchStore&)> post;
  std::function<bool(const Assignment&)> holds;
};

inline long BruteForceCount(const SmallModel& model) {
  long count = 0;
  Assignment a(model.domains.size());
  std::function<void(size_t)> walk = [&](size_t i) {
    if (i == a.size()) {
      count += model.holds(a) ? 1 : 0;
      return;
    }
    for (long v : model.domains[i]) {
      a[i] = v;
      walk(i + 1);
    }
  };
  walk(0);
  return count;
}

inline std::vector<SmallModel> SmallModels() {
  return {
      {"free", {{0, 1, 2}, {5, 7}, {-1, 0}}, [](SearchStore&) {}, [](const Assignment&) { return true; }},
      {"alldiff", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4}},
       [](SearchStore& s) { s.m()->add(QacAllDiff(s.m(), 3, s.vars.data(), 1), nullptr); },
       [](const Assignment& a) { return a[0] != a[1] && a[0] != a[2] && a[1] != a[2]; }},
      {"chain", {{0, 1, 2, 3, 4}, {0, 2, 4, 6}, {1, 3, 5}},
       [](SearchStore& s) {
         s.m()->add(QacLe(s.vars[0], s.vars[1]), nullptr);
         s.m()->add(QacGt(s.vars[2], s.vars[1]), nullptr);
       },
       [](const Assignment& a) { return a[0] <= a[1] && a[2] > a[1]; }},
      {"sum", {{0, 1, 2, 3}, {-2, 0, 2}, {1, 2, 3, 4, 5}, {0, 3}},
       [](SearchStore& s) {
         QacZTRIntExpI** terms = s.terms({s.vars[0], s.vars[1], s.vars[3]});
         s.m()->add(QacEq(QacSum(s.m(), 3, terms), s.vars[2]), nullptr);
       },
       [](const Assignment& a) { return a[0] + a[1] + a[3] == a[2]; }},
      {"infeasible", {{1, 2}, {1, 2}, {1, 2}},
       [](SearchStore& s) { s.m()->add(QacAllDiff(s.m(), 3, s.vars.data(), 1), nullptr); },
       [](const Assignment& a) { return a[0] != a[1] && a[0] != a[2] && a[1] != a[2]; }},
      {"spread", {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
       [](SearchStore& s) {
         for (long i = 0; i < 5; ++i)
           for (long j = i + 1; j < 5; ++j) {
             s.m()->add(QacNeq(s.vars[i], s.vars[j]), nullptr);
             s.m()->add(QacLeOffsetCt(s.vars[i], s.vars[j], 2), nullptr);
           }
       },
       [](const Assignment& a) {
         for (size_t i = 0; i < a.size(); ++i)
           for (size_t j = i + 1; j < a.size(); ++j)
             if (a[i] == a[j] || a[i] > a[j] + 2) return false;
         return true;
       }},
  };
}

// Posts the model; false when posting already fails.
inline bool Post(const SmallModel& model, SearchStore& s) {
  try {
    model.post(s);
    return true;
  } catch (const QacZTRFailException&) {
    s.m()->getQueue()->restore();
    return false;
  }
}

// Whether every solution holds and none repeats.
inline bool AllDistinctAndValid(const SmallModel& model, const std::vector<Assignment>& sols) {
  for (size_t i = 0; i < sols.size(); ++i) {
    if (!model.holds(sols[i])) return false;
    for (size_t j = 0; j < i; ++j)
      if (sols[i] == sols[j]) return false;
  }
  return true;
}

}  // namespace kal_test
