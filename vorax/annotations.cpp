// Annotations: named values of one type (64-bit integers or doubles) on the
// objective, the columns, the rows, the special ordered sets, the indicator
// constraints and the quadratic constraints of a problem; written to and read
// from a text file of their own.
#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "vrx_internal.h"

using namespace vrx;

namespace {

constexpr const char* kBendersName = "vrxBendersPartition";

// Objects of one type: the objective is a single object.
int objectCount(const Problem* p, int type) {
  switch (type) {
    case 0: return 1;
    case 1: return p->ncols();
    case 2: return p->nrows();
    case 3: return (int)p->sos.size();
    case 4: return (int)p->inds.size();
    case 5: return (int)p->qcs.size();
    default: return -1;
  }
}

template <class T>
std::vector<Annotation<T>>& listOf(Problem* p);
template <>
std::vector<Annotation<vrxlong>>& listOf(Problem* p) { return p->longAnns; }
template <>
std::vector<Annotation<double>>& listOf(Problem* p) { return p->dblAnns; }

template <class T>
int annIndex(Problem* p, int which) {
  if (which < 0 || which >= (int)listOf<T>(p).size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Annotation %d does not exist.", which);
  return 0;
}

int typeCheck(Problem* p, int type) {
  if (objectCount(p, type) < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid object type %d.", type);
  return 0;
}

bool validName(const char* name) {
  if (!name || !*name) return false;
  for (const char* c = name; *c; ++c)
    if (std::isspace((unsigned char)*c)) return false;
  return true;
}

template <class T>
int newAnn(vrxenv* env, vrxlp* lp, const char* name, T def) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!validName(name))
    return fail(p->env, VRXERR_BAD_ARGUMENT, "An annotation name must be a word without blanks.");
  for (const Annotation<T>& a : listOf<T>(p))
    if (a.name == name) return fail(p->env, VRXERR_DUP_ENTRY, "Annotation '%s' exists already.", name);
  Annotation<T> a;
  a.name = name;
  a.def = def;
  listOf<T>(p).push_back(std::move(a));
  return 0;
}

template <class T>
int delAnn(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  auto& list = listOf<T>(p);
  if (begin < 0 || end >= (int)list.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Annotation range %d..%d outside 0..%d.", begin, end,
                (int)list.size() - 1);
  list.erase(list.begin() + begin, list.begin() + end + 1);
  return 0;
}

template <class T>
int indexOf(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!name || !index) return VRXERR_NULL_POINTER;
  auto& list = listOf<T>(p);
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].name == name) {
      *index = (int)k;
      return 0;
    }
  *index = -1;
  return fail(p->env, VRXERR_NAME_NOT_FOUND, "No annotation is named '%s'.", name);
}

template <class T>
int nameOf(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = annIndex<T>(p, which)) return st;
  return textOut(listOf<T>(p)[which].name, buf, room, surplus);
}

template <class T>
int defOf(vrxenv* env, vrxlp* lp, int which, T* def) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!def) return VRXERR_NULL_POINTER;
  if (int st = annIndex<T>(p, which)) return st;
  *def = listOf<T>(p)[which].def;
  return 0;
}

template <class T>
int getValues(vrxenv* env, vrxlp* lp, int which, int type, T* values, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = annIndex<T>(p, which)) return st;
  if (int st = typeCheck(p, type)) return st;
  int n = objectCount(p, type);
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Object range %d..%d outside 0..%d.", begin, end, n - 1);
  if (end >= begin && !values) return VRXERR_NULL_POINTER;
  const Annotation<T>& a = listOf<T>(p)[which];
  const std::vector<T>& v = a.vals[type];
  for (int k = begin; k <= end; ++k) values[k - begin] = k < (int)v.size() ? v[k] : a.def;
  return 0;
}

template <class T>
int setValues(vrxenv* env, vrxlp* lp, int which, int type, int cnt, const int* indices, const T* values) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = annIndex<T>(p, which)) return st;
  if (int st = typeCheck(p, type)) return st;
  if (cnt < 0) return VRXERR_BAD_ARGUMENT;
  if (cnt > 0 && (!indices || !values)) return VRXERR_NULL_POINTER;
  int n = objectCount(p, type);
  for (int k = 0; k < cnt; ++k)
    if (indices[k] < 0 || indices[k] >= n)
      return fail(p->env, VRXERR_INDEX_RANGE, "Object %d outside 0..%d.", indices[k], n - 1);
  Annotation<T>& a = listOf<T>(p)[which];
  std::vector<T>& v = a.vals[type];
  for (int k = 0; k < cnt; ++k) {
    if (indices[k] >= (int)v.size()) v.resize(indices[k] + 1, a.def);
    v[indices[k]] = values[k];
  }
  return 0;
}

void writeValue(std::ostream& out, vrxlong v) { out << v; }
void writeValue(std::ostream& out, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  out << buf;
}

// One annotation: its kind, name and default, then "type index value" for
// each object whose value differs from the default, then "end".
template <class T>
void writeAnn(std::ostream& out, const char* kind, const Annotation<T>& a) {
  out << kind << ' ' << a.name << ' ';
  writeValue(out, a.def);
  out << '\n';
  for (int type = 0; type < 6; ++type)
    for (std::size_t k = 0; k < a.vals[type].size(); ++k)
      if (a.vals[type][k] != a.def) {
        out << type << ' ' << k << ' ';
        writeValue(out, a.vals[type][k]);
        out << '\n';
      }
  out << "end\n";
}

const char* kHeader = "VORAX annotations 1";

int writeFile(Problem* p, const char* file, bool bendersOnly) {
  if (!file) return VRXERR_NULL_POINTER;
  std::ostringstream out;
  out << kHeader << '\n';
  bool any = false;
  for (const Annotation<vrxlong>& a : p->longAnns)
    if (!bendersOnly || a.name == kBendersName) {
      writeAnn(out, "long", a);
      any = true;
    }
  if (!bendersOnly)
    for (const Annotation<double>& a : p->dblAnns) writeAnn(out, "num", a);
  if (bendersOnly && !any)
    return fail(p->env, VRXERR_NOT_AVAILABLE, "The problem has no annotation named %s.", kBendersName);
  std::ofstream f(file);
  if (!f) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  f << out.str();
  f.close();
  if (!f) return fail(p->env, VRXERR_FILE_WRITE, "Could not write file '%s'.", file);
  return 0;
}

bool parseValue(const std::string& s, vrxlong& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long x = std::strtoll(s.c_str(), &end, 10);
  if (*end || errno) return false;
  v = x;
  return true;
}
bool parseValue(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !*end;
}

template <class T>
bool readBody(std::istream& in, Annotation<T>& a, int& line, std::string& why) {
  std::string text;
  while (std::getline(in, text)) {
    ++line;
    if (text == "end") return true;
    std::istringstream words(text);
    int type = -1;
    long long index = -1;
    std::string value, extra;
    if (!(words >> type >> index >> value) || (words >> extra) || type < 0 || type > 5 || index < 0 ||
        index > 100000000) {
      why = "expected an object type, an index and a value";
      return false;
    }
    T v;
    if (!parseValue(value, v)) {
      why = "invalid value '" + value + "'";
      return false;
    }
    std::vector<T>& vals = a.vals[type];
    if ((std::size_t)index >= vals.size()) vals.resize(index + 1, a.def);
    vals[index] = v;
  }
  why = "missing end";
  return false;
}

// Every annotation of the file replaces those of the problem; objects beyond
// the problem's own are refused.
int readFile(Problem* p, const char* file) {
  if (!file) return VRXERR_NULL_POINTER;
  std::ifstream in(file);
  if (!in) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::string text;
  int line = 1;
  if (!std::getline(in, text) || text != kHeader)
    return fail(p->env, VRXERR_FILE_FORMAT, "%s:1: not an annotation file.", file);
  std::vector<Annotation<vrxlong>> longs;
  std::vector<Annotation<double>> dbls;
  std::string why;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty()) continue;
    std::istringstream words(text);
    std::string kind, name, def, extra;
    if (!(words >> kind >> name >> def) || (words >> extra) || (kind != "long" && kind != "num"))
      return fail(p->env, VRXERR_FILE_FORMAT, "%s:%d: expected 'long' or 'num', a name and a default.", file, line);
    bool dup = false;
    for (auto& a : longs) dup |= kind == "long" && a.name == name;
    for (auto& a : dbls) dup |= kind == "num" && a.name == name;
    if (dup) return fail(p->env, VRXERR_DUP_ENTRY, "%s:%d: annotation '%s' appears twice.", file, line, name.c_str());
    bool ok;
    int start = line;
    if (kind == "long") {
      Annotation<vrxlong> a;
      a.name = name;
      ok = parseValue(def, a.def) && readBody(in, a, line, why);
      longs.push_back(std::move(a));
    } else {
      Annotation<double> a;
      a.name = name;
      ok = parseValue(def, a.def) && readBody(in, a, line, why);
      dbls.push_back(std::move(a));
    }
    if (!ok)
      return fail(p->env, VRXERR_FILE_FORMAT, "%s:%d: %s.", file, why.empty() ? start : line,
                  why.empty() ? "invalid default" : why.c_str());
  }
  auto fits = [&](const auto& list) {
    for (const auto& a : list)
      for (int type = 0; type < 6; ++type)
        if ((int)a.vals[type].size() > objectCount(p, type)) return false;
    return true;
  };
  if (!fits(longs) || !fits(dbls))
    return fail(p->env, VRXERR_INDEX_RANGE, "%s: an annotated object is not in the problem.", file);
  p->longAnns = std::move(longs);
  p->dblAnns = std::move(dbls);
  return 0;
}

}  // namespace

namespace vrx {

void renumberAnnotations(Problem* p, int type, const std::vector<int>& map) {
  auto drop = [&](auto& list) {
    for (auto& a : list) {
      auto& v = a.vals[type];
      std::size_t out = 0;
      for (std::size_t k = 0; k < v.size() && k < map.size(); ++k)
        if (map[k] >= 0) v[out++] = v[k];
      v.resize(out);
    }
  };
  drop(p->longAnns);
  drop(p->dblAnns);
}

void eraseAnnotations(Problem* p, int type, int begin, int end) {
  auto erase = [&](auto& list) {
    for (auto& a : list) {
      auto& v = a.vals[type];
      if (begin < (int)v.size()) v.erase(v.begin() + begin, v.begin() + std::min(end + 1, (int)v.size()));
    }
  };
  erase(p->longAnns);
  erase(p->dblAnns);
}

}  // namespace vrx

extern "C" {

int VRXLnewlongannotation(vrxenv* env, vrxlp* lp, const char* name, vrxlong defval) {
  return newAnn<vrxlong>(env, lp, name, defval);
}
int VRXLnewdblannotation(vrxenv* env, vrxlp* lp, const char* name, double defval) {
  return newAnn<double>(env, lp, name, defval);
}
int VRXLdellongannotation(vrxenv* env, vrxlp* lp, int begin, int end) { return delAnn<vrxlong>(env, lp, begin, end); }
int VRXLdeldblannotation(vrxenv* env, vrxlp* lp, int begin, int end) { return delAnn<double>(env, lp, begin, end); }
int VRXLgetnumlongannotations(vrxenv* env, vrxlp* lp) {
  return envOk(env) && lp ? (int)P(lp)->longAnns.size() : 0;
}
int VRXLgetnumdblannotations(vrxenv* env, vrxlp* lp) { return envOk(env) && lp ? (int)P(lp)->dblAnns.size() : 0; }
int VRXLgetlongannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  return indexOf<vrxlong>(env, lp, name, index);
}
int VRXLgetdblannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  return indexOf<double>(env, lp, name, index);
}
int VRXLgetlongannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus) {
  return nameOf<vrxlong>(env, lp, which, buf, room, surplus);
}
int VRXLgetdblannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus) {
  return nameOf<double>(env, lp, which, buf, room, surplus);
}
int VRXLgetlongannotationdefval(vrxenv* env, vrxlp* lp, int which, vrxlong* defval) {
  return defOf<vrxlong>(env, lp, which, defval);
}
int VRXLgetdblannotationdefval(vrxenv* env, vrxlp* lp, int which, double* defval) {
  return defOf<double>(env, lp, which, defval);
}
int VRXLgetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, vrxlong* values, int begin, int end) {
  return getValues<vrxlong>(env, lp, which, objtype, values, begin, end);
}
int VRXLgetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, double* values, int begin, int end) {
  return getValues<double>(env, lp, which, objtype, values, begin, end);
}
int VRXLsetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices,
                           const vrxlong* values) {
  return setValues<vrxlong>(env, lp, which, objtype, cnt, indices, values);
}
int VRXLsetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices,
                          const double* values) {
  return setValues<double>(env, lp, which, objtype, cnt, indices, values);
}
int VRXLreadcopyannotations(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  return readFile(P(lp), file);
}
int VRXLwriteannotations(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  return writeFile(P(lp), file, false);
}
int VRXLwritebendersannotation(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  return writeFile(P(lp), file, true);
}

}  // extern "C"
