// Nodes of the model syntax tree and the containers of their children.
#pragma once

#include <cstdint>

#include "language/elements/front_support.h"

class QorKalAstVisitor;
class QorKalExpression;
class QorKalExpressionNode;

// Base of every syntax-tree node: environment and source location.
class QorKalNode {
 public:
  explicit QorKalNode(QorEnvI* env) : _env(env) {}
  virtual ~QorKalNode() = default;
  QorKalNode(const QorKalNode&) = delete;
  QorKalNode& operator=(const QorKalNode&) = delete;

  virtual void acceptVisitor(QorKalAstVisitor& v) const = 0;

  QorEnvI* getEnv() const { return _env; }
  const QorKalSrcLoc& getLoc() const { return _loc ? *_loc : QorKalSrcLoc::UNKNOWN; }
  const QorKalSrcLoc* getLocOrNull() const { return _loc; }
  void setLoc(const QorKalSrcLoc* loc) { _loc = loc; }

 private:
  QorEnvI* _env;
  const QorKalSrcLoc* _loc = nullptr;
};

// Pointer array of slots. Appends grow the storage geometrically, so a list
// of many thousands of constraints is built in linear time; the length is
// always the exact number of slots.
template <class T>
class SimpleArrayPtrI {
 public:
  explicit SimpleArrayPtrI(QorEnvI* env, int64_t length = 0) : _env(env), _length(length), _capacity(length) {
    _items = length > 0 ? new T*[length]() : nullptr;
  }
  ~SimpleArrayPtrI() { delete[] _items; }
  SimpleArrayPtrI(const SimpleArrayPtrI&) = delete;
  SimpleArrayPtrI& operator=(const SimpleArrayPtrI&) = delete;

  int64_t getLength() const { return _length; }
  T*& operator[](int64_t i) {
    check(i);
    return _items[i];
  }
  T* operator[](int64_t i) const {
    check(i);
    return _items[i];
  }
  void add(T* p) {
    if (_length == _capacity) {
      int64_t capacity = _capacity < 4 ? 4 : _capacity * 2;
      T** n = new T*[capacity];
      for (int64_t i = 0; i < _length; ++i) n[i] = _items[i];
      delete[] _items;
      _items = n;
      _capacity = capacity;
    }
    _items[_length++] = p;
  }
  void remove(int64_t first, int64_t count) {
    if (first < 0) throw QorWrongUsage("invalid index for first element to remove");
    if (count < 0 || first + count > _length) throw QorWrongUsage("Trying to remove too many elements");
    for (int64_t i = first + count; i < _length; ++i) _items[i - count] = _items[i];
    _length -= count;
  }

 private:
  void check(int64_t i) const {
    if (i < 0) throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
    if (i >= _length)
      throw QorWrongUsage(
          "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to "
          "size of array");
  }
  QorEnvI* _env;
  int64_t _length;
  int64_t _capacity;
  T** _items;
};

// A node with an ordered list of children addressed by position.
class QorKalCompositeNode : public QorKalNode {
 public:
  // Internal error "wrong index": a child position outside the node.
  struct WrongIndex : QorKalInternal {
    WrongIndex(long index, long size);
    long index, size;
  };

  using QorKalNode::QorKalNode;
  void acceptVisitor(QorKalAstVisitor& v) const override;
  virtual void acceptVisitorDeep(QorKalAstVisitor& v) const = 0;
  virtual long getSize() const = 0;
  virtual void removeNode(const QorKalNode& child) = 0;
  virtual QorKalNode* getNodeInternal(long i) const = 0;

  // The child at i; WrongIndex outside the node, an assertion for an empty slot.
  QorKalNode* getNode(long i) const;
};

class QorKalFixedCompositeNode : public QorKalCompositeNode {
 public:
  explicit QorKalFixedCompositeNode(QorEnvI* env);  // no positions
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0);
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1);
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2);
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2, QorKalNode* c3);
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2, QorKalNode* c3,
                           QorKalNode* c4);
  QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2, QorKalNode* c3,
                           QorKalNode* c4, QorKalNode* c5);
  ~QorKalFixedCompositeNode() override;

  void acceptVisitorDeep(QorKalAstVisitor& v) const override;
  long getSize() const override { return long(_children.getLength()); }
  void removeNode(const QorKalNode& child) override;
  QorKalNode* getNodeInternal(long i) const override { return _children[i]; }

  // Appends a child at the end (lists grow one slot at a time).
  void addNode(QorKalNode* child) { _children.add(child); }
  // Destroys every child and leaves the node without positions.
  void deleteChildren();

 protected:
  SimpleArrayPtrI<QorKalNode> _children;
};

// A list whose children are appended while parsing.
class QorKalDynamicCompositeNode : public QorKalFixedCompositeNode {
 public:
  explicit QorKalDynamicCompositeNode(QorEnvI* env) : QorKalFixedCompositeNode(env) {}
};

// The tree node of an expression: owns one expression object.
class QorKalExpressionNode : public QorKalFixedCompositeNode {
 public:
  using QorKalFixedCompositeNode::QorKalFixedCompositeNode;
  ~QorKalExpressionNode() override;
  void acceptVisitor(QorKalAstVisitor& v) const override;

  QorKalExpression* getExpression() const {
    KAL_TREE_ASSERT(_expression);
    return _expression;
  }
  QorKalExpression* getExpressionOrNull() const { return _expression; }
  // Takes ownership of e and links it back to this node.
  void setExpression(QorKalExpression* e);
  // Detaches and returns the expression (the caller owns it).
  QorKalExpression* releaseExpression() {
    QorKalExpression* e = _expression;
    _expression = nullptr;
    return e;
  }
  // Labels the constraint this node holds, with a text or with an expression node.
  void setLabel(const char* label, QorKalExpressionNode* labelNode);

 private:
  QorKalExpression* _expression = nullptr;
};
