// The bit-set trail: root changes of reversible tree bit sets, unwound with
// the manager's choice points. An entry is three words: the payload (an index,
// or an old root whose reference the entry holds), the set, and the code word
// (code + 4 x the set's previous code).
#pragma once

#include <cstdint>

#include "engine/core/memory/stacks.h"

namespace QacBits {

class SetI;

class TrailI : public QacZTRStack {
 public:
  explicit TrailI(QacZTRManagerI* manager) : QacZTRStack(manager), _heldReferences(0), _trailing(0) {}

  bool isTrailing() const { return _trailing != 0; }
  void setTrailing(bool on) { _trailing = on ? 1 : 0; }

  // Pushes one entry; room is made before anything is written.
  void pushEntry(uint64_t payload, SetI* set, uint64_t codeWord) {
    check(3);
    _top[0] = static_cast<long>(payload);
    _top[1] = reinterpret_cast<long>(set);
    _top[2] = static_cast<long>(codeWord);
    _top += 3;
    _index += 3;
  }
  // Undoes every entry above `level` words. At level 0 after the engine went
  // back to its state after extraction, single-value entries are dropped
  // without touching their sets.
  void restore(unsigned long level, bool afterExtraction = false);
  // Drops every entry, releasing the roots they hold, and switches recording
  // off; the sets keep their current contents.
  void clear();
  void reset() { clear(); }

  int64_t getHeldReferences() const { return _heldReferences; }
  void addHeldReference() { ++_heldReferences; }

 private:
  int64_t _heldReferences;
  int64_t _trailing;
};

}  // namespace QacBits
