// The value records of solutions: one small record per stored object, a
// header word telling its kind, what a restore imposes and whether it holds
// a value. Layer solutions and engine solutions share them.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/memory/ext_array.h"

class QacAllocator;

// The header word and what every record answers from it.
struct QacStoredObject {
  enum : uint64_t {
    RestoreAll = 0x1fff,
    StatusA = uint64_t(1) << 20,  // interval present; sequence or state function complete; lexicographic objective
    StatusB = uint64_t(1) << 21,  // interval absent; the other multi-criteria objective
    KindShift = 26,
    KindMask = uint64_t(0xf) << 26,
    Valued = uint64_t(1) << 30,
  };
  uint64_t flags;

  explicit QacStoredObject(long kind) : flags(uint64_t(kind) << KindShift) {}
  long getKind() const { return long((flags & KindMask) >> KindShift); }
  bool isValued() const { return (flags & Valued) != 0; }
  bool has(uint64_t bit) const { return (flags & bit) != 0; }
  void setValued(bool on) { flags = on ? (flags | Valued) : (flags & ~uint64_t(Valued)); }
};

struct QacStoredIntVar : QacStoredObject {
  static const long _ClassId;
  int64_t min = -9007199254740991LL, max = 9007199254740991LL;
  QacStoredIntVar() : QacStoredObject(_ClassId) {}
  void copy(const QacStoredIntVar* other);
  bool isSameAs(const QacStoredIntVar* other) const;
  void end() {}
  void display(std::ostream& out) const;
};

struct QacStoredIntervalVar : QacStoredObject {
  static const long _ClassId;
  static constexpr int64_t Max = 4503599627370494LL;
  int64_t sMin = -Max, sMax = Max, eMin = -Max, eMax = Max, lMin = 0, lMax = Max, szMin = 0, szMax = Max;
  QacStoredIntervalVar() : QacStoredObject(_ClassId) {}
  bool isPresent() const { return has(StatusA); }
  bool isAbsent() const { return has(StatusB); }
  void copy(const QacStoredIntervalVar* other);
  bool isSameAs(const QacStoredIntervalVar* other) const;
  void end() {}
  void display(std::ostream& out) const;
};

struct QacStoredVarCumulAtom : QacStoredObject {
  static const long _ClassId;
  int64_t hMin = 0, hMax = QacStoredIntervalVar::Max;
  QacStoredVarCumulAtom() : QacStoredObject(_ClassId) {}
  void copy(const QacStoredVarCumulAtom* other);
  bool isSameAs(const QacStoredVarCumulAtom* other) const;
  void end() {}
  void display(std::ostream& out) const;
};

struct QacStoredSequenceVar : QacStoredObject {
  static const long _ClassId;
  QacZTRExtArray<long> ids;
  explicit QacStoredSequenceVar(QacAllocator* allocator) : QacStoredObject(_ClassId), ids(allocator) {}
  void copy(const QacStoredSequenceVar* other);
  bool isSameAs(const QacStoredSequenceVar* other) const;
  void end() { ids.reset(); }
  void display(std::ostream& out) const;
};

struct QacStoredStateFunction : QacStoredObject {
  static const long _ClassId;
  struct Segment {
    int64_t start, end, state;
    void display(std::ostream& out) const;
  };
  QacZTRExtArray<Segment> segments;
  explicit QacStoredStateFunction(QacAllocator* allocator) : QacStoredObject(_ClassId), segments(allocator) {}
  void copy(const QacStoredStateFunction* other);
  bool isSameAs(const QacStoredStateFunction* other) const;
  void end() { segments.reset(); }
  void display(std::ostream& out) const;
};

struct QacStoredObjective : QacStoredObject {
  static const long _ClassId;
  QacAllocator* allocator;
  long count = 0;
  double* mins = nullptr;
  double* maxs = nullptr;
  explicit QacStoredObjective(QacAllocator* a) : QacStoredObject(_ClassId), allocator(a) {}
  // n criteria, values unset; nothing when n is the current count.
  void clear(long n);
  void copy(const QacStoredObjective* other);
  // Smaller is better: every max of this below the other's min, criterion by
  // criterion for lexicographic objectives.
  bool isBetterThan(const QacStoredObjective* other) const;
  void end();
  void display(std::ostream& out) const;
};

struct QacStoredIntExpr : QacStoredObject {
  static const long _ClassId;
  int64_t min = 0, max = 0;
  QacStoredIntExpr() : QacStoredObject(_ClassId) {}
  void copy(const QacStoredIntExpr* other);
  void end() {}
};

struct QacStoredFloatExpr : QacStoredObject {
  static const long _ClassId;
  int64_t fixed = 0;
  double min = 0, max = 0;
  QacStoredFloatExpr() : QacStoredObject(_ClassId) {}
  void copy(const QacStoredFloatExpr* other);
  bool isSameAs(const QacStoredFloatExpr* other) const;
  void end() {}
  void display(std::ostream& out) const;
};

constexpr long QacNbStorageClasses = 8;

// The values of a valued record of kind 0 to 4 as hashes read them: each
// value through sink.value(int64_t), each marker through sink.marker(uint32_t).
template <class Sink>
void QacFeedStoredValues(Sink& sink, const QacStoredObject* r) {
  switch (r->getKind()) {
    case 0: {
      auto* x = static_cast<const QacStoredIntVar*>(r);
      sink.value(x->min), sink.value(x->max);
      break;
    }
    case 1: {
      auto* x = static_cast<const QacStoredIntervalVar*>(r);
      if (x->isAbsent()) {
        sink.marker(41);
        break;
      }
      if (x->isPresent()) sink.marker(13);
      for (int64_t v : {x->sMin, x->sMax, x->eMin, x->eMax, x->lMin, x->lMax, x->szMin, x->szMax}) sink.value(v);
      break;
    }
    case 2: {
      auto* x = static_cast<const QacStoredVarCumulAtom*>(r);
      sink.value(x->hMin), sink.value(x->hMax);
      break;
    }
    case 3: {
      auto* x = static_cast<const QacStoredSequenceVar*>(r);
      if (x->ids.getSize() == 0) sink.marker(23);
      for (long k = 0; k < x->ids.getSize(); ++k) sink.value(int64_t(x->ids[k]));
      break;
    }
    case 4: {
      auto* x = static_cast<const QacStoredStateFunction*>(r);
      if (x->segments.getSize() == 0) sink.marker(31);
      for (long k = 0; k < x->segments.getSize(); ++k)
        sink.value(x->segments[k].start), sink.value(x->segments[k].end), sink.value(x->segments[k].state);
      break;
    }
    default:
      break;
  }
}

// Values as 8 bytes and markers as 4, least significant first, to D::byte.
template <class D>
struct QacByteStream {
  void value(int64_t v) {
    for (int i = 0; i < 8; ++i) static_cast<D*>(this)->byte((unsigned char)(uint64_t(v) >> (8 * i)));
  }
  void marker(uint32_t m) {
    for (int i = 0; i < 4; ++i) static_cast<D*>(this)->byte((unsigned char)(m >> (8 * i)));
  }
};

// 64-bit FNV-1a over the stream.
struct QacFnvSink : QacByteStream<QacFnvSink> {
  uint64_t h = 0xcbf29ce484222325ULL;
  void byte(unsigned char b) { h = (h ^ b) * 0x100000001b3ULL; }
};

// Records made from and given back to an allocator, by kind.
QacStoredObject* QacNewStoredObject(QacAllocator* allocator, long kind);
// A new record of the same kind holding a copy of `other`; null for a kind
// that is not copied (integer expressions and unknown kinds).
QacStoredObject* QacCopyStoredObject(QacAllocator* allocator, const QacStoredObject* other);
void QacEndStoredObject(QacAllocator* allocator, QacStoredObject* record);
// Equality of two records of one kind; kinds without a comparison are equal.
bool QacSameStoredObjects(const QacStoredObject* a, const QacStoredObject* b);
void QacDisplayStoredObject(const QacStoredObject* record, std::ostream& out);

// Per storage class, the engine objects whose values solutions record, each
// with an opaque companion, at the position the object keeps.
class QacSolutionStorables {
 public:
  explicit QacSolutionStorables(QacAllocator* allocator);
  ~QacSolutionStorables() { reset(); }
  QacSolutionStorables(const QacSolutionStorables&) = delete;
  QacSolutionStorables& operator=(const QacSolutionStorables&) = delete;

  long add(long classId, void* object, void* companion);
  void reset();
  bool isEmpty() const;
  void saveMemory();
  long getCount(long classId) const { return _objects[classId].getSize(); }
  void* getObject(long classId, long i) const { return _objects[classId][i]; }
  void* getCompanion(long classId, long i) const { return _companions[classId][i]; }

 private:
  QacZTRExtArray<void*> _objects[QacNbStorageClasses];
  QacZTRExtArray<void*> _companions[QacNbStorageClasses];
};

// Sort keys of the cumul profile: the first member alone decides.
struct QacsTwoInts {
  int64_t a, b;
};
struct QacsFourInts {
  int64_t a, b, c, d;
};
int QacsCompareTwoInts(const QacsTwoInts* x, const QacsTwoInts* y);
int QacsCompareFourInts(const QacsFourInts* x, const QacsFourInts* y);
