// Shared libraries of table plug-ins, opened once per path for the whole
// process and shared by every handler that uses them.
#pragma once

#include <string>

struct QorKalDllHandle;

class QorKalDll {
public:
  // "lib<name>.so" for a plain name, the name itself when it starts with
  // '.', '/' or '\'. Throws QorWrongUsage when the library cannot be opened.
  explicit QorKalDll(const std::string& name);
  QorKalDll(const QorKalDll&) = delete;
  QorKalDll& operator=(const QorKalDll&) = delete;
  ~QorKalDll();
  bool lookupSymbol(const std::string& symbol, void*& address) const;
  const std::string& getPath() const;
  // Number of libraries in the process-wide cache (for tests).
  static size_t cachedCount();

private:
  QorKalDllHandle* _handle;
};
