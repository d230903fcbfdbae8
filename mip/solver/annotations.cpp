// Annotations of the library problem: a table of handles (slots that follow
// the library's numbering) and the per-object values, read and written
// through the library.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/objective.h"

struct QorVoraxAnnotationEntry {
  QorVoraxI* owner;
  int* slot;
  char* name;
};

// The handles and entries of one value type.
struct QorVoraxAnnotationSide {
  QorVoraxBlockList slots;
  QorCarray<QorVoraxAnnotationEntry*> entries;

  void release() {
    for (long k = 0; k < entries.num; ++k) {
      std::free(entries[k]->name);
      delete entries[k];
    }
    entries.num = 0;
    slots.release();
  }
  // The lowest free slot, or a new one, holding index.
  int* take(int index) {
    for (long k = 0; k < slots.count; ++k)
      if (slots.at(k) < 0) {
        slots.at(k) = index;
        return &slots.at(k);
      }
    slots.ensure(slots.count);
    int* s = &slots.at(slots.count++);
    *s = index;
    return s;
  }
  void add(QorVoraxI* owner, int* slot, const char* name) {
    char* copy = strdup(name ? name : "");
    if (!copy) throw QorMemoryException();
    entries.add(new QorVoraxAnnotationEntry{owner, slot, copy});
  }
  // Drops entry a and renumbers the slots after it.
  void drop(int a) {
    for (long k = 0; k < slots.count; ++k) {
      int& s = slots.at(k);
      if (s == a) s = -1;
      else if (s > a) --s;
    }
    std::free(entries[a]->name);
    delete entries[a];
    for (long k = a; k + 1 < entries.num; ++k) entries[k] = entries[k + 1];
    --entries.num;
  }
};

struct QorVoraxAnnotationTable {
  QorVoraxAnnotationSide num, lng;
};

namespace {

// The library functions of one value type.
struct LongKind {
  using Value = vrxlong;
  static QorVoraxAnnotationSide& side(QorVoraxAnnotationTable* t) { return t->lng; }
  static int count(vrxenv* e, vrxlp* l) { return VRXLgetnumlongannotations(e, l); }
  static int create(vrxenv* e, vrxlp* l, const char* n, Value d) { return VRXLnewlongannotation(e, l, n, d); }
  static int del(vrxenv* e, vrxlp* l, int a) { return VRXLdellongannotation(e, l, a, a); }
  static int index(vrxenv* e, vrxlp* l, const char* n, int* i) { return VRXLgetlongannotationindex(e, l, n, i); }
  static int name(vrxenv* e, vrxlp* l, int a, char* b, int r, int* s) { return VRXLgetlongannotationname(e, l, a, b, r, s); }
  static int def(vrxenv* e, vrxlp* l, int a, Value* d) { return VRXLgetlongannotationdefval(e, l, a, d); }
  static int get(vrxenv* e, vrxlp* l, int a, int t, Value* v, int b, int en) { return VRXLgetlongannotations(e, l, a, t, v, b, en); }
  static int set(vrxenv* e, vrxlp* l, int a, int t, int c, const int* i, const Value* v) {
    return VRXLsetlongannotations(e, l, a, t, c, i, v);
  }
};
struct NumKind {
  using Value = double;
  static QorVoraxAnnotationSide& side(QorVoraxAnnotationTable* t) { return t->num; }
  static int count(vrxenv* e, vrxlp* l) { return VRXLgetnumdblannotations(e, l); }
  static int create(vrxenv* e, vrxlp* l, const char* n, Value d) { return VRXLnewdblannotation(e, l, n, d); }
  static int del(vrxenv* e, vrxlp* l, int a) { return VRXLdeldblannotation(e, l, a, a); }
  static int index(vrxenv* e, vrxlp* l, const char* n, int* i) { return VRXLgetdblannotationindex(e, l, n, i); }
  static int name(vrxenv* e, vrxlp* l, int a, char* b, int r, int* s) { return VRXLgetdblannotationname(e, l, a, b, r, s); }
  static int def(vrxenv* e, vrxlp* l, int a, Value* d) { return VRXLgetdblannotationdefval(e, l, a, d); }
  static int get(vrxenv* e, vrxlp* l, int a, int t, Value* v, int b, int en) { return VRXLgetdblannotations(e, l, a, t, v, b, en); }
  static int set(vrxenv* e, vrxlp* l, int a, int t, int c, const int* i, const Value* v) {
    return VRXLsetdblannotations(e, l, a, t, c, i, v);
  }
};

constexpr int kIndicatorType = 4;

}  // namespace

const char* const QorVorax::BendersAnnotation = "vrxBendersPartition";

template <class K>
int* QorVoraxI::newAnnotation(const char* name, typename K::Value def) {
  flush(1);
  int c = K::count(env, lp);
  if (int st = K::create(env, lp, name, def)) vrxthrow(st);
  if (!annotations) annotations = new QorVoraxAnnotationTable();
  QorVoraxAnnotationSide& side = K::side(annotations);
  int* slot = side.take(c);
  side.add(this, slot, name);
  return slot;
}

template <class K>
int* QorVoraxI::findAnnotation(long index) const {
  flush(1);
  if (!annotations || index < 0 || index >= K::side(annotations).entries.num) return nullptr;
  return K::side(annotations).entries[index]->slot;
}

template <class K>
int* QorVoraxI::findAnnotation(const char* name) const {
  flush(1);
  int index = -1;
  K::index(env, lp, name, &index);  // an unknown name gives -1
  return findAnnotation<K>(index);
}

template <class K>
long QorVoraxI::countAnnotations() const {
  return annotations ? K::side(annotations).entries.num : 0;
}

template <class K>
const char* QorVoraxI::annotationName(const int* slot) const {
  flush(1);
  if (!annotations || !slot || *slot < 0 || *slot >= K::side(annotations).entries.num) return nullptr;
  return K::side(annotations).entries[*slot]->name;
}

template <class K>
typename K::Value QorVoraxI::annotationDefault(const int* slot) const {
  flush(1);
  typename K::Value v{};
  if (int st = K::def(env, lp, slot ? *slot : -1, &v)) vrxthrow(st);
  return v;
}

template <class K>
void QorVoraxI::deleteAnnotation(const int* slot) {
  flush(1);
  int a = slot ? *slot : -1;
  if (!annotations || a < 0 || a >= K::side(annotations).entries.num) {
    if (int st = K::del(env, lp, -1)) vrxthrow(st);
    return;
  }
  if (int st = K::del(env, lp, a)) vrxthrow(st);
  K::side(annotations).drop(a);
}

template <class K>
typename K::Value QorVoraxI::annotationValue(const int* slot, const QorExtractableI* object) const {
  flush(1);
  int i = 0;
  int kind = getAnnotationData(object, &i);
  if (kind == kIndicatorType) return annotationDefault<K>(slot);
  typename K::Value v{};
  if (int st = K::get(env, lp, slot ? *slot : -1, kind, &v, i, i)) vrxthrow(st);
  return v;
}

template <class K>
void QorVoraxI::setAnnotationValue(const int* slot, const QorExtractableI* object, typename K::Value value) {
  flush(1);
  int i = 0;
  int kind = getAnnotationData(object, &i);
  if (kind == kIndicatorType) return;
  if (int st = K::set(env, lp, slot ? *slot : -1, kind, 1, &i, &value)) vrxthrow(st);
}

template <class K, class Values>
void QorVoraxI::setAnnotationValues(const int* slot, const QorExtractableArray& objects, const Values& values) {
  flush(1);
  long n = objects.getSize();
  if (n != values.getSize()) vrxthrow(VRXERR_BAD_ARGUMENT);
  if (n == 0) return;
  std::vector<int> indices;
  std::vector<typename K::Value> vals;
  int index = 0;
  int kind0 = getAnnotationData(objects[0], &index);
  long p = 0;
  for (; p < n; ++p) {
    if (getAnnotationData(objects[p], &index) != kind0) break;
    indices.push_back(index);
    vals.push_back((typename K::Value)values[p]);
  }
  if (kind0 != kIndicatorType)
    if (int st = K::set(env, lp, slot ? *slot : -1, kind0, (int)p, indices.data(), vals.data())) vrxthrow(st);
  for (; p < n; ++p) setAnnotationValue<K>(slot, objects[p], (typename K::Value)values[p]);
}

template <class K>
void QorVoraxI::readAnnotationSide() {
  QorVoraxAnnotationSide& side = K::side(annotations);
  int m = VRXLgetnumindconstrs(env, lp);
  int count = K::count(env, lp);
  for (int i = 0; i < count; ++i) {
    char buffer[256] = {};
    int surplus = 0;
    if (int st = K::name(env, lp, i, buffer, 255, &surplus)) vrxthrow(st);
    side.add(this, side.take(i), buffer);
    if (m > 0) {
      typename K::Value def{};
      if (int st = K::def(env, lp, i, &def)) vrxthrow(st);
      std::vector<int> all(m);
      std::vector<typename K::Value> defs(m, def);
      for (int k = 0; k < m; ++k) all[k] = k;
      if (int st = K::set(env, lp, i, kIndicatorType, m, all.data(), defs.data())) vrxthrow(st);
    }
  }
}

// ---- the public forms ----

QorVorax::LongAnnotation QorVoraxI::newLongAnnotation(const char* name, long long def) {
  return QorVorax::LongAnnotation(newAnnotation<LongKind>(name, def));
}
QorVorax::NumAnnotation QorVoraxI::newNumAnnotation(const char* name, double def) {
  return QorVorax::NumAnnotation(newAnnotation<NumKind>(name, def));
}
long QorVoraxI::numLongAnnotations() const { return countAnnotations<LongKind>(); }
long QorVoraxI::numNumAnnotations() const { return countAnnotations<NumKind>(); }
QorVorax::LongAnnotation QorVoraxI::findLongAnnotation(long index) const {
  return QorVorax::LongAnnotation(findAnnotation<LongKind>(index));
}
QorVorax::NumAnnotation QorVoraxI::findNumAnnotation(long index) const {
  return QorVorax::NumAnnotation(findAnnotation<NumKind>(index));
}
QorVorax::LongAnnotation QorVoraxI::findLongAnnotation(const char* name) const {
  return QorVorax::LongAnnotation(findAnnotation<LongKind>(name));
}
QorVorax::NumAnnotation QorVoraxI::findNumAnnotation(const char* name) const {
  return QorVorax::NumAnnotation(findAnnotation<NumKind>(name));
}
bool QorVoraxI::hasLongAnnotation(const char* name) const { return findAnnotation<LongKind>(name) != nullptr; }
bool QorVoraxI::hasNumAnnotation(const char* name) const { return findAnnotation<NumKind>(name) != nullptr; }
const char* QorVoraxI::getName(QorVorax::LongAnnotation a) const { return annotationName<LongKind>(a.getImpl()); }
const char* QorVoraxI::getName(QorVorax::NumAnnotation a) const { return annotationName<NumKind>(a.getImpl()); }
long long QorVoraxI::getDefaultValue(QorVorax::LongAnnotation a) const {
  return annotationDefault<LongKind>(a.getImpl());
}
double QorVoraxI::getDefaultValue(QorVorax::NumAnnotation a) const { return annotationDefault<NumKind>(a.getImpl()); }
void QorVoraxI::delAnnotation(QorVorax::LongAnnotation a) { deleteAnnotation<LongKind>(a.getImpl()); }
void QorVoraxI::delAnnotation(QorVorax::NumAnnotation a) { deleteAnnotation<NumKind>(a.getImpl()); }
long long QorVoraxI::getAnnotation(QorVorax::LongAnnotation a, const QorExtractableI* object) const {
  return annotationValue<LongKind>(a.getImpl(), object);
}
double QorVoraxI::getAnnotation(QorVorax::NumAnnotation a, const QorExtractableI* object) const {
  return annotationValue<NumKind>(a.getImpl(), object);
}
void QorVoraxI::getAnnotation(QorVorax::LongAnnotation a, const QorExtractableArray& objects, QorIntArray out) const {
  out.clear();
  for (long k = 0; k < objects.getSize(); ++k) out.add((long)annotationValue<LongKind>(a.getImpl(), objects[k]));
}
void QorVoraxI::getAnnotation(QorVorax::NumAnnotation a, const QorExtractableArray& objects, QorNumArray out) const {
  out.clear();
  for (long k = 0; k < objects.getSize(); ++k) out.add(annotationValue<NumKind>(a.getImpl(), objects[k]));
}
void QorVoraxI::setAnnotation(QorVorax::LongAnnotation a, const QorExtractableI* object, long long value) {
  setAnnotationValue<LongKind>(a.getImpl(), object, value);
}
void QorVoraxI::setAnnotation(QorVorax::NumAnnotation a, const QorExtractableI* object, double value) {
  setAnnotationValue<NumKind>(a.getImpl(), object, value);
}
void QorVoraxI::setAnnotation(QorVorax::LongAnnotation a, const QorExtractableArray& objects, const QorIntArray& values) {
  setAnnotationValues<LongKind>(a.getImpl(), objects, values);
}
void QorVoraxI::setAnnotation(QorVorax::NumAnnotation a, const QorExtractableArray& objects, const QorNumArray& values) {
  setAnnotationValues<NumKind>(a.getImpl(), objects, values);
}

void QorVoraxI::freeAnnotations() {
  if (!annotations) return;
  annotations->num.release();
  annotations->lng.release();
  delete annotations;
  annotations = nullptr;
}

void QorVoraxI::readAnnotations(const char* file) {
  freeAnnotations();
  annotations = new QorVoraxAnnotationTable();
  flush(1);
  if (int st = VRXLreadcopyannotations(env, lp, file)) vrxthrow(st);
  readAnnotationSide<LongKind>();
  readAnnotationSide<NumKind>();
}

void QorVoraxI::writeAnnotations(const char* file) const {
  flush(1);
  if (int st = VRXLwriteannotations(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::writeBendersAnnotation(const char* file) const {
  flush(1);
  if (int st = VRXLwritebendersannotation(env, lp, file)) vrxthrow(st);
}

int QorVoraxI::getAnnotationData(const QorExtractableI* object, int* index) const {
  if (int* cell = getVarIndexOrNull(object)) {
    *index = *cell;
    return 1;
  }
  if (object && object == static_cast<const QorExtractableI*>(objective)) {
    *index = 0;
    return 0;
  }
  if (int* cell = getConIndexOrNull(object)) {
    int i = *cell;
    *index = i;
    auto holds = [&](const QorVoraxIndexManager* m) { return m && i >= 0 && i < m->getSize() && m->getObject(i) == object; };
    if (holds(rowIndexManager)) return 2;
    if (holds(sosIndexManager)) return 3;
    if (holds(qcIndexManager)) return 5;
    if (holds(gcIndexManagers[6])) return 4;
  }
  throwNotExtracted(object);
}
