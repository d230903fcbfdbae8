// Formatting of engine messages: %d a long, %f a double written as the model
// text format writes numbers, %s a C string, %w an object that writes itself,
// %% a percent sign. Arguments are typed, so a text and its values cannot
// disagree in kind.
#pragma once

#include <initializer_list>
#include <iosfwd>

// An object that %w writes.
class QacFormatter {
 public:
  virtual ~QacFormatter() = default;
  virtual void write(std::ostream& out) const = 0;
};

class QacLaFormatArg {
 public:
  enum Kind : unsigned char { Long, Double, String, Object };
  QacLaFormatArg(long v) : _kind(Long) { _u.l = v; }
  QacLaFormatArg(int v) : _kind(Long) { _u.l = v; }
  QacLaFormatArg(double v) : _kind(Double) { _u.d = v; }
  QacLaFormatArg(const char* v) : _kind(String) { _u.s = v; }
  QacLaFormatArg(const QacFormatter& v) : _kind(Object) { _u.w = &v; }
  Kind kind() const { return _kind; }
  long asLong() const { return _u.l; }
  double asDouble() const { return _u.d; }
  const char* asString() const { return _u.s; }
  const QacFormatter* asObject() const { return _u.w; }

 private:
  Kind _kind;
  union {
    long l;
    double d;
    const char* s;
    const QacFormatter* w;
  } _u;
};

using QacLaFormatArgs = std::initializer_list<QacLaFormatArg>;

// Writes format on out with its directives replaced by args in order. A %
// before any other character is written as it stands and takes no argument;
// a directive whose argument is missing or of another kind writes nothing.
std::ostream& QacLaPrintf(std::ostream& out, const char* format, QacLaFormatArgs args);
