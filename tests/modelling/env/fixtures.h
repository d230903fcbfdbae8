// Small model objects, change notices and an algorithm that records what the
// environment asks of it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/model.h"

namespace envtest {

// A model object with direct sub-objects; it lives only with them.
class Item : public QorExtractableI {
  QOR_RTTI_DECL(Item, QorExtractableI)
 public:
  explicit Item(QorEnvI* env, std::vector<Item*> children = {}) : QorExtractableI(env), _count(0) {
    for (Item* c : children) _children[_count++] = c;  // at most four
    ++alive;
  }
  ~Item() override { --alive; }
  void* extractToCP(QorAlgorithm) const override { return nullptr; }
  void* unextractFromCP(QorAlgorithm, void*) const override { return nullptr; }
  void* modifyCP(QorAlgorithm, void*) const override { return nullptr; }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    for (int i = 0; i < _count; ++i) v->visitChildren(this, _children[i]);
    v->endVisit(this);
  }
  QorExtractableI* makeClone(QorEnvI* env) const override {
    std::vector<Item*> copies;
    for (int i = 0; i < _count; ++i) copies.push_back(static_cast<Item*>(env->getClone(_children[i])));
    ++clones;
    return new (env) Item(env, copies);
  }
  // Kept inline: objects left to the environment's memory are never destructed.
  std::vector<Item*> children() const { return std::vector<Item*>(_children, _children + _count); }
  static inline long alive = 0;
  static inline long clones = 0;

 private:
  Item* _children[4];
  int _count;
};

class SubItem : public Item {
  QOR_RTTI_DECL(SubItem, Item)
 public:
  using Item::Item;
};

class Ping : public QorChange {
  QOR_RTTI_DECL(Ping, QorChange)
 public:
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  void* applyToCP(QorAlgorithm, void*) const override { return nullptr; }
};

class Recorder : public QorAlgorithmI {
 public:
  explicit Recorder(QorEnvI* env, std::string name = "") : QorAlgorithmI(env), name(name) {}
  long doExtract(const QorExtractableI* e, void** data) override {
    extracted.push_back(e->getId());
    if (failExtract.count(e)) return 0;
    *data = const_cast<QorExtractableI*>(e);
    return 1;
  }
  long doRemove(const QorExtractableI* e, void*) override {
    removed.push_back(e->getId());
    return failRemove.count(e) ? 0 : 1;
  }
  long doApply(const QorChange* c, void**, const QorExtractableI* e) override {
    applied.push_back(e ? e->getId() : -1);
    if (log) log->push_back(name);
    if (throwOther) throw QorWrongUsage("other failure");
    return refuse ? 0 : 1;
  }
  double getObjValue() const override { return 0; }
  double getValue(const QorNumVarI*) const override { return value; }
  double getValue(const QorObjectiveI*) const override { return 0; }
  long solve() override {
    ++solves;
    return 1;
  }

  std::string name;
  std::vector<long> extracted, removed, applied;
  std::set<const QorExtractableI*> failExtract, failRemove;
  std::vector<std::string>* log = nullptr;
  bool refuse = false;
  bool throwOther = false;
  double value = 0;
  int solves = 0;
};

}  // namespace envtest
