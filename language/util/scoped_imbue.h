// Locale helpers: numeric punctuation of a stream for a scope, and the
// process-wide locale switch of the runner.
#pragma once

#include <locale>
#include <ostream>

class QorKalScopedImbue {
public:
  QorKalScopedImbue(std::ostream& stream, const char* localeName);
  ~QorKalScopedImbue();
  QorKalScopedImbue(const QorKalScopedImbue&) = delete;
  QorKalScopedImbue& operator=(const QorKalScopedImbue&) = delete;

  // Gives the stream the numeric facet of the named locale; returns the old locale.
  static std::locale SetImbue(std::ostream& stream, const char* localeName);

private:
  std::ostream* _stream;
  std::locale _saved;
};

// Switches the process locale (see the runner's LOCALE handling); a null name
// goes back to the locale saved by the previous switch.
void QorSetGlobalLocale(const char* localeName, const char* nativeCharset, bool resetStringFactory);
