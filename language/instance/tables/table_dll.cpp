#include "language/instance/tables/table_dll.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "modelling/env/exceptions.h"

struct QorKalDllHandle {
  int count;
  void* library;
  std::string path;
};

namespace {

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, QorKalDllHandle*>& Cache() {
  static std::map<std::string, QorKalDllHandle*> cache;
  return cache;
}

QorKalDllHandle* NewDll(const std::string& name) {
  std::string path = name;
  if (name.empty() || (name[0] != '.' && name[0] != '/' && name[0] != '\\')) path = "lib" + name + ".so";
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) {
    ++it->second->count;
    return it->second;
  }
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    std::string message = "Failed to load " + path + ": " + (reason ? reason : "");
    throw QorWrongUsage(message.c_str(), 1);
  }
  auto* handle = new QorKalDllHandle{1, library, path};
  cache.emplace(path, handle);
  return handle;
}

}  // namespace

QorKalDll::QorKalDll(const std::string& name) : _handle(NewDll(name)) {}

QorKalDll::~QorKalDll() {
  std::lock_guard<std::mutex> lock(CacheMutex());
  if (--_handle->count == 0) {
    // The library itself stays loaded: code from it may still be referenced.
    Cache().erase(_handle->path);
    delete _handle;
  }
}

bool QorKalDll::lookupSymbol(const std::string& symbol, void*& address) const {
  dlerror();
  address = dlsym(_handle->library, symbol.c_str());
  return dlerror() == nullptr;
}

const std::string& QorKalDll::getPath() const { return _handle->path; }

size_t QorKalDll::cachedCount() {
  std::lock_guard<std::mutex> lock(CacheMutex());
  return Cache().size();
}
