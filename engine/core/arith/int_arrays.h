// One-word handles over arrays in a manager's reversible memory: integer
// variables, and 64-bit integers. A short header stored just before the
// elements carries the manager and the size, so indexing is direct.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <iosfwd>

class QacZTRManagerI;
class QacZTRIntVarI;

class QacZTRIntVarArray {
 public:
  QacZTRIntVarArray(QacZTRIntVarI** elements = nullptr) : _elements(elements) {}

  // n null elements; name and object null.
  void _ctor(QacZTRManagerI* manager, long n);
  // n new unnamed variables over [min, max].
  void _ctor(QacZTRManagerI* manager, long n, long min, long max);
  // The given variables, in order.
  template <class... V>
  void _ctorOf(QacZTRManagerI* manager, V*... vars) {
    _ctor(manager, long(sizeof...(V)));
    long i = 0;
    ((_elements[i++] = vars), ...);
  }

  QacZTRIntVarI*& operator[](long i) const { return _elements[i]; }
  QacZTRIntVarI* _get(long i) const { return _elements[i]; }
  long _getSize() const { return header()->size; }
  QacZTRManagerI* _getManagerI() const { return header()->manager; }
  const char* _getName() const { return header()->name; }
  void* _getObject() const { return header()->object; }
  void _setName(const char* name);
  void _setObject(void* object);
  QacZTRIntVarI** getImpl() const { return _elements; }

  // Extremes of the elements' bounds over [from, to); an empty span gives
  // QacIntMax for the smallest and -QacIntMax for the largest.
  long _getMinMin(long from, long to) const;
  long _getMinMax(long from, long to) const;
  long _getMaxMin(long from, long to) const;
  long _getMaxMax(long from, long to) const;

  // The same elements in a new array of the same manager.
  QacZTRIntVarArray _getCopy() const;
  void _display(std::ostream& out) const;

 private:
  struct Header {
    const char* name;
    void* object;
    QacZTRManagerI* manager;
    long size;
  };
  Header* header() const { return reinterpret_cast<Header*>(_elements) - 1; }

  QacZTRIntVarI** _elements;
};

class QacZTRIntArray {
 public:
  QacZTRIntArray(long* values = nullptr) : _values(values) {}
  // n values: first, second, then the variable arguments (the int form
  // widens them with their sign); below 2 values the block still has room
  // for the two named ones, the size stays n.
  QacZTRIntArray(QacZTRManagerI* manager, long n, long first, long second, ...);
  QacZTRIntArray(QacZTRManagerI* manager, long n, int first, int second, ...);

  void _ctor(QacZTRManagerI* manager, long n, const long* values);
  void _ctor(QacZTRManagerI* manager, long n, long value);

  long& operator[](long i) const { return _values[i]; }
  long _get(long i) const { return _values[i]; }
  long _getSize() const { return header()->size; }
  QacZTRManagerI* _getManagerI() const { return header()->manager; }
  long* getImpl() const { return _values; }

  // Positions whose value occurs again later: n minus the distinct values.
  long getNumberOfRepetitions() const;
  bool isIn(long v) const;
  void _display(std::ostream& out) const;

 private:
  struct Header {
    QacZTRManagerI* manager;
    long size;
  };
  Header* header() const { return reinterpret_cast<Header*>(_values) - 1; }
  void allocate(QacZTRManagerI* manager, long n, long room = 0);
  template <class Arg>
  void fill(long n, long first, long second, va_list args);

  long* _values;
};

std::ostream& operator<<(std::ostream& out, const QacZTRIntVarArray& array);
std::ostream& operator<<(std::ostream& out, const QacZTRIntArray& array);
