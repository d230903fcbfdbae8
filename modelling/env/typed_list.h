// Per-class lists of the live model objects of an environment, arranged as
// the class tree, filled lazily when somebody iterates.
#pragma once

#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorExtractableI;

template <class T>
class QorLinkedList;

template <>
class QorLinkedList<QorExtractableI> {
 public:
  struct Cell {
    Cell* next;
    QorExtractableI* object;
  };
  class Iterator {
   public:
    Iterator(Cell* c = nullptr) : _cell(c) {}
    bool ok() const { return _cell != nullptr; }
    QorExtractableI* operator*() const { return _cell->object; }
    Iterator& operator++() {
      _cell = _cell->next;
      return *this;
    }
    Cell* getCell() const { return _cell; }

   private:
    Cell* _cell;
  };

  QorLinkedList() : _env(nullptr), _first(nullptr), _last(&_first) {}
  Cell* add(QorExtractableI* x);
  void remove(QorExtractableI* x);
  void clear();
  Cell* getFirst() const { return _first; }
  QorEnvI* getEnv() const { return _env; }

 private:
  QorEnvI* _env;
  Cell* _first;
  Cell** _last;
};

class QorTypedList {
 public:
  explicit QorTypedList(QorTypeInfo type)
      : _type(type), _father(nullptr), _firstSub(nullptr), _next(nullptr) {}
  void setFather(QorTypedList* f) { _father = f; }
  void setFirstSubType(QorTypedList* sub) {
    _firstSub = sub;
    sub->setFather(this);
  }
  void setNext(QorTypedList* sibling) {
    _next = sibling;
    sibling->setFather(_father);
  }
  void addSubList(QorTypedList* sub);
  QorLinkedList<QorExtractableI>::Cell* add(QorExtractableI* x) { return _objects.add(x); }
  void remove(QorExtractableI* x) { _objects.remove(x); }
  QorTypeInfo getType() const { return _type; }
  QorTypedList* getFather() const { return _father; }
  QorTypedList* getFirstSubType() const { return _firstSub; }
  QorTypedList* getNext() const { return _next; }
  QorLinkedList<QorExtractableI>& getObjects() { return _objects; }

 private:
  QorTypeInfo _type;
  QorTypedList* _father;
  QorTypedList* _firstSub;
  QorTypedList* _next;
  QorLinkedList<QorExtractableI> _objects;
};

class QorTypedListManagerI {
 public:
  explicit QorTypedListManagerI(QorEnvI* env);
  ~QorTypedListManagerI();
  void add(QorExtractableI* x);
  void remove(QorExtractableI* x);
  void insert(QorExtractableI* x);
  QorTypedList* getOrBuildList(QorTypeInfo type);
  QorTypedList* getList(QorTypeInfo type);
  void classify();
  void classifyAll();
  void clear();
  void endTable() { _table.end(); }
  long isClassifyAll() const { return _classifyAll; }

 private:
  QorEnvI* _env;
  long _classifyAll;
  QorLinkedList<QorExtractableI> _pending;
  QorSimpleHashTable _table;
};

// The environment's handle on its manager (null until the first iteration).
class QorTypedListManager {
 public:
  static QorTypedListManagerI* getOrMake(QorEnvI* env);
  static void end(QorEnvI* env);
};

class QorBaseIterator {
 public:
  QorBaseIterator(QorEnvI* env, bool subtypes) : _env(env), _root(nullptr), _current(nullptr), _subtypes(subtypes) {}
  void init(QorTypeInfo type, QorLinkedList<QorExtractableI>::Iterator& position);
  void goToNextNonEmptyList(QorLinkedList<QorExtractableI>::Iterator& position);

 private:
  QorEnvI* _env;
  QorTypedList* _root;
  QorTypedList* _current;
  bool _subtypes;
};

// Iterates the live objects of a class (and, when asked, of its subclasses).
class QorExtractableIterator {
 public:
  QorExtractableIterator(QorEnvI* env, QorTypeInfo type, bool subtypes = true) : _base(env, subtypes) {
    _base.init(type, _position);
  }
  bool ok() const { return _position.ok(); }
  QorExtractableI* operator*() const { return *_position; }
  QorExtractableIterator& operator++() {
    ++_position;
    if (!_position.ok()) _base.goToNextNonEmptyList(_position);
    return *this;
  }

 private:
  QorBaseIterator _base;
  QorLinkedList<QorExtractableI>::Iterator _position;
};
