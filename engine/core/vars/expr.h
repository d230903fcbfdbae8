// The root of engine expressions, and the lazily recomputed expressions that
// cache their range under the manager's computation stamp.
#pragma once

#include <cstdint>
#include <iosfwd>

class QacZTRManagerI;

class QacZTRExprI {
public:
  explicit QacZTRExprI(QacZTRManagerI* manager) : _manager(manager) {}
  virtual ~QacZTRExprI() = default;
  // Writes the address; expressions write themselves.
  virtual void display(std::ostream& out) const;
  virtual bool hasEventHandler() const = 0;
  virtual long getClassId() const { return _classId; }

  static long GetClassId() { return _classId; }
  QacZTRManagerI* getManager() const { return _manager; }

  QacZTRManagerI* _manager;

private:
  static long _classId;
};

class QacRecomputeExprI;

struct QacRecomputeExprICell {
  QacRecomputeExprICell* _next;
  QacRecomputeExprI* _expression;
  // Whether e is the expression of this cell or of one after it.
  bool isThere(const QacRecomputeExprI* e) const;
};

class QacRecomputeExprI : public QacZTRExprI {
public:
  explicit QacRecomputeExprI(QacZTRManagerI* manager) : QacZTRExprI(manager) {}

  // Records that user depends on this expression (undone on backtrack).
  void isUsed(QacRecomputeExprI* user);
  // Invalidates the caches of everything computed from this expression.
  void reComputePart();
  void reComputeAll(int64_t stamp);

  QacRecomputeExprICell* _users = nullptr;
  int64_t _stamp = 0;
};

class QacRecomputeExprICellIterator {
public:
  explicit QacRecomputeExprICellIterator(QacRecomputeExprI* e) : _expression(e) { init(); }
  void init() {
    _current = _expression->_users;
    _valid = _current != nullptr;
  }
  bool ok() const { return _valid; }
  bool nnext() {
    _current = _current->_next;
    _valid = _current != nullptr;
    return _valid;
  }
  QacRecomputeExprI* operator*() const { return _current->_expression; }

private:
  QacRecomputeExprI* _expression;
  QacRecomputeExprICell* _current = nullptr;
  bool _valid = false;
};

std::ostream& QacDisplay(std::ostream& out, const QacZTRExprI* expression);
std::ostream& operator<<(std::ostream& out, const QacZTRExprI& expression);
