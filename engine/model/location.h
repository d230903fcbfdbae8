// Source location of a node: where the model text that made it stands.
#pragma once

struct QacLaLocation {
  const char* file = nullptr;
  long line = -1;
  long column = -1;
  const char* sourceFile = nullptr;
  long sourceLine = -1;

  QacLaLocation() = default;
  QacLaLocation(const char* f, long l, long c, const char* sf = nullptr, long sl = -1)
      : file(f), line(l), column(c), sourceFile(sf), sourceLine(sl) {}
  explicit QacLaLocation(const QacLaLocation* other) {
    if (other) *this = *other;
  }
  bool isValued() const { return file != nullptr || sourceFile != nullptr; }
};
