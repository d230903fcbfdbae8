// Walking the engine model: snapshot iterators, DAG iterators, traversers,
// upward searches.
#pragma once

#include <vector>

#include "engine/model/model.h"
#include "engine/model/node_sets.h"

class QacLaIntVar;

// Iterator over a snapshot of nodes taken when it is filled.
class QacLaObjectIterator {
 public:
  QacLaObjectIterator() = default;
  virtual ~QacLaObjectIterator() = default;
  // Appends the non-null entries of `table` (of type `type` only when not None).
  void fillWith(const std::vector<QacLaObject*>& table, QacLaType type = QacLaType::None);
  bool ok() const { return _current < _snapshot.size(); }
  QacLaObject* operator*() const { return _snapshot[_current]; }
  QacLaObjectIterator& operator++() {
    ++_current;
    return *this;
  }
  const std::vector<QacLaObject*>& getSnapshot() const { return _snapshot; }

 protected:
  std::vector<QacLaObject*> _snapshot;
  std::size_t _current = 0;
};

class QacLaModel::ObjectIterator : public QacLaObjectIterator {
 public:
  explicit ObjectIterator(const QacLaModel* model, QacLaType type = QacLaType::None) {
    fillWith(model->getNodeTable(), type);
  }
};

class QacLaModel::AddedObjectIterator : public QacLaObjectIterator {
 public:
  explicit AddedObjectIterator(const QacLaModel* model, QacLaType type = QacLaType::None);
};

// Every node of a model, each after all its children; excluded ids and what
// is reached only through them are left out.
class QacLaDownPostfixIterator : public QacLaObjectIterator {
 public:
  QacLaDownPostfixIterator() = default;
  explicit QacLaDownPostfixIterator(const QacLaModel* model) { init(model, QacZTRExtArray<long>()); }
  void init(const QacLaModel* model, const QacZTRExtArray<long>& excluded);
};

// Stack-based walk over a DAG; `markSets` sets of ids.
class QacLaUnsafeDAGIterator {
 public:
  explicit QacLaUnsafeDAGIterator(long markSets = 1) : _marks(std::size_t(markSets)) {}
  bool ok() const { return !_stack.empty(); }
  QacLaObject* operator*() const { return _stack.back(); }

 protected:
  bool isMarked(long set, long id) const { return id < long(_marks[set].size()) && _marks[set][id]; }
  void mark(long set, long id) {
    if (id >= long(_marks[set].size())) _marks[set].resize(std::size_t(QacLaPow2AtLeast(id + 1)), false);
    _marks[set][id] = true;
  }
  std::vector<QacLaObject*> _stack;
  std::vector<std::vector<bool>> _marks;
};

// Prefix walk from the top-level objects (or one node), each node once.
class QacLaDownPrefixIterator : public QacLaUnsafeDAGIterator {
 public:
  explicit QacLaDownPrefixIterator(const QacLaModel* model);
  explicit QacLaDownPrefixIterator(const QacLaObject* node);
  // Replaces the current node by its children not yet marked.
  void advance();
};

// Walk from a root calling `visit` before or after the children; `condition`
// prunes subtrees.
class QacLaTraverser {
 public:
  QacLaTraverser() = default;
  virtual ~QacLaTraverser() = default;
  virtual bool condition(QacLaObject* child, QacLaObject* parent) { return true; }
  virtual void visit(QacLaObject* node) = 0;
  void push(QacLaObject* node, QacLaObject* parent, long checkVisited);
  void process(QacLaObject* root, long prefix, long checkVisited);

 private:
  std::vector<long> _visited;
  std::vector<std::pair<QacLaObject*, long>> _stack;
};

// Counts the integer variables under a node, stopping at two.
class QacLaOneIntVarSeeker {
 public:
  QacLaOneIntVarSeeker() : _traverser(this) {}
  void process(QacLaObject* node);
  void foundVar(QacLaIntVar* var) {
    _var = var;
    ++_count;
  }
  void reset() {
    _var = nullptr;
    _count = 0;
  }
  QacLaIntVar* getVar() const { return _var; }
  long getCount() const { return _count; }

  class Traverser : public QacLaTraverser {
   public:
    explicit Traverser(QacLaOneIntVarSeeker* seeker) : _seeker(seeker) {}
    bool condition(QacLaObject*, QacLaObject*) override { return _seeker->_count < 2; }
    void visit(QacLaObject* node) override;

   private:
    QacLaOneIntVarSeeker* _seeker;
  };

 private:
  QacLaIntVar* _var = nullptr;
  long _count = 0;
  Traverser _traverser;
};

// Collects the parentless ancestors of the nodes it is given.
class QacLaTopParentSeeker {
 public:
  explicit QacLaTopParentSeeker(QacLaModel* model) : _model(model) {}
  void process(QacLaObject* node);
  void seek();
  void empty();
  const QacLaObjectSet& getRoots() const { return _roots; }

 private:
  QacLaModel* _model;
  QacLaObjectSet _expanded;
  std::vector<QacLaObject*> _work;
  QacLaObjectSet _roots;
};
