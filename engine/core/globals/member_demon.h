// Demons of the global constraints: each calls one member function of its
// constraint, with the position it watches or without, or queues it. The
// name is the text the demon displays.
#pragma once

#include <ostream>

#include "engine/core/propagation/constraint.h"

template <class C, void (C::*Member)()>
class QacZTRMemberDemonI : public QacIDemonI {
public:
  QacZTRMemberDemonI(C* constraint, const char* name) : _constraint(constraint), _name(name) {}
  void propagate() override { (_constraint->*Member)(); }
  void display(std::ostream& out) const override { out << _name; }

  C* _constraint;
  const char* _name;
};

template <class C, void (C::*Member)(long)>
class QacZTRIndexDemonI : public QacIDemonI {
public:
  QacZTRIndexDemonI(C* constraint, long index, const char* name) : _constraint(constraint), _index(index), _name(name) {}
  void propagate() override { (_constraint->*Member)(_index); }
  void display(std::ostream& out) const override { out << _name; }

  C* _constraint;
  long _index;
  const char* _name;
};

// Queues its constraint: several events make one propagation.
class QacZTRPushDemonI : public QacIDemonI {
public:
  QacZTRPushDemonI(QacZTRConstraintI* constraint, const char* name) : _constraint(constraint), _name(name) {}
  void propagate() override { _constraint->push(); }
  void display(std::ostream& out) const override { out << _name; }

  QacZTRConstraintI* _constraint;
  const char* _name;
};
