#include "engine/core/vars/expr.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"

long QacZTRExprI::_classId = QacZTRNewClassId();

void QacZTRExprI::display(std::ostream& out) const { out << static_cast<const void*>(this); }

bool QacRecomputeExprICell::isThere(const QacRecomputeExprI* e) const {
  for (const QacRecomputeExprICell* cell = this; cell; cell = cell->_next)
    if (cell->_expression == e) return true;
  return false;
}

void QacRecomputeExprI::isUsed(QacRecomputeExprI* user) {
  _manager->saveValue(&_users);
  auto* cell = static_cast<QacRecomputeExprICell*>(_manager->allocate(sizeof(QacRecomputeExprICell)));
  cell->_expression = user;
  cell->_next = _users;
  _users = cell;
}

void QacRecomputeExprI::reComputePart() {
  _stamp = 0;
  const int64_t stamp = _manager->_computationStamp;
  for (QacRecomputeExprICell* cell = _users; cell; cell = cell->_next)
    if (cell->_expression->_stamp == stamp) cell->_expression->reComputeAll(stamp);
}

void QacRecomputeExprI::reComputeAll(int64_t stamp) {
  _stamp = 0;
  if (hasEventHandler()) return;
  for (QacRecomputeExprICell* cell = _users; cell; cell = cell->_next)
    if (cell->_expression->_stamp == stamp) cell->_expression->reComputeAll(stamp);
}

std::ostream& QacDisplay(std::ostream& out, const QacZTRExprI* expression) {
  expression->display(out);
  return out;
}

std::ostream& operator<<(std::ostream& out, const QacZTRExprI& expression) {
  expression.display(out);
  return out;
}
