// The and-stack of goals still to run and the or-stack of choice points.
#pragma once

#include <cstdint>

#include "engine/core/memory/stacks.h"

class QacZTRGoalI;
class QacZTRManagerI;

// Index moves of the manager's stacks, fast while they stay in the current
// part. An index equal to a part's base is held at the end of the part
// before it.
template <class Stack>
class QacZTRMovingStack : public Stack {
public:
  using Stack::Stack;
  inline void moveDownTo(unsigned long i) {
    if (i > this->_current->_base || (i == this->_current->_base && this->_current->_base == 0)) {
      this->_top -= this->_index - i;
      this->_index = i;
    } else {
      this->setIndex(i);
    }
  }
  inline void moveTo(unsigned long i) {
    if (i <= this->_index) {
      moveDownTo(i);
    } else if (i < this->_current->_base + static_cast<unsigned long>(this->_current->_capacity)) {
      this->_top += i - this->_index;
      this->_index = i;
    } else {
      this->setIndex(i);
    }
  }
};

// Entries are pairs {saved index, goal}. A push writes at _maxIndex, not at
// the index, so entries that a choice point still refers to survive.
class QacZTRAndStack : public QacZTRMovingStack<QacZTRAllocationStack> {
public:
  explicit QacZTRAndStack(QacZTRManagerI* manager) : QacZTRMovingStack(manager, 0) {}

  inline void pushGoal(QacZTRGoalI* goal) {
    const unsigned long saved = _index;
    if (_maxIndex != _index) setIndex(_maxIndex);
    if (!(_index + 2 < _current->_base + static_cast<unsigned long>(_current->_capacity))) check(2);
    _top[0] = saved;
    _top[1] = reinterpret_cast<long>(goal);
    _top += 2;
    _index += 2;
    _maxIndex = _index;
  }
  inline QacZTRGoalI* popGoal() {
    if (_index == _maxIndex) _maxIndex -= 2;
    QacZTRGoalI* goal = reinterpret_cast<QacZTRGoalI*>(_top[-1]);
    const unsigned long saved = _top[-2];
    moveDownTo(saved);
    return goal;
  }
  // Protects the top entry, which a choice point records, from later pushes.
  inline void incrMaxIndex() {
    if (_maxIndex == _index) {
      _maxIndex += 2;
      check(2);
    }
  }
  void reset() {
    QacZTRAllocationStack::reset();
    _maxIndex = _index;
  }
  unsigned long getMaxIndex() const { return _maxIndex; }
  void setMaxIndex(unsigned long i) { _maxIndex = i; }

private:
  unsigned long _maxIndex = 0;
};

// Ten-word choice-point records (word 1 at the bottom).
class QacZTROrStack : public QacZTRMovingStack<QacZTRStack> {
public:
  enum Word : int {
    Label = 0,
    HeapIndex = 1,
    AndIndex = 2,
    AndMaxIndex = 3,
    BitsTrailIndex = 4,
    TrailIndex = 5,
    Link = 6,
    Second = 7,  // second goal, or the fast mark of a plain record
    Start = 8,
    Goal = 9,
    RecordWords = 10
  };

  explicit QacZTROrStack(QacZTRManagerI* manager) : QacZTRMovingStack(manager) {}

  // A plain record: reversible actions, state marks and sentinels.
  void pushGoal(QacZTRGoalI* goal, const void* label, long fast);
  QacZTRGoalI* popGoal(const void*& label);
  // A choice point with its two goals.
  void pushExtGoal(QacZTRGoalI* first, QacZTRGoalI* second, const void* label);
  void repushExtGoal(QacZTRGoalI* first, QacZTRGoalI* second, const void* label);
  QacZTRGoalI* popExtGoal(QacZTRGoalI*& second, const void*& label);
  // Ends a search that stands on a solution: drops its choice points and
  // keeps its reversible actions for the outer search.
  void goToLastSolve();
  void reset() {
    QacZTRStack::reset();
    _depth = 0;
    _numberOfChoicePoints = 0;
  }

  // The record that ends at the top.
  long* topRecord() const { return _top - RecordWords; }
  // The words of the record that starts at stack index i, below the top.
  long* wordsAt(unsigned long i) const {
    QacZTRStackPart* p = _current;
    while (p->_base > i) p = p->_previous;
    return p->_data + (i - p->_base);
  }

  int64_t _depth = 0;
  int64_t _numberOfChoicePoints = 0;

private:
  template <bool Extended>
  void pushRecord(QacZTRGoalI* goal, unsigned long second, const void* label);
  template <bool Extended>
  QacZTRGoalI* popRecord(QacZTRGoalI*& second, const void*& label);
};

// Debugging: one mark per record, bottom up, on the manager's stream.
void QacPrintOrStack(QacZTROrStack* orStack);
// Makes the records of the current search from the lowest one labelled
// `label` up fail at once when backtracked into.
void QacVisitOrStack(QacZTRManagerI* manager, const void* label, long apply);
