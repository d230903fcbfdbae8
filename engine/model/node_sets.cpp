#include "engine/model/node_sets.h"

#include <ostream>

#include "engine/model/model.h"
#include "engine/model/nodes.h"

void QacLaObjectSet::add(const QacZTRExtArray<QacLaObject*>* nodes) {
  for (long i = 0; i < nodes->getSize(); ++i) add((*nodes)[i]);
}
void QacLaObjectSet::addElements(const QacLaObjectArray* array) {
  for (long i = 0; i < array->getNbChildren(); ++i) add(array->getChild(i));
}
void QacLaObjectSet::add(const QacLaObjectSet* other) {
  for (QacLaObject* n : other->_members)
    if (n) add(n);
}
void QacLaObjectSet::add(const QacLaObjectSetAndArray* other) {
  for (QacLaObject* n : const_cast<QacLaObjectSetAndArray*>(other)->members()) add(n);
}
void QacLaObjectSet::remove(const QacZTRExtArray<QacLaObject*>* nodes) {
  for (long i = 0; i < nodes->getSize(); ++i) remove((*nodes)[i]);
}
void QacLaObjectSet::remove(const QacLaObjectSet* other) {
  for (QacLaObject* n : other->_members)
    if (n) remove(n);
}
void QacLaObjectSet::remove(const QacLaObjectSetAndArray* other) {
  for (QacLaObject* n : const_cast<QacLaObjectSetAndArray*>(other)->members()) remove(n);
}
bool QacLaObjectSet::isIn(const QacLaObjectSetAndArray* other) const {
  for (QacLaObject* n : const_cast<QacLaObjectSetAndArray*>(other)->members())
    if (!isIn(n)) return false;
  return true;
}
std::vector<QacLaObject*> QacLaObjectSet::members(QacLaType type) const {
  std::vector<QacLaObject*> result;
  for (QacLaObject* n : _members)
    if (n && (type == QacLaType::None || n->getType() == type)) result.push_back(n);
  return result;
}

namespace {
void writeMembers(std::ostream& out, const std::vector<QacLaObject*>& members, long multiline, const char* indent) {
  out << "{ ";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      out << ", ";
      if (multiline) out << std::endl << indent;
    }
    members[i]->write(out);
  }
  out << " }";
}
}  // namespace

void QacLaObjectSet::display(std::ostream& out, long multiline) const { writeMembers(out, members(), multiline, "  "); }

void QacLaObjectSetAndArray::add(QacLaObject* node) {
  long id = node->getId();
  if (isIn(node)) return;
  if (id >= long(_members.size())) {
    if (id >= long(_members.capacity())) _members.reserve(std::size_t(QacLaPow2AtLeast(id + 1)));
    _members.resize(std::size_t(id + 1), nullptr);
  }
  _members[id] = node;
  _order.push_back(node);
  ++_count;
}
void QacLaObjectSetAndArray::addElements(const QacLaObjectArray* array) {
  for (long i = 0; i < array->getNbChildren(); ++i) add(array->getChild(i));
}
void QacLaObjectSetAndArray::add(const QacLaObjectSet* other) {
  for (QacLaObject* n : other->members()) add(n);
}
void QacLaObjectSetAndArray::add(const QacLaObjectSetAndArray* other) {
  for (QacLaObject* n : other->_order)
    if (other->isIn(n)) add(n);
}
void QacLaObjectSetAndArray::remove(QacLaObject* node) {
  long id = node->getId();
  if (id < long(_members.size()) && _members[id] == node) {
    _members[id] = nullptr;
    --_count;
  }
}
QacLaObject* QacLaObjectSetAndArray::pop() {
  while (!isIn(_order.back()) || _members[_order.back()->getId()] != _order.back()) _order.pop_back();
  QacLaObject* n = _order.back();
  _order.pop_back();
  _members[n->getId()] = nullptr;
  --_count;
  return n;
}
void QacLaObjectSetAndArray::compactMemberArray() {
  std::size_t k = 0;
  for (QacLaObject* n : _order)
    if (isIn(n) && _members[n->getId()] == n) _order[k++] = n;
  _order.resize(k);
}
std::vector<QacLaObject*> QacLaObjectSetAndArray::members() {
  compactMemberArray();
  return std::vector<QacLaObject*>(_order.begin(), _order.begin() + _count);
}
void QacLaObjectSetAndArray::display(std::ostream& out, long multiline) { writeMembers(out, members(), multiline, ""); }

void QacLaObjectIntMap::map(QacLaObject* node, long value) {
  long id = node->getId();
  if (id >= long(_entries.size())) {
    if (id >= long(_entries.capacity())) _entries.reserve(std::size_t(QacLaPow2AtLeast(id + 1)));
    _entries.resize(std::size_t(id + 1), {nullptr, 0});
  }
  if (!_entries[id].first) ++_count;
  _entries[id] = {node, value};
}
void QacLaObjectIntMap::remove(QacLaObject* node) {
  long id = node->getId();
  if (id < long(_entries.size()) && _entries[id].first) {
    _entries[id] = {nullptr, 0};
    --_count;
  }
}
std::vector<QacLaObject*> QacLaObjectIntMap::members() const {
  std::vector<QacLaObject*> result;
  for (auto& e : _entries)
    if (e.first) result.push_back(e.first);
  return result;
}
