// Sets of nodes and node-to-integer maps, indexed by node id.
#pragma once

#include <iosfwd>
#include <vector>

#include "engine/core/memory/ext_array.h"
#include "engine/model/node.h"

class QacLaObjectArray;
class QacLaObjectSetAndArray;

// Slots by id; growing to hold id i clears the slots from the old size to i.
class QacLaObjectSet {
 public:
  void add(QacLaObject* node) {
    long id = node->getId();
    grow(id);
    if (!_members[id]) {
      _members[id] = node;
      ++_count;
    }
  }
  void remove(QacLaObject* node) {
    long id = node->getId();
    if (id < long(_members.size()) && _members[id] == node) {
      _members[id] = nullptr;
      --_count;
    }
  }
  bool isIn(const QacLaObject* node) const {
    long id = node->getId();
    return id < long(_members.size()) && _members[id] != nullptr;
  }
  void add(const QacZTRExtArray<QacLaObject*>* nodes);
  void addElements(const QacLaObjectArray* array);
  void add(const QacLaObjectSet* other);
  void add(const QacLaObjectSetAndArray* other);
  void remove(const QacZTRExtArray<QacLaObject*>* nodes);
  void remove(const QacLaObjectSet* other);
  void remove(const QacLaObjectSetAndArray* other);
  bool isIn(const QacLaObjectSetAndArray* other) const;
  void empty() {
    _members.clear();
    _count = 0;
  }
  long getSize() const { return _count; }
  void display(std::ostream& out, long multiline) const;
  // Members in id order, of one type when `type` is not None.
  std::vector<QacLaObject*> members(QacLaType type = QacLaType::None) const;

 private:
  void grow(long id) {
    if (id < long(_members.size())) return;
    if (id >= long(_members.capacity())) _members.reserve(std::size_t(QacLaPow2AtLeast(id + 1)));
    _members.resize(std::size_t(id + 1), nullptr);
  }
  std::vector<QacLaObject*> _members;
  long _count = 0;
};

// A set that also keeps its members in insertion order.
class QacLaObjectSetAndArray {
 public:
  void add(QacLaObject* node);
  void addElements(const QacLaObjectArray* array);
  void add(const QacLaObjectSet* other);
  void add(const QacLaObjectSetAndArray* other);
  // Removes a member; its entry in the order stays until compaction.
  void remove(QacLaObject* node);
  bool isIn(const QacLaObject* node) const {
    long id = node->getId();
    return id < long(_members.size()) && _members[id] != nullptr;
  }
  QacLaObject* pop();
  void compactMemberArray();
  void empty() {
    _members.clear();
    _order.clear();
    _count = 0;
  }
  void reset() {
    _members = {};
    _order = {};
    _count = 0;
  }
  long getSize() const { return _count; }
  void display(std::ostream& out, long multiline);
  // Members in insertion order (compacts first).
  std::vector<QacLaObject*> members();

 private:
  std::vector<QacLaObject*> _members;
  long _count = 0;
  std::vector<QacLaObject*> _order;
};

// Node to integer; 2^53-1 for a node without a value.
class QacLaObjectIntMap {
 public:
  static constexpr long NoValue = 9007199254740991L;
  void map(QacLaObject* node, long value);
  long get(const QacLaObject* node) const {
    long id = node->getId();
    return id < long(_entries.size()) && _entries[id].first ? _entries[id].second : NoValue;
  }
  void remove(QacLaObject* node);
  void reset() {
    _entries = {};
    _count = 0;
  }
  long getSize() const { return _count; }
  std::vector<QacLaObject*> members() const;

 private:
  std::vector<std::pair<QacLaObject*, long>> _entries;
  long _count = 0;
};
