// What a catalog keeps of its own beside the shared built-in signatures.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/catalog/user_functions.h"

struct QacLaCatalog::UserPart {
  struct Entry {
    std::string name;
    std::string prototype;
    std::vector<uint8_t> specs;
    std::unique_ptr<QacLaUserSignature> signature;
    const QacLaSignature* overload = nullptr;  // the operation's one-element list
  };
  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<const QacLaSignature*> signatures;  // the UserObject slice, in registration order
  std::deque<QacLaOperation> operations;           // stable addresses
};
