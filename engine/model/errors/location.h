// A position in an engine model text.
#pragma once

#include <cstdint>
#include <iosfwd>

struct QacLaLocation {
  const char* file = nullptr;        // file read; one of the model's file names
  int64_t line = -1;
  int64_t column = -1;
  const char* sourceFile = nullptr;  // file named by the last "#line" directive
  int64_t sourceLine = -1;

  QacLaLocation() = default;
  QacLaLocation(const char* f, int64_t l, int64_t c, const char* sf = nullptr, int64_t sl = -1)
      : file(f), line(l), column(c), sourceFile(sf), sourceLine(sl) {}
  // Copy of *other, or the empty location when other is null.
  explicit QacLaLocation(const QacLaLocation* other) {
    if (other) *this = *other;
  }
  bool isValued() const { return file != nullptr || sourceFile != nullptr; }
  static QacLaLocation empty() { return QacLaLocation(); }
};

// Writes the location in front of a message: "file:line:column: ",
// "source:line: ", "source:line(file:line:column): ", or nothing.
void QacLaWriteLocationPart(std::ostream& out, const QacLaLocation& location);
