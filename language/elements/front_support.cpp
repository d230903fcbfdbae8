#include "language/elements/front_support.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace kalfront {

namespace {
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
};
struct Pool {
  std::mutex mutex;
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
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
  auto found = p.texts.find(std::string_view(text));
  if (found != p.texts.end()) return found->c_str();
  return p.texts.emplace(text).first->c_str();
}

const char* intern(QorEnvI* env, const std::string& text) { return intern(env, text.c_str()); }

}  // namespace kalfront

const QorKalSrcLoc QorKalSrcLoc::UNKNOWN{};

namespace {
struct LocHash {
  size_t operator()(const QorKalSrcLoc& l) const { return QorKalSrcLoc::Hash(l); }
};
}  // namespace

const QorKalSrcLoc* QorKalSrcLoc::Get(int fl, int fc, int ll, int lc, const char* source) {
  return GetInterned(fl, fc, ll, lc, kalfront::intern(nullptr, source ? source : ""));
}

const QorKalSrcLoc* QorKalSrcLoc::GetInterned(int fl, int fc, int ll, int lc, const char* source) {
  static std::mutex mutex;
  static auto* locs = new std::unordered_set<QorKalSrcLoc, LocHash>;
  QorKalSrcLoc key{fl, fc, ll, lc, source};
  std::lock_guard<std::mutex> lock(mutex);
  return &*locs->insert(key).first;
}

const QorKalLocationI& QorKalSrcLoc::toLocation(QorEnvI* env) const {
  if (isUnknown()) return QorKalLocationI::UNKNOWN;
  return *QorKalLocationI::GetLocation(env, firstLine, firstColumn, lastLine, lastColumn, source);
}

size_t QorKalSrcLoc::Hash(const QorKalSrcLoc& l) {
  // splitmix64 over the packed fields
  uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(l.source));
  for (int v : {l.firstLine, l.firstColumn, l.lastLine, l.lastColumn}) {
    x ^= uint64_t(uint32_t(v)) + 0x9e3779b97f4a7c15ull + (x << 6) + (x >> 2);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
  }
  return size_t(x);
}
