#include "language/util/scoped_imbue.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "language/util/mutexes.h"

namespace {

// The "C" locale is asked for on every number written into a message: keep one.
std::locale makeLocale(const char* name) {
  if (name && std::string(name) == "C") return std::locale::classic();
  return std::locale(name ? name : "");
}

}  // namespace

std::locale QorKalScopedImbue::SetImbue(std::ostream& stream, const char* localeName) {
  std::locale named = makeLocale(localeName);
  std::locale mixed(stream.getloc(), &std::use_facet<std::numpunct<char>>(named));
  return stream.imbue(mixed);
}

QorKalScopedImbue::QorKalScopedImbue(std::ostream& stream, const char* localeName)
    : _stream(&stream), _saved(SetImbue(stream, localeName)) {}

QorKalScopedImbue::~QorKalScopedImbue() {
  if (!_stream) return;
  _stream->imbue(_saved);
  if (!_stream->good()) {
    _stream->clear();
    *_stream << '\n' << std::flush;
    *_stream << "*** WARNING: some characters might be lost" << std::flush;
    *_stream << '\n' << std::flush;
  }
  _stream = nullptr;
}

namespace {

std::locale* savedLocale = nullptr;

void giveToStreams(const std::locale& loc) {
  std::cout.imbue(loc);
  std::cerr.imbue(loc);
}

}  // namespace

// Set by the script layer when it has a string factory to reset; kept as a hook so
// the language layer does not depend on the script engine.
void (*QorKalResetStringFactoryHook)() = nullptr;

void QorSetGlobalLocale(const char* localeName, const char* nativeCharset, bool resetStringFactory) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  if (!savedLocale) savedLocale = new std::locale(std::locale());
  if (localeName && (*localeName || nativeCharset)) {
    std::locale wanted(localeName);  // throws std::runtime_error for an unknown name
    std::locale previous = std::locale::global(wanted);
    *savedLocale = previous;
    giveToStreams(wanted);
    std::cout << "*** LOCALE using " << wanted.name() << " was " << savedLocale->name() << '\n'
              << std::flush;
  } else if (localeName) {
    std::locale user = std::locale::classic();
    try {
      user = std::locale("");
    } catch (const std::runtime_error&) {
      // A locale variable naming a locale the system lacks: stay with "C".
    }
    std::locale::global(user);
    giveToStreams(user);
  } else {
    std::locale previous = std::locale::global(*savedLocale);
    giveToStreams(*savedLocale);
    std::cout << "*** LOCALE back to " << savedLocale->name() << " was " << previous.name() << '\n'
              << std::flush;
  }
  if (resetStringFactory && QorKalResetStringFactoryHook) QorKalResetStringFactoryHook();
}
