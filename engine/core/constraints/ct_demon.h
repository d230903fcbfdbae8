// Demons that run one member of their constraint: one template for every
// constraint of this folder instead of a class per demon.
#pragma once

#include <ostream>

#include "engine/core/manager/demons.h"
#include "engine/core/manager/manager.h"

// Calls (constraint->*Work)() when woken; writes Name when displayed.
template <class C, void (C::*Work)(), const char* Name>
class QacCtMemberDemonI : public QacZTRDemonI {
public:
  QacCtMemberDemonI(QacZTRManagerI* manager, C* constraint) : QacZTRDemonI(manager, constraint), _owner(constraint) {}
  void propagate() override { (_owner->*Work)(); }
  void display(std::ostream& out) const override { out << Name; }
  C* getOwner() const { return _owner; }

private:
  C* _owner;
};

// The same with an index given back to the member.
template <class C, void (C::*Work)(long), const char* Name>
class QacCtIndexDemonI : public QacZTRDemonI {
public:
  QacCtIndexDemonI(QacZTRManagerI* manager, C* constraint, long index)
      : QacZTRDemonI(manager, constraint), _owner(constraint), _index(index) {}
  void propagate() override { (_owner->*Work)(_index); }
  void display(std::ostream& out) const override { out << Name; }
  long getIndex() const { return _index; }

private:
  C* _owner;
  long _index;
};

// Demons live on the manager's allocation stack: given back on backtrack.
template <class D, class... A>
inline D* QacNewDemon(QacZTRManagerI* manager, A... args) {
  return new (manager->getHeap()) D(manager, args...);
}
