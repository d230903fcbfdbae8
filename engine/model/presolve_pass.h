// Presolve passes: the base of every named pass, and the children-first
// rewrite loop of the passes that replace nodes bottom-up.
#pragma once

#include <cstring>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/model.h"
#include "engine/model/traversal.h"

class QacLaModelPresolver;
class QacZTRRandomI;

// One object per pass run; its memory goes back with it.
class QacLaModelTransformer {
 public:
  QacLaModelTransformer(QacLaModelPresolver* presolver, const char* name)
      : _allocator(nullptr, name ? name : "QacLaModelTransformer"), _presolver(presolver), _name(nullptr) {
    if (name) {
      std::size_t n = std::strlen(name) + 1;
      _name = static_cast<char*>(_allocator.allocBlock(n));
      std::memcpy(_name, name, n);
    }
  }
  virtual ~QacLaModelTransformer() = default;
  virtual void process(QacLaModel* model) = 0;

  const char* getName() const { return _name; }
  QacLaModelPresolver* getPresolver() const { return _presolver; }
  // The presolver's own answers.
  long getIntParameter(long id) const;
  double getNumParameter(long id) const;
  bool isPresolveOn() const;
  long getPresolveLevel() const;
  long getPresolveIterations() const;
  long getPresolveVerbosity() const;
  QacZTRRandomI* getRandom() const;
  bool isTimeLimitReached() const;
  // Orders by node id: -1, 0 or 1.
  static int CompareObjectId(const QacLaObject* const* a, const QacLaObject* const* b);
  static void SortIdIncreasingly(QacZTRExtArray<QacLaObject*>* array);
  // The shorter first, then by ids element by element.
  static int CompareObjectArray(const QacZTRExtArray<QacLaObject*>* a, const QacZTRExtArray<QacLaObject*>* b);
  QacLaModel* getModel() const { return _model; }
  void setModel(QacLaModel* model) { _model = model; }
  QacFastAllocator* getAllocator() { return &_allocator; }
  long nbConstraintsAggregated = 0;
  long nbConstraintsGenerated = 0;

 protected:
  QacFastAllocator _allocator;
  QacLaModelPresolver* _presolver;
  char* _name;
  QacLaModel* _model = nullptr;
};

// Visits every node after its children, with the children already replaced
// by what earlier visits produced. T::visit(node) may call setReplacement;
// nodes it builds are visited before the replacement that uses them.
template <class T>
class QacLaTopologicalTransformer : public QacLaModelTransformer {
 public:
  struct StackItem {
    QacLaObject* node;
    long id;
  };
  QacLaTopologicalTransformer(QacLaModelPresolver* presolver, const char* name)
      : QacLaModelTransformer(presolver, name), _map(&_allocator) {}

  void process(QacLaModel* model) override {
    _model = model;
    QacLaDownPostfixIterator order(model);
    const std::vector<QacLaObject*>& list = order.getSnapshot();
    _stack.reserve(list.size());
    for (std::size_t i = list.size(); i-- > 0;) _stack.push_back({list[i], list[i]->getId()});
    _watermark = model->getNextId();
    coverMap(_watermark);
    while (!_stack.empty()) {
      StackItem item = _stack.back();
      _stack.pop_back();
      _current = item.node;
      model->replaceChildrenUsingMap(item.node, &_map);
      _replacement = nullptr;
      static_cast<T*>(this)->visit(item.node);
      QacLaObject* r = _replacement;
      if (!r) continue;
      _map[item.id] = r;
      if (r->getId() < _watermark) continue;
      _stack.push_back({r, item.id});
      long next = model->getNextId();
      coverMap(next);
      for (long id = next - 1; id >= _watermark; --id) {
        QacLaObject* n = model->getObject(id);
        if (n && n != r) _stack.push_back({n, id});
      }
      _watermark = next;
    }
    model->finishReplaceByMap(&_map);
  }

  QacLaObject* getCurrent() const { return _current; }
  void setReplacement(QacLaObject* r) { _replacement = r; }
  const QacZTRExtArray<QacLaObject*>& getMap() const { return _map; }

 private:
  void coverMap(long size) {
    while (_map.getSize() < size) _map.add(nullptr);
  }

  QacLaObject* _current = nullptr;
  QacLaObject* _replacement = nullptr;
  QacZTRExtArray<QacLaObject*> _map;
  std::vector<StackItem> _stack;
  long _watermark = 0;
};
