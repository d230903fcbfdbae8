// Name scopes of the model builder: a chain of tables of local names, each
// knowing its enclosing scope, and the push and pop of the chain's head.
#pragma once

#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

template <class V>
class QorKalScope : public QorEnvObjectI {
 public:
  static constexpr long INITIAL_BUCKETS = 31;

  QorKalScope(QorEnvI* env, QorKalScope* parent)
      : QorEnvObjectI(env), _parent(parent), _table(env->getMemoryManager(), INITIAL_BUCKETS) {}
  ~QorKalScope() override = default;

  // Own names first, then the enclosing scopes.
  virtual bool find(const char* name, V& value) {
    if (_table.find(name, value) == 0) return true;
    return _parent ? _parent->find(name, value) : false;
  }
  virtual QorKalScope* newScope() = 0;

  QorKalScope* getParent() const { return _parent; }
  QorStringHashTable<V>& getTable() { return _table; }
  const QorStringHashTable<V>& getTable() const { return _table; }

 protected:
  QorKalScope* _parent;
  QorStringHashTable<V> _table;
};

// Replaces the head of a scope chain by a new child, and back.
template <class S>
struct QorKalScopePush {
  static void push(S** current) {
    if (!current || !*current) throw QorKalAssertFailed(__FILE__, __LINE__);
    *current = static_cast<S*>((*current)->newScope());
  }
  static void pop(S** current) {
    if (!current || !*current || !(*current)->getParent()) throw QorKalAssertFailed(__FILE__, __LINE__);
    S* parent = static_cast<S*>((*current)->getParent());
    delete *current;
    *current = parent;
  }
};
