#include "language/elements/front_support.h"

#include <mutex>
#include <string_view>
#include <unordered_set>

namespace kalfront {

namespace {
struct Pool {
  std::mutex mutex;
  std::unordered_set<std::string> texts;
};
Pool& pool() {
  static Pool* p = new Pool;  // lives for the process: interned texts never move
  return *p;
}
}  // namespace

const char* intern(QorEnvI*, const char* text) {
  if (!text) return nullptr;
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.texts.emplace(text).first->c_str();
}

const char* intern(QorEnvI* env, const std::string& text) { return intern(env, text.c_str()); }

}  // namespace kalfront

const QorKalSrcLoc QorKalSrcLoc::UNKNOWN{};

namespace {
struct LocHash {
  size_t operator()(const QorKalSrcLoc& l) const {
    size_t h = std::hash<const void*>()(l.source);
    for (int v : {l.firstLine, l.firstColumn, l.lastLine, l.lastColumn}) h = h * 1000003u + unsigned(v);
    return h;
  }
};
}  // namespace

const QorKalSrcLoc* QorKalSrcLoc::Get(int fl, int fc, int ll, int lc, const char* source) {
  static std::mutex mutex;
  static auto* locs = new std::unordered_set<QorKalSrcLoc, LocHash>;
  QorKalSrcLoc key{fl, fc, ll, lc, kalfront::intern(nullptr, source ? source : "")};
  std::lock_guard<std::mutex> lock(mutex);
  return &*locs->insert(key).first;
}

const QorKalLocationI& QorKalSrcLoc::toLocation(QorEnvI* env) const {
  if (isUnknown()) return QorKalLocationI::UNKNOWN;
  return *QorKalLocationI::GetLocation(env, firstLine, firstColumn, lastLine, lastColumn, source);
}
