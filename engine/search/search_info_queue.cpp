#include "engine/search/search_info_queue.h"

#include <map>
#include <ostream>

#include "engine/core/memory/allocators.h"
#include "engine/model/objective.h"
#include "engine/presolve/layer_solution.h"

QacSearchInfoQueue::~QacSearchInfoQueue() {
  clear();
  for (Node* n = _freeNodes; n;) {
    Node* next = n->next;
    _allocator->freeBlock(n, sizeof(Node));
    n = next;
  }
  for (Slot* s = _freeSlots; s;) {
    Slot* next = s->next;
    _allocator->freeBlock(s, sizeof(Slot));
    s = next;
  }
  if (_buckets) _allocator->freeBlock(_buckets, static_cast<unsigned long>(_bucketCount) * sizeof(Slot*));
}

void QacSearchInfoQueue::clear() {
  while (_first) {
    Node* n = _first;
    _first = n->next;
    n->info->unref();
    n->next = _freeNodes;
    _freeNodes = n;
  }
  _last = nullptr;
  _count = 0;
  for (long b = 0; b < _bucketCount; ++b) {
    while (Slot* s = _buckets[b]) {
      _buckets[b] = s->next;
      s->next = _freeSlots;
      _freeSlots = s;
    }
  }
  _entries = 0;
}

QacSearchInfoQueue::Slot** QacSearchInfoQueue::find(long type) {
  if (_bucketCount == 0) return nullptr;
  Slot** at = &_buckets[static_cast<unsigned long>(type) % static_cast<unsigned long>(_bucketCount)];
  while (*at && (*at)->type != type) at = &(*at)->next;
  return *at ? at : nullptr;
}

void QacSearchInfoQueue::growTable() {
  const long count = _bucketCount ? 2 * _bucketCount : 1;
  auto** buckets = static_cast<Slot**>(_allocator->allocBlock(static_cast<unsigned long>(count) * sizeof(Slot*)));
  for (long b = 0; b < count; ++b) buckets[b] = nullptr;
  for (long b = 0; b < _bucketCount; ++b) {
    while (Slot* s = _buckets[b]) {
      _buckets[b] = s->next;
      Slot*& head = buckets[static_cast<unsigned long>(s->type) % static_cast<unsigned long>(count)];
      s->next = head;
      head = s;
    }
  }
  if (_buckets) _allocator->freeBlock(_buckets, static_cast<unsigned long>(_bucketCount) * sizeof(Slot*));
  _buckets = buckets;
  _bucketCount = count;
}

void QacSearchInfoQueue::setFirst(long type, Node* node) {
  if (_bucketCount == 0 || _entries + 1 > 2 * _bucketCount) growTable();
  Slot* s = _freeSlots;
  if (s)
    _freeSlots = s->next;
  else
    s = static_cast<Slot*>(_allocator->allocBlock(sizeof(Slot)));
  Slot*& head = _buckets[static_cast<unsigned long>(type) % static_cast<unsigned long>(_bucketCount)];
  *s = Slot{type, node, head};
  head = s;
  ++_entries;
}

void QacSearchInfoQueue::removeFirst(Slot** at) {
  Slot* s = *at;
  *at = s->next;
  s->next = _freeSlots;
  _freeSlots = s;
  --_entries;
}

void QacSearchInfoQueue::push(long type, QacSearchInfo* info) {
  Node* n = _freeNodes;
  if (n)
    _freeNodes = n->next;
  else
    n = static_cast<Node*>(_allocator->allocBlock(sizeof(Node)));
  info->ref();
  *n = Node{info, type, _last, nullptr};
  if (_last)
    _last->next = n;
  else
    _first = n;
  _last = n;
  ++_count;
  if (!find(type)) setFirst(type, n);
}

QacSearchInfoRef QacSearchInfoQueue::pop(long type) {
  QacSearchInfoRef result;
  Slot** at = find(type);
  if (!at) return result;
  Node* n = (*at)->node;
  removeFirst(at);
  result = n->info;
  for (Node* m = n->next; m; m = m->next) {
    if (m->type == type) {
      setFirst(type, m);
      break;
    }
  }
  (n->prev ? n->prev->next : _first) = n->next;
  (n->next ? n->next->prev : _last) = n->prev;
  n->info->unref();
  n->next = _freeNodes;
  _freeNodes = n;
  --_count;
  return result;
}

QacSearchInfoRef QacSearchInfoQueue::popBestImprovingSolution(const QacLaObjectiveValue* reference) {
  QacSearchInfoRef best;
  for (QacSearchInfoRef r = pop(SolutionType); r.get(); r = pop(SolutionType)) {
    const QacLaObjectiveValue* R = best.get() ? best.get()->getUpperBound() : reference;
    const QacLaObjectiveValue* v = r.get()->getUpperBound();
    if (!R || (v && v->stronglyDominates(*R))) best = r.get();
  }
  return best;
}

bool QacSearchInfoQueue::popBestImprovingSolution(QacLaSolution* solution, QacLaObjectiveValue* value) {
  QacSearchInfoRef best = popBestImprovingSolution(value);
  if (!best.get()) return false;
  if (const QacLaObjectiveValue* v = best.get()->getUpperBound())
    for (long i = 0; i < value->getCount() && i < v->getCount(); ++i) value->setValue(i, v->getValue(i));
  if (solution && best.get()->getSolution()) solution->copy(best.get()->getSolution());
  return true;
}

bool QacSearchInfoQueue::popBestLowerBound(QacLaObjectiveValue* value) {
  QacSearchInfoRef best;
  for (QacSearchInfoRef r = pop(LowerBoundType); r.get(); r = pop(LowerBoundType)) {
    const QacLaObjectiveValue* R = best.get() ? best.get()->getLowerBound() : value;
    const QacLaObjectiveValue* v = r.get()->getLowerBound();
    if (v && (!R || R->stronglyDominates(*v))) best = r.get();
  }
  if (!best.get()) return false;
  const QacLaObjectiveValue* v = best.get()->getLowerBound();
  for (long i = 0; i < value->getCount() && i < v->getCount(); ++i) value->setValue(i, v->getValue(i));
  return true;
}

void QacSearchInfoQueue::display(std::ostream& out) const {
  out << "bufferedInfos: " << _count;
  std::map<long, long> perType;
  for (const Node* n = _first; n; n = n->next) ++perType[n->type];
  for (auto [type, count] : perType) {
    const char* name = QacGetSearchInfoTypeName(type);
    out << " " << (name ? name : "?") << ": " << count;
  }
}
