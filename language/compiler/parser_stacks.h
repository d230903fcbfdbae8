// Blocks of a generated parser's grown stacks. An exception that leaves the
// generated parser skips its own release of them, so their owner (the parser
// driver) frees whatever is left when it goes or starts the next parse.
#pragma once

#include <cstdlib>
#include <vector>

class QorKalParserStacks {
 public:
  QorKalParserStacks() = default;
  QorKalParserStacks(const QorKalParserStacks&) = delete;
  QorKalParserStacks& operator=(const QorKalParserStacks&) = delete;
  ~QorKalParserStacks() { release(); }

  void* alloc(std::size_t size) {
    void* block = std::malloc(size);
    if (block) _blocks.push_back(block);
    return block;
  }
  void free(void* block) {
    for (std::size_t i = _blocks.size(); i-- > 0;) {
      if (_blocks[i] == block) {
        _blocks[i] = _blocks.back();
        _blocks.pop_back();
        break;
      }
    }
    std::free(block);
  }
  void release() {
    for (void* block : _blocks) std::free(block);
    _blocks.clear();
  }
  std::size_t liveBlocks() const { return _blocks.size(); }

 private:
  std::vector<void*> _blocks;  // at most two: the stack and the one it grows into
};
