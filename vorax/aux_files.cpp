// Basis files (the MPS basis text) and branching-order files.
#include "vrx_internal.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vrx;

namespace {

// Names as written: the given ones, or the generated x<j+1> and c<i+1>.
int colByName(Problem* p, const std::string& n) {
  int j = p->findCol(n);
  if (j >= 0) return j;
  if (n.size() > 1 && n[0] == 'x' && n.find_first_not_of("0123456789", 1) == std::string::npos) {
    long k = std::strtol(n.c_str() + 1, nullptr, 10);
    if (k >= 1 && k <= p->ncols() && (!p->hasColNames || p->colNames[k - 1].empty())) return (int)k - 1;
  }
  return -1;
}

int rowByName(Problem* p, const std::string& n) {
  int i = p->findRow(n);
  if (i >= 0) return i;
  if (n.size() > 1 && n[0] == 'c' && n.find_first_not_of("0123456789", 1) == std::string::npos) {
    long k = std::strtol(n.c_str() + 1, nullptr, 10);
    if (k >= 1 && k <= p->nrows() && (!p->hasRowNames || p->rowNames[k - 1].empty())) return (int)k - 1;
  }
  return -1;
}

bool plainName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

}  // namespace

extern "C" {

int VRXLmbasewrite(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  const std::vector<int>& cs = !p->sol.cstat.empty() ? p->sol.cstat : p->startCstat;
  const std::vector<int>& rs = !p->sol.cstat.empty() ? p->sol.rstat : p->startRstat;
  if ((int)cs.size() != p->ncols() || (int)rs.size() != p->nrows()) return fail(p->env, VRXERR_NO_BASIS, "No basis exists.");
  for (int j = 0; j < p->ncols(); ++j)
    if (!plainName(p->colName(j))) return fail(p->env, VRXERR_FILE_WRITE, "Column %d has a name a basis file cannot carry.", j);
  for (int i = 0; i < p->nrows(); ++i)
    if (!plainName(p->rowName(i))) return fail(p->env, VRXERR_FILE_WRITE, "Row %d has a name a basis file cannot carry.", i);
  FILE* f = std::fopen(file, "w");
  if (!f) return fail(p->env, VRXERR_FILE_OPEN, "Could not open '%s' for writing.", file);
  std::fprintf(f, "NAME          %s\n", p->name.empty() ? "noname" : p->name.c_str());
  // a basic column takes the place of a nonbasic row: XU/XL pair them
  std::vector<int> freeRows;
  for (int i = 0; i < p->nrows(); ++i)
    if (rs[i] != VRX_BASIC) freeRows.push_back(i);
  std::size_t next = 0;
  for (int j = 0; j < p->ncols(); ++j) {
    std::string cn = p->colName(j);
    if (cs[j] == VRX_BASIC) {
      if (next < freeRows.size()) {
        int i = freeRows[next++];
        std::fprintf(f, " %s %s %s\n", rs[i] == VRX_AT_UPPER ? "XU" : "XL", cn.c_str(), p->rowName(i).c_str());
      } else {
        std::fprintf(f, " BS %s\n", cn.c_str());
      }
    } else if (cs[j] == VRX_AT_UPPER) {
      std::fprintf(f, " UL %s\n", cn.c_str());
    } else if (cs[j] == VRX_FREE_SUPER) {
      std::fprintf(f, " FR %s\n", cn.c_str());
    }
  }
  // nonbasic rows left unpaired
  for (; next < freeRows.size(); ++next) {
    int i = freeRows[next];
    std::fprintf(f, " %s %s\n", rs[i] == VRX_AT_UPPER ? "RU" : "RL", p->rowName(i).c_str());
  }
  std::fprintf(f, "ENDATA\n");
  bool ok = std::fclose(f) == 0;
  return ok ? 0 : fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
}

int VRXLreadcopybase(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  std::ifstream in(file);
  if (!in) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::vector<int> cs(p->ncols(), VRX_AT_LOWER), rs(p->nrows(), VRX_BASIC);
  std::string line;
  int lineNo = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ss(line);
    std::string code, a, b;
    if (!(ss >> code) || code[0] == '*') continue;
    if (code == "NAME") continue;
    if (code == "ENDATA") {
      ended = true;
      break;
    }
    ss >> a >> b;
    auto bad = [&](const char* why) {
      return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: %s.", file, lineNo, why);
    };
    if (a.empty()) return bad("missing name");
    if (code == "XU" || code == "XL") {
      int j = colByName(p, a), i = rowByName(p, b);
      if (j < 0 || i < 0) return bad("unknown column or row");
      cs[j] = VRX_BASIC;
      rs[i] = code == "XU" ? VRX_AT_UPPER : VRX_AT_LOWER;
    } else if (code == "UL" || code == "LL" || code == "BS" || code == "FR") {
      int j = colByName(p, a);
      if (j < 0) return bad("unknown column");
      cs[j] = code == "UL" ? VRX_AT_UPPER : code == "LL" ? VRX_AT_LOWER : code == "BS" ? VRX_BASIC : VRX_FREE_SUPER;
    } else if (code == "RU" || code == "RL") {
      int i = rowByName(p, a);
      if (i < 0) return bad("unknown row");
      rs[i] = code == "RU" ? VRX_AT_UPPER : VRX_AT_LOWER;
    } else {
      return bad("unknown basis code");
    }
  }
  if (!ended) return fail(p->env, VRXERR_FILE_FORMAT, "%s: missing ENDATA.", file);
  return VRXLcopybase(env, lp, cs.data(), rs.data());
}

// Order files: one " UP|DN|   name priority" line per column with a priority or direction.
int VRXLordwrite(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  if (p->priority.empty()) return fail(p->env, VRXERR_NO_SOLN, "No branching order exists.");
  for (int j = 0; j < p->ncols(); ++j)
    if (!plainName(p->colName(j))) return fail(p->env, VRXERR_FILE_WRITE, "Column %d has a name an order file cannot carry.", j);
  FILE* f = std::fopen(file, "w");
  if (!f) return fail(p->env, VRXERR_FILE_OPEN, "Could not open '%s' for writing.", file);
  std::fprintf(f, "NAME          %s\n", p->name.empty() ? "noname" : p->name.c_str());
  for (int j = 0; j < p->ncols(); ++j) {
    if (p->priority[j] == 0 && p->direction[j] == 0) continue;
    const char* d = p->direction[j] > 0 ? "UP" : p->direction[j] < 0 ? "DN" : "  ";
    std::fprintf(f, " %s %s %d\n", d, p->colName(j).c_str(), p->priority[j]);
  }
  std::fprintf(f, "ENDATA\n");
  bool ok = std::fclose(f) == 0;
  return ok ? 0 : fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
}

int VRXLreadcopyorder(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  std::ifstream in(file);
  if (!in) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::vector<int> idx, pri, dir;
  std::string line;
  int lineNo = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ss(line);
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.empty() || w[0][0] == '*' || w[0] == "NAME") continue;
    if (w[0] == "ENDATA") {
      ended = true;
      break;
    }
    int d = 0;
    std::size_t k = 0;
    if (w[0] == "UP" || w[0] == "DN") {
      d = w[0] == "UP" ? 1 : -1;
      k = 1;
    }
    if (w.size() != k + 2) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: expected a name and a priority.", file, lineNo);
    int j = colByName(p, w[k]);
    if (j < 0) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: unknown column '%s'.", file, lineNo, w[k].c_str());
    char* end;
    long v = std::strtol(w[k + 1].c_str(), &end, 10);
    if (*end || v < 0 || v > 2147483647L)
      return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: bad priority '%s'.", file, lineNo, w[k + 1].c_str());
    idx.push_back(j);
    pri.push_back((int)v);
    dir.push_back(d);
  }
  if (!ended) return fail(p->env, VRXERR_FILE_FORMAT, "%s: missing ENDATA.", file);
  return VRXLcopyorder(env, lp, (int)idx.size(), idx.data(), pri.data(), dir.data());
}

// MIP start files: "START name effort" opens a start, then one "column value" line per entry.
int VRXLwritemipstarts(vrxenv* env, vrxlp* lp, const char* file, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = (int)p->mipStarts.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "MIP start range %d..%d outside 0..%d.", begin, end, n - 1);
  for (int s = begin; s <= end; ++s) {
    if (!plainName(p->mipStarts[s].name)) return fail(p->env, VRXERR_FILE_WRITE, "MIP start %d has a name a file cannot carry.", s);
    for (int j : p->mipStarts[s].idx)
      if (!plainName(p->colName(j))) return fail(p->env, VRXERR_FILE_WRITE, "Column %d has a name a file cannot carry.", j);
  }
  FILE* f = std::fopen(file, "w");
  if (!f) return fail(p->env, VRXERR_FILE_OPEN, "Could not open '%s' for writing.", file);
  std::fprintf(f, "NAME          %s\n", p->name.empty() ? "noname" : p->name.c_str());
  for (int s = begin; s <= end; ++s) {
    const MipStart& ms = p->mipStarts[s];
    std::fprintf(f, "START %s %d\n", ms.name.c_str(), ms.effort);
    for (std::size_t k = 0; k < ms.idx.size(); ++k) std::fprintf(f, " %s %.17g\n", p->colName(ms.idx[k]).c_str(), ms.val[k]);
  }
  std::fprintf(f, "ENDATA\n");
  bool ok = std::fclose(f) == 0;
  return ok ? 0 : fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
}

int VRXLreadcopymipstarts(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  std::ifstream in(file);
  if (!in) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::vector<MipStart> read;
  std::string line;
  int lineNo = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ss(line);
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.empty() || w[0][0] == '*' || w[0] == "NAME") continue;
    if (w[0] == "ENDATA") {
      ended = true;
      break;
    }
    char* end;
    if (w[0] == "START") {
      if (w.size() != 3) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: expected 'START name effort'.", file, lineNo);
      MipStart ms;
      ms.name = w[1];
      ms.effort = (int)std::strtol(w[2].c_str(), &end, 10);
      if (*end) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: bad effort '%s'.", file, lineNo, w[2].c_str());
      read.push_back(std::move(ms));
      continue;
    }
    if (read.empty()) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: a value before any START.", file, lineNo);
    if (w.size() != 2) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: expected 'column value'.", file, lineNo);
    int j = colByName(p, w[0]);
    if (j < 0) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: unknown column '%s'.", file, lineNo, w[0].c_str());
    double v = std::strtod(w[1].c_str(), &end);
    if (*end || v != v) return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: bad value '%s'.", file, lineNo, w[1].c_str());
    read.back().idx.push_back(j);
    read.back().val.push_back(v);
  }
  if (!ended) return fail(p->env, VRXERR_FILE_FORMAT, "%s: missing ENDATA.", file);
  for (MipStart& ms : read) p->mipStarts.push_back(std::move(ms));
  return 0;
}

}  // extern "C"
