#include "engine/model/traversal.h"

#include "engine/model/nodes.h"
#include "engine/model/reports.h"
#include "engine/model/var_nodes.h"

void QacLaObjectIterator::fillWith(const std::vector<QacLaObject*>& table, QacLaType type) {
  for (QacLaObject* n : table)
    if (n && (type == QacLaType::None || n->getType() == type)) _snapshot.push_back(n);
  _current = 0;
}

QacLaModel::AddedObjectIterator::AddedObjectIterator(const QacLaModel* model, QacLaType type) {
  for (QacLaObject* n : model->getNodeTable())
    if (n && n->isAdded() && (type == QacLaType::None || n->getType() == type)) _snapshot.push_back(n);
}

void QacLaDownPostfixIterator::init(const QacLaModel* model, const QacZTRExtArray<long>& excluded) {
  std::size_t size = std::size_t(model->getNextId());
  std::vector<bool> done(size, false), expanded(size, false);
  for (long i = 0; i < excluded.getSize(); ++i)
    if (excluded[i] >= 0 && excluded[i] < long(size)) done[excluded[i]] = true;
  std::vector<QacLaObject*> stack;
  for (QacLaObject* root : model->getNodeTable()) {
    if (!root || done[root->getId()]) continue;
    stack.push_back(root);
    while (!stack.empty()) {
      QacLaObject* t = stack.back();
      long id = t->getId();
      if (done[id]) {
        stack.pop_back();
      } else if (!expanded[id]) {
        expanded[id] = true;
        for (long i = 0; i < t->getNbChildren(); ++i)
          if (!done[t->getChild(i)->getId()]) stack.push_back(t->getChild(i));
      } else {
        done[id] = true;
        _snapshot.push_back(t);
        stack.pop_back();
      }
    }
  }
  _current = 0;
}

QacLaDownPrefixIterator::QacLaDownPrefixIterator(const QacLaModel* model) : QacLaUnsafeDAGIterator(1) {
  for (QacLaObject* n : model->getNodeTable())
    if (n && n->isAdded()) {
      _stack.push_back(n);
      mark(0, n->getId());
    }
}

QacLaDownPrefixIterator::QacLaDownPrefixIterator(const QacLaObject* node) : QacLaUnsafeDAGIterator(1) {
  _stack.push_back(const_cast<QacLaObject*>(node));
  mark(0, node->getId());
}

void QacLaDownPrefixIterator::advance() {
  QacLaObject* n = _stack.back();
  _stack.pop_back();
  for (long i = n->getNbChildren() - 1; i >= 0; --i) {
    QacLaObject* c = n->getChild(i);
    if (isMarked(0, c->getId())) continue;
    mark(0, c->getId());
    _stack.push_back(c);
  }
}

void QacLaTraverser::push(QacLaObject* node, QacLaObject* parent, long checkVisited) {
  if (!condition(node, parent)) return;
  if (checkVisited) {
    long id = node->getId();
    if (id >= long(_visited.size())) _visited.resize(std::size_t(QacLaPow2AtLeast(id + 1)), 0);
    if (_visited[id]) return;
    _visited[id] = 1;
  }
  _stack.push_back({node, -1});
}

void QacLaTraverser::process(QacLaObject* root, long prefix, long checkVisited) {
  _stack.clear();
  _visited.clear();
  push(root, nullptr, checkVisited);
  while (!_stack.empty()) {
    auto& [node, index] = _stack.back();
    QacLaObject* t = node;
    if (index == -1) {
      index = 0;
      if (prefix) visit(t);
    } else if (index < t->getNbChildren()) {
      long i = index++;
      push(t->getChild(i), t, checkVisited);
    } else {
      _stack.pop_back();
      if (!prefix) visit(t);
    }
  }
}

void QacLaOneIntVarSeeker::Traverser::visit(QacLaObject* node) {
  if (node->getType() == QacLaType::IntVar) _seeker->foundVar(static_cast<QacLaIntVar*>(node));
}

void QacLaOneIntVarSeeker::process(QacLaObject* node) {
  if (_count >= 2) return;
  _traverser.process(node, 0, 1);
}

void QacLaTopParentSeeker::process(QacLaObject* node) {
  if (_expanded.isIn(node)) return;
  if (node->getNbParents() > 0)
    _work.push_back(node);
  else
    _roots.add(node);
}

void QacLaTopParentSeeker::seek() {
  while (!_work.empty()) {
    QacLaObject* r = _work.back();
    _work.pop_back();
    if (_expanded.isIn(r)) continue;
    for (long i = 0; i < r->getNbParents(); ++i) {
      QacLaObject* p = r->getParent(i);
      if (_expanded.isIn(p)) continue;
      if (p->getNbParents() > 0)
        _work.push_back(p);
      else
        _roots.add(p);
    }
    _expanded.add(r);
  }
}

void QacLaTopParentSeeker::empty() {
  _expanded.empty();
  _roots.empty();
  _work.clear();
}

bool QacLaObject::isUsedIn(QacLaObject* target) const {
  if (this == target) return true;
  if (hasFlag(Marked)) return false;
  std::vector<QacLaObject*> marked;
  QacLaObject* self = const_cast<QacLaObject*>(this);
  self->setFlag(Marked);
  marked.push_back(self);
  bool found = false;
  for (std::size_t k = 0; k < marked.size() && !found; ++k) {
    QacLaObject* n = marked[k];
    for (long i = 0; i < n->_nbParents; ++i) {
      QacLaObject* p = n->_parents[i];
      if (p == target) {
        found = true;
        break;
      }
      if (p->hasFlag(Marked)) continue;
      p->setFlag(Marked);
      marked.push_back(p);
    }
  }
  for (QacLaObject* n : marked) n->clearFlag(Marked);
  return found;
}

void QacLaModel::testAcyclicity(std::ostream&) {
  std::size_t size = std::size_t(_nextId);
  std::vector<bool> done(size, false), onPath(size, false);
  std::vector<std::pair<QacLaObject*, long>> stack;
  stack.reserve(std::size_t(QacLaPow2AtLeast(long(size))));
  for (QacLaObject* root : _nodes) {
    if (!root || done[root->getId()]) continue;
    stack.push_back({root, -1});
    onPath[root->getId()] = true;
    while (!stack.empty()) {
      auto& [e, index] = stack.back();
      QacLaObject* node = e;
      long i = ++index;
      if (i < node->getNbChildren()) {
        QacLaObject* g = node->getChild(i);
        if (done[g->getId()]) continue;
        if (onPath[g->getId()]) {
          QacLaReportCycle(this, g, false);
          for (std::size_t k = stack.size(); k-- > 0 && stack[k].first != g;)
            if (stack[k].first->getType() == QacLaType::MutableExpr) QacLaReportCycle(this, stack[k].first, true);
          QacLaThrowPresolveException(this);
        }
        stack.push_back({g, -1});
        onPath[g->getId()] = true;
      } else {
        done[node->getId()] = true;
        onPath[node->getId()] = false;
        stack.pop_back();
      }
    }
  }
}
