// Problem files: the LP text format (.lp) and free MPS (.mps), read and write.
#include "vrx_internal.h"

#include <CoinFinite.hpp>
#include <CoinMpsIO.hpp>
#include <CoinMessageHandler.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vrx {
namespace {

// ---- names ----
// Characters the common LP readers accept in names; everything else, and a
// leading character that would read as a number or keyword, is written as |XX.
// The bar is the one accepted character that generated model names never hold,
// so those names (x#0#3, Ship(1)(2)) are written as they are.
bool nameChar(unsigned char c) {
  return std::isalnum(c) || std::strchr("!\"#$%&()/,.;?@_`'{}~", c) != nullptr;
}

const char* const kKeywords[] = {"inf", "infinity", "free", "st", "s.t.", "subject", "such", "bounds", "bound",
                                 "end", "general", "generals", "gen", "binary", "binaries", "bin",
                                 "semi-continuous", "semis", "semi", "sos", "minimize", "minimum", "min",
                                 "maximize", "maximum", "max"};

bool isKeyword(const std::string& s) {
  // Keywords are short and start with one of a few letters; most names are neither.
  if (s.empty() || s.size() > 15) return false;
  const char c = (char)std::tolower((unsigned char)s[0]);
  if (c == 0 || !std::strchr("ifsbegm", c)) return false;
  for (char ch : s)
    if (!std::isalpha((unsigned char)ch) && ch != '.' && ch != '-') return false;
  for (const char* k : kKeywords)
    if (strcasecmp(k, s.c_str()) == 0) return true;
  return false;
}

bool escapes(const std::string& n, std::size_t k) {
  unsigned char c = (unsigned char)n[k];
  if (!nameChar(c)) return true;
  return k == 0 && (std::isdigit(c) || c == '.' || c == '/' || isKeyword(n) ||
                    ((c == 'e' || c == 'E') && n.size() > 1 && std::isdigit((unsigned char)n[1])));
}

bool plainName(const std::string& n) {
  for (std::size_t k = 0; k < n.size(); ++k)
    if (escapes(n, k)) return false;
  return !n.empty();
}

std::string encodeName(const std::string& n) {
  std::string out;
  char buf[4];
  for (std::size_t k = 0; k < n.size(); ++k) {
    unsigned char c = (unsigned char)n[k];
    if (escapes(n, k)) {
      std::snprintf(buf, sizeof buf, "|%02X", c);
      out += buf;
    } else {
      out += (char)c;
    }
  }
  return out;
}

std::string decodeName(const std::string& n) {
  std::string out;
  for (std::size_t k = 0; k < n.size(); ++k) {
    if (n[k] == '|' && k + 2 < n.size() && std::isxdigit((unsigned char)n[k + 1]) &&
        std::isxdigit((unsigned char)n[k + 2])) {
      out += (char)std::stoi(n.substr(k + 1, 2), nullptr, 16);
      k += 2;
    } else {
      out += n[k];
    }
  }
  return out;
}

std::string num(double v) {
  if (v >= kInf) return "inf";
  if (v <= -kInf) return "-inf";
  if (v == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
  return std::string(buf, res.ptr);
}

class Writer {
 public:
  explicit Writer(FILE* f) : f_(f) {}
  // One term per nonzero: built in a stack buffer, no string per term.
  void term(double c, const std::string& name) {
    char buf[48];
    char* e = buf;
    std::memcpy(e, c < 0 ? " - " : " + ", 3);
    e += 3;
    double a = std::fabs(c);
    if (a >= kInf) e = std::copy_n("inf", 3, e);
    else if (a == 0) *e++ = '0';
    else e = std::to_chars(e, buf + sizeof buf - 1, a).ptr;
    *e++ = ' ';
    std::size_t len = (std::size_t)(e - buf) + name.size();
    if (width_ + len > 200) {
      std::fputs("\n   ", f_);
      width_ = 3;
    }
    std::fwrite(buf, 1, (std::size_t)(e - buf), f_);
    std::fwrite(name.data(), 1, name.size(), f_);
    width_ += len;
  }
  void put(const std::string& t) {
    if (width_ + t.size() > 200) {
      std::fputs("\n   ", f_);
      width_ = 3;
    }
    std::fwrite(t.data(), 1, t.size(), f_);
    width_ += t.size();
  }
  void line(const std::string& t) {
    std::fputs(t.c_str(), f_);
    width_ = t.size();
  }
  void endLine() {
    std::fputc('\n', f_);
    width_ = 0;
  }

 private:
  FILE* f_;
  std::size_t width_ = 0;
};

// A file needs unique names: a generated name that a given name already uses,
// or a given name used twice, takes the generated form of its own index,
// with a suffix while that is taken too.
// Names of a file: most are the problem's own strings, pointed at; only
// generated, escaped or renamed ones are stored here.
class NameRefs {
 public:
  explicit NameRefs(std::size_t n) : ref_(n, nullptr) {}
  const std::string& operator[](std::size_t i) const { return *ref_[i]; }
  std::size_t size() const { return ref_.size(); }
  void point(std::size_t i, const std::string* s) { ref_[i] = s; }
  void set(std::size_t i, std::string s) {
    own_.push_back(std::move(s));
    ref_[i] = &own_.back();
  }

 private:
  std::vector<const std::string*> ref_;
  std::deque<std::string> own_;
};

void setName(NameRefs& names, std::size_t i, std::string s) { names.set(i, std::move(s)); }
void setName(std::vector<std::string>& names, std::size_t i, std::string s) { names[i] = std::move(s); }

// Column or row names as the file writes them: given names kept when plain.
NameRefs fileNames(const std::vector<std::string>& given, bool hasGiven, int count,
                   std::string (Problem::*generated)(int) const, const Problem* p) {
  NameRefs out((std::size_t)count);
  for (int k = 0; k < count; ++k) {
    if (hasGiven && plainName(given[k])) out.point(k, &given[k]);
    else out.set(k, encodeName((p->*generated)(k)));
  }
  return out;
}

template <class Names>
void makeUnique(Names& names, const std::vector<char>& given, const char* prefix) {
  // Sorted (hash, index) pairs instead of a set of every name: a million names
  // would otherwise cost a copy of each and a node apiece.
  const std::size_t n = names.size();
  std::vector<std::pair<std::size_t, std::uint32_t>> byHash(n);
  std::hash<std::string_view> hasher;
  for (std::size_t i = 0; i < n; ++i) byHash[i] = {hasher(names[i]), (std::uint32_t)i};
  std::sort(byHash.begin(), byHash.end());
  // Within a run of one hash, each text keeps one holder: its first given
  // index, else its first generated one; every other index is renamed.
  auto rank = [&](std::uint32_t i) { return std::pair<int, std::uint32_t>(given[i] ? 0 : 1, i); };
  std::vector<std::uint32_t> redo;
  for (std::size_t a = 0; a < n;) {
    std::size_t b = a + 1;
    while (b < n && byHash[b].first == byHash[a].first) ++b;
    if (b - a > 1) {
      std::vector<std::uint32_t> run;
      for (std::size_t k = a; k < b; ++k) run.push_back(byHash[k].second);
      std::sort(run.begin(), run.end(), [&](std::uint32_t x, std::uint32_t y) { return rank(x) < rank(y); });
      for (std::size_t k = 1; k < run.size(); ++k)
        for (std::size_t h = 0; h < k; ++h)
          if (names[run[h]] == names[run[k]]) {
            redo.push_back(run[k]);
            break;
          }
    }
    a = b;
  }
  if (redo.empty()) return;
  std::sort(redo.begin(), redo.end(), [&](std::uint32_t x, std::uint32_t y) { return rank(x) < rank(y); });
  std::unordered_set<std::string> fresh;
  auto taken = [&](const std::string& name) {
    if (fresh.count(name)) return true;
    std::size_t h = hasher(name);
    auto it = std::lower_bound(byHash.begin(), byHash.end(), std::pair<std::size_t, std::uint32_t>(h, 0));
    for (; it != byHash.end() && it->first == h; ++it)
      if (names[it->second] == name) return true;
    return false;
  };
  std::vector<std::pair<std::uint32_t, std::string>> renamed;
  for (std::uint32_t i : redo) {
    std::string base = prefix + std::to_string(i + 1), name = base;
    for (int k = 1; taken(name); ++k) name = base + "_" + std::to_string(k);
    fresh.insert(name);
    renamed.emplace_back(i, std::move(name));
  }
  for (auto& [i, name] : renamed) setName(names, i, std::move(name));
}

std::vector<char> givenColNames(const Problem* p) {
  std::vector<char> given(p->ncols(), 0);
  if (p->hasColNames)
    for (int j = 0; j < p->ncols(); ++j) given[j] = !p->colNames[j].empty();
  return given;
}

std::vector<char> givenRowNames(const Problem* p) {
  std::vector<char> given(p->nrows(), 0);
  if (p->hasRowNames)
    for (int i = 0; i < p->nrows(); ++i) given[i] = !p->rowNames[i].empty();
  return given;
}

}  // namespace

int writeLp(Problem* p, const char* file) {
  FILE* f = std::fopen(file, "w");
  if (!f) return fail(p->env, VRXERR_FILE_OPEN, "Could not open '%s' for writing.", file);
  int n = p->ncols(), m = p->nrows();
  NameRefs cn = fileNames(p->colNames, p->hasColNames, n, &Problem::colName, p);
  NameRefs rn = fileNames(p->rowNames, p->hasRowNames, m, &Problem::rowName, p);
  makeUnique(cn, givenColNames(p), "x");
  makeUnique(rn, givenRowNames(p), "c");
  bool hasRanges = false;
  for (int i = 0; i < m; ++i) hasRanges |= p->sense[i] == 'R';
  Writer w(f);
  std::fprintf(f, "\\Problem name: %s\n", p->name.c_str());
  if (hasRanges) std::fprintf(f, "\\Ranged rows use Rg columns\n");
  // other readers reject a constant in the objective, so it travels in a comment
  if (p->objOffset != 0) std::fprintf(f, "\\Objective constant: %s\n", num(p->objOffset).c_str());
  std::fprintf(f, "\n%s\n", p->objSense == VRX_MAX ? "Maximize" : "Minimize");
  w.line(" " + (p->objName.empty() ? std::string("obj") : encodeName(p->objName)) + ":");
  for (int j = 0; j < n; ++j) w.term(p->obj[j], cn[j]);
  if (p->hasQuad()) {
    w.put(" + [");
    for (int j = 0; j < (int)p->qcols.size(); ++j) {
      const SparseVec& c = p->qcols[j];
      for (std::size_t k = 0; k < c.idx.size(); ++k) {
        int i = c.idx[k];
        if (i > j) continue;
        if (i == j) {
          std::string t = (c.val[k] < 0 ? " - " : " + ") + num(std::fabs(c.val[k])) + " " + cn[j] + " ^ 2";
          w.put(t);
        } else {
          double v = 2 * c.val[k];
          std::string t = (v < 0 ? " - " : " + ") + num(std::fabs(v)) + " " + cn[i] + " * " + cn[j];
          w.put(t);
        }
      }
    }
    w.put(" ] / 2");
  }
  w.endLine();
  std::fprintf(f, "Subject To\n");
  for (int i = 0; i < m; ++i) {
    w.line(" " + rn[i] + ":");
    const SparseVec& r = p->rows[i];
    for (std::size_t k = 0; k < r.idx.size(); ++k) w.term(r.val[k], cn[r.idx[k]]);
    if (r.idx.empty()) w.put(" 0 " + (n > 0 ? cn[0] : std::string("x")));
    const char* op = "=";
    switch (p->sense[i]) {
      case 'L': op = "<="; break;
      case 'G': op = ">="; break;
      case 'R': w.term(-1, "Rg" + rn[i]); break;
      default: break;
    }
    w.put(std::string(" ") + op + " " + num(p->rhs[i]));
    w.endLine();
  }
  for (std::size_t k = 0; k < p->qcs.size(); ++k) {
    const QConstr& q = p->qcs[k];
    w.line(" " + (q.name.empty() ? "q" + std::to_string(k + 1) : encodeName(q.name)) + ":");
    for (std::size_t t = 0; t < q.lin.idx.size(); ++t) w.term(q.lin.val[t], cn[q.lin.idx[t]]);
    if (!q.qv.empty()) {
      w.put(" + [");
      for (std::size_t t = 0; t < q.qv.size(); ++t) {
        std::string v = (q.qv[t] < 0 ? " - " : " + ") + num(std::fabs(q.qv[t])) + " ";
        w.put(v + (q.qi[t] == q.qj[t] ? cn[q.qi[t]] + " ^ 2" : cn[q.qi[t]] + " * " + cn[q.qj[t]]));
      }
      w.put(" ]");
    }
    w.put(std::string(" ") + (q.sense == 'L' ? "<=" : ">=") + " " + num(q.rhs));
    w.endLine();
  }
  for (std::size_t k = 0; k < p->inds.size(); ++k) {
    const Indicator& ind = p->inds[k];
    std::string nm = ind.name.empty() ? "i" + std::to_string(k + 1) : encodeName(ind.name);
    const char* arrow = ind.type == 1 ? "->" : ind.type == 2 ? "<-" : "<->";
    w.line(" " + nm + ": " + cn[ind.z] + " = " + (ind.complemented ? "0 " : "1 ") + arrow);
    for (std::size_t t = 0; t < ind.idx.size(); ++t) w.term(ind.val[t], cn[ind.idx[t]]);
    if (ind.idx.empty()) w.put(" 0 " + cn[ind.z]);
    w.put(std::string(" ") + (ind.sense == 'L' ? "<=" : ind.sense == 'G' ? ">=" : "=") + " " + num(ind.rhs));
    w.endLine();
  }
  const char* poolTitles[2] = {"Lazy Constraints", "User Cuts"};
  const std::vector<CutRow>* pools[2] = {&p->lazyCons, &p->userCuts};
  for (int k = 0; k < 2; ++k) {
    if (pools[k]->empty()) continue;
    std::fprintf(f, "%s\n", poolTitles[k]);
    int count = 0;
    for (const CutRow& c : *pools[k]) {
      ++count;
      std::string nm = c.name.empty() ? std::string(k ? "u" : "l") + std::to_string(count) : encodeName(c.name);
      w.line(" " + nm + ":");
      for (std::size_t t = 0; t < c.idx.size(); ++t) w.term(c.val[t], cn[c.idx[t]]);
      if (c.idx.empty()) w.put(" 0 " + (n > 0 ? cn[0] : std::string("x")));
      w.put(std::string(" ") + (c.sense == 'L' ? "<=" : c.sense == 'G' ? ">=" : "=") + " " + num(c.rhs));
      w.endLine();
    }
  }
  if (!p->gcs.empty()) {
    std::fprintf(f, "General Constraints\n");
    for (std::size_t k = 0; k < p->gcs.size(); ++k) {
      const GenConstr& g = p->gcs[k];
      std::string nm = g.name.empty() ? "g" + std::to_string(k + 1) : encodeName(g.name);
      w.line(" " + nm + ": " + cn[g.y] + " =");
      if (g.kind == 7 && g.isAbs) {
        w.put(" ABS ( " + cn[g.x] + " )");
      } else if (g.kind == 7) {
        w.put(" PWL ( " + cn[g.x] + " ) anchor " + num(g.a) + " " + num(g.fa) + " breakpoints");
        for (double b : g.breaks) w.put(" " + num(b));
        w.put(" slopes");
        for (double v : g.slopes) w.put(" " + num(v));
      } else {
        w.put(g.kind == 8 ? " MIN (" : " MAX (");
        for (int j : g.cols) w.put(" " + cn[j]);
        bool useConst = g.kind == 8 ? g.constant < kInf : g.constant > -kInf;
        if (useConst) w.put(" " + num(g.constant));
        w.put(" )");
      }
      w.endLine();
    }
  }
  std::fprintf(f, "Bounds\n");
  for (int j = 0; j < n; ++j) {
    double l = p->lb[j], u = p->ub[j];
    char t = p->ctype[j];
    bool semi = (t == 'S' || t == 'N') && p->isMipType();
    if (t == 'B' && p->isMipType() && l == 0 && u == 1) continue;
    if (l == 0 && u >= kInf && !semi) continue;
    if (l <= -kInf && u >= kInf) {
      std::fprintf(f, " %s free\n", cn[j].c_str());
    } else if (l == u && !semi) {
      std::fprintf(f, " %s = %s\n", cn[j].c_str(), num(l).c_str());
    } else {
      std::fprintf(f, " %s <= %s <= %s\n", num(l).c_str(), cn[j].c_str(), num(u).c_str());
    }
  }
  for (int i = 0; i < m; ++i)
    if (p->sense[i] == 'R') {
      double g = p->rng[i];
      std::fprintf(f, " %s <= Rg%s <= %s\n", num(std::min(g, 0.0)).c_str(), rn[i].c_str(), num(std::max(g, 0.0)).c_str());
    }
  if (p->isMipType()) {
    const char* sections[3] = {"Generals", "Binaries", "Semi-continuous"};
    for (int s = 0; s < 3; ++s) {
      bool first = true;
      for (int j = 0; j < n; ++j) {
        char t = p->ctype[j];
        bool in = s == 0 ? (t == 'I' || t == 'N') : s == 1 ? t == 'B' : (t == 'S' || t == 'N');
        if (!in) continue;
        if (first) {
          std::fprintf(f, "%s\n", sections[s]);
          w.line("");
          first = false;
        }
        w.put(" " + cn[j]);
      }
      if (!first) w.endLine();
    }
  }
  if (!p->sos.empty()) {
    std::fprintf(f, "SOS\n");
    for (std::size_t s = 0; s < p->sos.size(); ++s) {
      const Sos& so = p->sos[s];
      std::string nm = so.name.empty() ? "s" + std::to_string(s + 1) : encodeName(so.name);
      w.line(" " + nm + ": S" + std::string(1, so.type) + "::");
      for (std::size_t k = 0; k < so.idx.size(); ++k) w.put(" " + cn[so.idx[k]] + ":" + num(so.wt[k]));
      w.endLine();
    }
  }
  std::fprintf(f, "End\n");
  bool ok = !std::ferror(f);
  ok = (std::fclose(f) == 0) && ok;
  return ok ? 0 : fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
}

// ---- reader ----
namespace {

enum TokKind { T_NAME, T_NUM, T_OP, T_END };

struct Tok {
  TokKind kind;
  std::string_view text;  // into the reader's copy of the file
  double value = 0;
  int line;
  bool firstOnLine;
};

struct LpReader {
  Problem* p;
  const char* file;
  std::vector<Tok> toks;
  std::size_t pos = 0;
  bool rangesByColumns = false;
  std::string probName;
  bool haveProbName = false;
  std::string err;
  std::string src;
  int errLine = 0;

  // model being read
  std::unordered_map<std::string, int> colOf;
  std::vector<std::string> cols;
  std::vector<double> obj, lb, ub;
  std::vector<char> ctype;
  std::vector<bool> boundSet;
  struct Row {
    std::string name;
    std::vector<std::pair<int, double>> terms;
    char sense;
    double rhs;
  };
  std::vector<Row> rows, lazyRows, cutRows;
  struct IndRow {
    Row row;
    int z, type, complemented;
  };
  std::vector<IndRow> indRows;
  std::vector<GenConstr> gens;
  std::vector<std::vector<std::pair<int, double>>> q;  // per column
  std::vector<Sos> sos;
  int objSense = VRX_MIN;
  double objConst = 0;
  double commentConst = 0;
  std::string objName;

  bool error(int line, const std::string& msg) {
    if (err.empty()) {
      err = msg;
      errLine = line;
    }
    return false;
  }

  int col(std::string_view encoded) {
    std::string n = decodeName(std::string(encoded));
    auto it = colOf.find(n);
    if (it != colOf.end()) return it->second;
    int j = (int)cols.size();
    colOf.emplace(n, j);
    cols.push_back(n);
    obj.push_back(0);
    lb.push_back(0);
    ub.push_back(kInf);
    ctype.push_back('C');
    boundSet.push_back(false);
    q.emplace_back();
    return j;
  }

  static bool numStart(std::string_view s, std::size_t k) {
    return std::isdigit((unsigned char)s[k]) ||
           (s[k] == '.' && k + 1 < s.size() && std::isdigit((unsigned char)s[k + 1]));
  }

  static bool ieq(std::string_view a, const char* b) {
    std::size_t n = std::strlen(b);
    return a.size() == n && strncasecmp(a.data(), b, n) == 0;
  }

  bool tokenize(std::istream& in) {
    {
      std::ostringstream ss;
      ss << in.rdbuf();
      src = ss.str();
    }
    toks.reserve(src.size() / 3 + 16);
    int lineNo = 0;
    std::size_t at = 0;
    while (at < src.size()) {
      std::size_t eol = src.find('\n', at);
      if (eol == std::string::npos) eol = src.size();
      std::string_view line(src.data() + at, eol - at);
      at = eol + 1;
      ++lineNo;
      if (lineNo == 1 && line.substr(0, 14) == "\\Problem name:") {
        std::string_view n = line.substr(14);
        while (!n.empty() && (n.front() == ' ' || n.front() == '\t')) n.remove_prefix(1);
        while (!n.empty() && (n.back() == '\r' || n.back() == ' ')) n.remove_suffix(1);
        probName = std::string(n);
        haveProbName = true;
        continue;
      }
      if (line.substr(0, 27) == "\\Ranged rows use Rg columns") rangesByColumns = true;
      if (line.substr(0, 20) == "\\Objective constant:") {
        std::string v(line.substr(20));
        char* end;
        double c = std::strtod(v.c_str(), &end);
        if (end == v.c_str()) return error(lineNo, "bad objective constant");
        commentConst = c;
      }
      std::size_t c = line.find('\\');
      if (c != std::string_view::npos) line = line.substr(0, c);
      bool first = true;
      std::size_t k = 0;
      while (k < line.size()) {
        unsigned char ch = (unsigned char)line[k];
        if (std::isspace(ch)) {
          ++k;
          continue;
        }
        Tok t{T_OP, {}, 0, lineNo, first};
        first = false;
        if (numStart(line, k)) {
          // copy the number out: the line is not terminated where it ends
          std::size_t b = k;
          while (k < line.size() && (std::isalnum((unsigned char)line[k]) || line[k] == '.' ||
                                     ((line[k] == '+' || line[k] == '-') && (line[k - 1] == 'e' || line[k - 1] == 'E'))))
            ++k;
          std::string numText(line.substr(b, k - b));
          char* end;
          t.value = std::strtod(numText.c_str(), &end);
          std::size_t used = end - numText.c_str();
          if (used == 0) return error(lineNo, "bad number");
          k = b + used;  // a name glued to a number (like 3x) is a coefficient and a name
          t.kind = T_NUM;
          t.text = line.substr(b, used);
        } else if ((nameChar(ch) && ch != '/') || ch == '|') {
          std::size_t b = k;
          while (k < line.size() && (nameChar((unsigned char)line[k]) || line[k] == '|' ||
                                     (line[k] == '-' && k - b == 4 && ieq(line.substr(b, 4), "semi"))))
            ++k;
          t.kind = T_NAME;
          t.text = line.substr(b, k - b);
          if (ieq(t.text, "inf") || ieq(t.text, "infinity")) {
            t.kind = T_NUM;
            t.value = kInf;
          }
        } else {
          std::size_t b = k;
          if ((ch == '<' || ch == '>' || ch == '=') && k + 1 < line.size() &&
              (line[k + 1] == '=' || line[k + 1] == '<' || line[k + 1] == '>'))
            k += 2;
          else if (ch == ':' && k + 1 < line.size() && line[k + 1] == ':')
            k += 2;
          else if (std::strchr("+-*^:[]<>=/", ch))
            k += 1;
          else
            return error(lineNo, std::string("unexpected character '") + (char)ch + "'");
          t.text = line.substr(b, k - b);
        }
        toks.push_back(t);
      }
    }
    toks.push_back(Tok{T_END, {}, 0, lineNo + 1, true});
    return true;
  }

  const Tok& peek(std::size_t d = 0) const { return toks[std::min(pos + d, toks.size() - 1)]; }

  enum Section { S_NONE, S_OBJ_MIN, S_OBJ_MAX, S_ST, S_LAZY, S_CUTS, S_GENCON, S_BOUNDS, S_GEN, S_BIN, S_SEMI, S_SOS, S_END };

  // A section keyword starts a line; returns its kind and how many tokens it spans.
  Section sectionAt(std::size_t at, int* width) const {
    const Tok& t = toks[at];
    *width = 1;
    if (t.kind != T_NAME || !t.firstOnLine) return S_NONE;
    auto is = [&](const char* w) { return ieq(t.text, w); };
    if (is("minimize") || is("minimum") || is("min") || is("minimise")) return S_OBJ_MIN;
    if (is("maximize") || is("maximum") || is("max") || is("maximise")) return S_OBJ_MAX;
    if (is("st") || is("s.t.")) return S_ST;
    if (is("subject") || is("such")) {
      const Tok& n = toks[std::min(at + 1, toks.size() - 1)];
      if (n.kind == T_NAME && (ieq(n.text, "to") || ieq(n.text, "that"))) {
        *width = 2;
        return S_ST;
      }
      return S_NONE;
    }
    if (is("lazy") || is("user")) {
      const Tok& n = toks[std::min(at + 1, toks.size() - 1)];
      const char* want = is("lazy") ? "constraints" : "cuts";
      if (n.kind == T_NAME && ieq(n.text, want)) {
        *width = 2;
        return is("lazy") ? S_LAZY : S_CUTS;
      }
      return S_NONE;
    }
    if (is("bounds") || is("bound")) return S_BOUNDS;
    if (is("general")) {
      const Tok& n = toks[std::min(at + 1, toks.size() - 1)];
      if (n.kind == T_NAME && ieq(n.text, "constraints")) {
        *width = 2;
        return S_GENCON;
      }
    }
    if (is("general") || is("generals") || is("gen") || is("integers")) return S_GEN;
    if (is("binary") || is("binaries") || is("bin")) return S_BIN;
    if (is("semi-continuous") || is("semis") || is("semi")) return S_SEMI;
    if (is("sos")) return S_SOS;
    if (is("end")) return S_END;
    return S_NONE;
  }

  bool atSection() const {
    int w;
    return peek().kind == T_END || sectionAt(std::min(pos, toks.size() - 1), &w) != S_NONE;
  }

  // Linear terms (and a bracketed quadratic part when allowed) until an operator that ends them.
  bool expression(std::vector<std::pair<int, double>>& terms, double* constant, bool allowQuad, bool stopAtOp) {
    bool any = false;
    while (true) {
      if (atSection()) break;
      const Tok& t = peek();
      if (t.kind == T_OP && (t.text == "<=" || t.text == ">=" || t.text == "=<" || t.text == "=>" || t.text == "<" ||
                             t.text == ">" || t.text == "="))
        break;
      int line = t.line;
      double sign = 1;
      bool sawSign = false;
      while (peek().kind == T_OP && (peek().text == "+" || peek().text == "-")) {
        if (peek().text == "-") sign = -sign;
        sawSign = true;
        ++pos;
      }
      if (any && !sawSign) return error(line, "expected '+' or '-' between terms");
      const Tok& a = peek();
      if (a.kind == T_OP && a.text == "[") {
        if (!allowQuad) return error(a.line, "quadratic terms are only read in the objective");
        ++pos;
        if (!quadratic(sign)) return false;
        any = true;
        continue;
      }
      double coef = 1;
      if (a.kind == T_NUM) {
        coef = a.value;
        ++pos;
        if (peek().kind != T_NAME || atSection() ||
            (peek().firstOnLine && peek(1).kind == T_OP && peek(1).text == ":")) {
          if (!constant) return error(a.line, "constant term not allowed here");
          *constant += sign * coef;
          any = true;
          continue;
        }
      }
      const Tok& nm = peek();
      if (nm.kind != T_NAME) return error(nm.line, "expected a variable name, found '" + std::string(nm.text) + "'");
      if (!sawSign && !any && a.kind != T_NUM && peek(1).kind == T_OP && peek(1).text == ":" && stopAtOp)
        return error(nm.line, "unexpected label '" + std::string(nm.text) + "'");
      ++pos;
      terms.emplace_back(col(nm.text), sign * coef);
      any = true;
    }
    if (!any && stopAtOp) return error(peek().line, "empty expression");
    return true;
  }

  bool quadratic(double outerSign) {
    std::vector<std::tuple<int, int, double>> qt;
    bool any = false;
    while (true) {
      const Tok& t = peek();
      if (t.kind == T_END) return error(t.line, "missing ']'");
      if (t.kind == T_OP && t.text == "]") {
        ++pos;
        break;
      }
      double sign = 1;
      bool sawSign = false;
      while (peek().kind == T_OP && (peek().text == "+" || peek().text == "-")) {
        if (peek().text == "-") sign = -sign;
        sawSign = true;
        ++pos;
      }
      if (any && !sawSign) return error(peek().line, "expected '+' or '-' between quadratic terms");
      double coef = 1;
      if (peek().kind == T_NUM) {
        coef = peek().value;
        ++pos;
      }
      if (peek().kind != T_NAME) return error(peek().line, "expected a variable name in quadratic terms");
      int a = col(peek().text);
      ++pos;
      int b;
      if (peek().kind == T_OP && peek().text == "^") {
        ++pos;
        if (peek().kind != T_NUM || peek().value != 2) return error(peek().line, "only squares are allowed after '^'");
        ++pos;
        b = a;
      } else if (peek().kind == T_OP && peek().text == "*") {
        ++pos;
        if (peek().kind != T_NAME) return error(peek().line, "expected a variable name after '*'");
        b = col(peek().text);
        ++pos;
      } else {
        return error(peek().line, "expected '^ 2' or '* name' in quadratic terms");
      }
      qt.emplace_back(a, b, sign * coef);
      any = true;
    }
    double factor = 2;  // [ q ] alone means the full x'Qx
    if (peek().kind == T_OP && peek().text == "/") {
      ++pos;
      if (peek().kind != T_NUM || peek().value != 2) return error(peek().line, "expected '/ 2' after ']'");
      ++pos;
      factor = 1;
    }
    for (auto& [a, b, v] : qt) {
      double w = outerSign * factor * v;
      if (a == b) {
        q[a].emplace_back(a, w);
      } else {
        q[a].emplace_back(b, w / 2);
        q[b].emplace_back(a, w / 2);
      }
    }
    return true;
  }

  bool label(std::string& name) {
    if (peek().kind == T_NAME && peek(1).kind == T_OP && peek(1).text == ":" && !atSection()) {
      name = decodeName(std::string(peek().text));
      pos += 2;
      return true;
    }
    return false;
  }

  bool objective() {
    label(objName);
    std::vector<std::pair<int, double>> terms;
    if (!expression(terms, &objConst, true, false)) return false;
    for (auto& [j, v] : terms) obj[j] += v;
    return true;
  }

  bool isOp(std::size_t d, const char* t) const { return peek(d).kind == T_OP && peek(d).text == t; }

  // "z = 1 ->", "z = 0 <-" or "z = 1 <->" before a row makes it an indicator constraint
  bool indicatorHead(int& z, int& type, int& comp) {
    if (peek().kind != T_NAME || !isOp(1, "=") || peek(2).kind != T_NUM) return false;
    int w;
    if (isOp(3, "-") && isOp(4, ">")) {
      type = 1;
      w = 5;
    } else if (isOp(3, "<") && isOp(4, "-") && isOp(5, ">")) {
      type = 3;
      w = 6;
    } else if (isOp(3, "<") && isOp(4, "-")) {
      type = 2;
      w = 5;
    } else {
      return false;
    }
    double v = peek(2).value;
    if (v != 0 && v != 1) return error(peek(2).line, "an indicator value must be 0 or 1");
    z = col(peek().text);
    comp = v == 0;
    pos += w;
    return true;
  }

  bool constraints(std::vector<Row>& rows) {
    while (!atSection()) {
      Row r;
      int line = peek().line;
      label(r.name);
      int z = -1, type = 0, comp = 0;
      bool isInd = indicatorHead(z, type, comp);
      if (!err.empty()) return false;
      double lhsConst = 0;
      if (!expression(r.terms, &lhsConst, false, true)) return false;
      const Tok& op = peek();
      if (op.kind != T_OP) return error(op.line, "expected a relational operator");
      if (op.text == "<=" || op.text == "=<" || op.text == "<") r.sense = 'L';
      else if (op.text == ">=" || op.text == "=>" || op.text == ">") r.sense = 'G';
      else if (op.text == "=") r.sense = 'E';
      else return error(op.line, "expected a relational operator, found '" + std::string(op.text) + "'");
      ++pos;
      double sign = 1;
      while (peek().kind == T_OP && (peek().text == "+" || peek().text == "-")) {
        if (peek().text == "-") sign = -sign;
        ++pos;
      }
      if (peek().kind != T_NUM) return error(peek().line, "expected a number after the relational operator");
      r.rhs = sign * peek().value - lhsConst;
      ++pos;
      (void)line;
      if (isInd) {
        if (&rows != &this->rows) return error(line, "indicator constraints belong in Subject To");
        indRows.push_back(IndRow{std::move(r), z, type, comp});
      } else {
        rows.push_back(std::move(r));
      }
    }
    return true;
  }

  bool word(const char* w) {
    if (peek().kind == T_NAME && ieq(peek().text, w)) {
      ++pos;
      return true;
    }
    return false;
  }

  bool numberList(std::vector<double>& out) {
    while (peek().kind == T_NUM || ((isOp(0, "-") || isOp(0, "+")) && peek(1).kind == T_NUM)) {
      double v;
      if (!number(v)) return false;
      out.push_back(v);
    }
    return true;
  }

  bool generalConstraints() {
    while (!atSection()) {
      GenConstr g;
      label(g.name);
      int line = peek().line;
      if (peek().kind != T_NAME || !isOp(1, "=")) return error(line, "expected 'name = ABS|MIN|MAX|PWL ( ... )'");
      g.y = col(peek().text);
      pos += 2;
      std::string fn = peek().kind == T_NAME ? std::string(peek().text) : std::string();
      for (char& c : fn) c = (char)std::toupper((unsigned char)c);
      ++pos;
      if (!word("(")) return error(peek().line, "expected '(' after " + (fn.empty() ? std::string("=") : fn));
      if (fn == "ABS" || fn == "PWL") {
        if (peek().kind != T_NAME) return error(peek().line, "expected a variable name");
        g.x = col(peek().text);
        ++pos;
        if (!word(")")) return error(peek().line, "expected ')'");
        g.kind = 7;
        g.isAbs = fn == "ABS";
        if (fn == "PWL") {
          std::vector<double> anchor;
          if (!word("anchor") || !numberList(anchor) || anchor.size() != 2)
            return error(peek().line, "expected 'anchor a f(a)'");
          g.a = anchor[0];
          g.fa = anchor[1];
          if (!word("breakpoints") || !numberList(g.breaks)) return error(peek().line, "expected 'breakpoints'");
          if (!word("slopes") || !numberList(g.slopes)) return error(peek().line, "expected 'slopes'");
          if (g.slopes.size() != g.breaks.size() + 1)
            return error(line, "a piecewise-linear function needs one slope more than breakpoints");
          for (std::size_t k = 1; k < g.breaks.size(); ++k)
            if (g.breaks[k] < g.breaks[k - 1] || (k >= 2 && g.breaks[k] == g.breaks[k - 2]))
              return error(line, "breakpoints must not decrease and may repeat once only");
        }
      } else if (fn == "MIN" || fn == "MAX") {
        g.kind = fn == "MIN" ? 8 : 9;
        g.constant = fn == "MIN" ? kInf : -kInf;
        bool haveConst = false;
        while (!word(")")) {
          if (peek().kind == T_NAME && !atSection()) {
            g.cols.push_back(col(peek().text));
            ++pos;
          } else {
            double v;
            if (haveConst || !number(v)) return error(peek().line, "expected a variable, one constant or ')'");
            g.constant = v;
            haveConst = true;
          }
        }
      } else {
        return error(line, "unknown general constraint '" + fn + "'");
      }
      gens.push_back(std::move(g));
    }
    return true;
  }

  bool number(double& v) {
    double sign = 1;
    while (peek().kind == T_OP && (peek().text == "+" || peek().text == "-")) {
      if (peek().text == "-") sign = -sign;
      ++pos;
    }
    if (peek().kind != T_NUM) return error(peek().line, "expected a number");
    v = sign * peek().value;
    ++pos;
    return true;
  }

  static int opKind(const Tok& t) {
    if (t.kind != T_OP) return 0;
    if (t.text == "<=" || t.text == "=<" || t.text == "<") return 'L';
    if (t.text == ">=" || t.text == "=>" || t.text == ">") return 'G';
    if (t.text == "=") return 'E';
    return 0;
  }

  void applyBound(int j, int op, double v, bool varOnLeft) {
    // op relates the variable to v as written: x op v, or v op x
    int k = op;
    if (!varOnLeft) k = op == 'L' ? 'G' : op == 'G' ? 'L' : 'E';
    if (k == 'L') ub[j] = v;
    else if (k == 'G') lb[j] = v;
    else lb[j] = ub[j] = v;
    boundSet[j] = true;
  }

  bool bounds() {
    while (!atSection()) {
      const Tok& t = peek();
      if (t.kind == T_NAME) {
        int j = col(t.text);
        ++pos;
        if (peek().kind == T_NAME && ieq(peek().text, "free")) {
          ++pos;
          lb[j] = -kInf;
          ub[j] = kInf;
          boundSet[j] = true;
          continue;
        }
        int op = opKind(peek());
        if (!op) return error(peek().line, "expected a bound after '" + std::string(t.text) + "'");
        ++pos;
        double v;
        if (!number(v)) return false;
        applyBound(j, op, v, true);
        continue;
      }
      double v;
      if (!number(v)) return false;
      int op = opKind(peek());
      if (!op) return error(peek().line, "expected a relational operator in a bound");
      ++pos;
      if (peek().kind != T_NAME) return error(peek().line, "expected a variable name in a bound");
      int j = col(peek().text);
      ++pos;
      applyBound(j, op, v, false);
      int op2 = opKind(peek());
      if (op2) {
        ++pos;
        double v2;
        if (!number(v2)) return false;
        applyBound(j, op2, v2, true);
      }
    }
    return true;
  }

  bool typeList(char type) {
    while (!atSection()) {
      const Tok& t = peek();
      if (t.kind != T_NAME) return error(t.line, "expected a variable name");
      int j = col(t.text);
      ++pos;
      if (type == 'S') ctype[j] = ctype[j] == 'I' ? 'N' : 'S';
      else if (type == 'I') ctype[j] = ctype[j] == 'S' ? 'N' : 'I';
      else ctype[j] = 'B';
    }
    return true;
  }

  bool sosSection() {
    while (!atSection()) {
      Sos s;
      label(s.name);
      const Tok& t = peek();
      if (t.kind != T_NAME || (!ieq(t.text, "S1") && !ieq(t.text, "S2")))
        return error(t.line, "expected S1:: or S2::");
      s.type = t.text[1];
      ++pos;
      if (peek().kind != T_OP || peek().text != "::") return error(peek().line, "expected '::' after the SOS type");
      ++pos;
      while (peek().kind == T_NAME && peek(1).kind == T_OP && peek(1).text == ":" && !atSection()) {
        int line = peek().line;
        int j = col(peek().text);
        pos += 2;
        double w;
        if (!number(w)) return error(line, "expected a weight after ':'");
        s.idx.push_back(j);
        s.wt.push_back(w);
      }
      if (s.idx.empty()) return error(peek().line, "empty SOS");
      sos.push_back(std::move(s));
    }
    return true;
  }

  bool parse() {
    bool sawObj = false, sawEnd = false;
    while (peek().kind != T_END) {
      int w;
      Section s = sectionAt(pos, &w);
      if (s == S_NONE) return error(peek().line, "unexpected '" + std::string(peek().text) + "'");
      if (!sawObj && s != S_OBJ_MIN && s != S_OBJ_MAX)
        return error(peek().line, "expected Minimize or Maximize first");
      pos += w;
      bool ok = true;
      switch (s) {
        case S_OBJ_MIN:
        case S_OBJ_MAX:
          if (sawObj) return error(toks[pos - 1].line, "a second objective section");
          sawObj = true;
          objSense = s == S_OBJ_MAX ? VRX_MAX : VRX_MIN;
          ok = objective();
          break;
        case S_ST: ok = constraints(rows); break;
        case S_LAZY: ok = constraints(lazyRows); break;
        case S_CUTS: ok = constraints(cutRows); break;
        case S_GENCON: ok = generalConstraints(); break;
        case S_BOUNDS: ok = bounds(); break;
        case S_GEN: ok = typeList('I'); break;
        case S_BIN: ok = typeList('B'); break;
        case S_SEMI: ok = typeList('S'); break;
        case S_SOS: ok = sosSection(); break;
        case S_END: sawEnd = true; break;
        default: break;
      }
      if (!ok) return false;
      if (sawEnd) break;
    }
    if (!sawObj) return error(peek().line, "no objective section (Minimize or Maximize)");
    if (!sawEnd) return error(peek().line, "missing 'End'");
    if (peek().kind != T_END) return error(peek().line, "text after 'End'");
    return true;
  }

  void install() {
    // fold range columns back into ranged rows
    std::vector<bool> dropCol(cols.size(), false);
    std::vector<double> rng(rows.size(), 0);
    std::vector<char> sense(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) sense[i] = rows[i].sense;
    if (rangesByColumns) {
      // a range column is folded only when nothing but its own row mentions it
      std::vector<int> uses(cols.size(), 0);
      for (auto* list : {&rows, &lazyRows, &cutRows})
        for (auto& r : *list)
          for (auto& t : r.terms) ++uses[t.first];
      for (auto& ir : indRows) {
        uses[ir.z] += 2;
        for (auto& t : ir.row.terms) uses[t.first] += 2;
      }
      for (auto& g : gens) {
        uses[g.y] += 2;
        if (g.x >= 0) uses[g.x] += 2;
        for (int j : g.cols) uses[j] += 2;
      }
      for (auto& so : sos)
        for (int j : so.idx) uses[j] += 2;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        if (r.sense != 'E') continue;
        for (std::size_t k = 0; k < r.terms.size(); ++k) {
          int j = r.terms[k].first;
          if (cols[j] != "Rg" + r.name || r.terms[k].second != -1 || uses[j] != 1 || obj[j] != 0 ||
              ctype[j] != 'C' || !q[j].empty())
            continue;
          if (lb[j] == 0 && ub[j] < kInf) rng[i] = ub[j];
          else if (ub[j] == 0 && lb[j] > -kInf) rng[i] = lb[j];
          else continue;
          dropCol[j] = true;
          sense[i] = 'R';
          r.terms.erase(r.terms.begin() + k);
          break;
        }
      }
    }
    std::vector<int> map(cols.size(), -1);
    int n = 0;
    for (std::size_t j = 0; j < cols.size(); ++j)
      if (!dropCol[j]) map[j] = n++;
    p->clearAll();
    if (haveProbName) p->name = probName;
    p->objSense = objSense;
    p->objOffset = objConst + commentConst;
    p->objName = objName;
    bool mip = false;
    std::vector<double> o, l, u;
    std::vector<char> ct;
    std::vector<std::string> names;
    for (std::size_t j = 0; j < cols.size(); ++j) {
      if (dropCol[j]) continue;
      double lo = lb[j], hi = ub[j];
      if (ctype[j] == 'B' && !boundSet[j]) {
        lo = 0;
        hi = 1;
      }
      o.push_back(obj[j]);
      l.push_back(lo);
      u.push_back(hi);
      ct.push_back(ctype[j]);
      names.push_back(cols[j]);
      mip |= ctype[j] != 'C';
    }
    std::vector<char*> np;
    for (auto& s : names) np.push_back(const_cast<char*>(s.c_str()));
    p->addCols(n, o.data(), l.data(), u.data(), ct.data(), n ? np.data() : nullptr);
    p->hasColNames = true;
    std::vector<double> rhs, rg;
    std::vector<std::string> rnames;
    bool anyRowName = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rhs.push_back(rows[i].rhs);
      rg.push_back(rng[i]);
      rnames.push_back(rows[i].name);
      anyRowName |= !rows[i].name.empty();
    }
    std::vector<char*> rp;
    for (auto& s : rnames) rp.push_back(const_cast<char*>(s.c_str()));
    p->addRows((int)rows.size(), rhs.data(), sense.data(), rg.data(), anyRowName ? rp.data() : nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (auto& t : rows[i].terms) {
        SparseVec& r = p->rows[i];
        int j = map[t.first];
        r.add(j, t.second);
      }
    bool quad = false;
    for (std::size_t j = 0; j < cols.size(); ++j)
      if (!q[j].empty()) quad = true;
    if (quad) {
      p->qcols.assign(n, SparseVec());
      for (std::size_t j = 0; j < cols.size(); ++j)
        for (auto& [i, v] : q[j]) {
          SparseVec& c = p->qcols[map[j]];
          c.add(map[i], v);
        }
    }
    for (Sos& s : sos)
      for (int& j : s.idx) j = map[j];
    for (IndRow& ir : indRows) {
      Indicator ind;
      ind.type = ir.type;
      ind.z = map[ir.z];
      ind.complemented = ir.complemented;
      for (auto& [j, v] : ir.row.terms) {
        ind.idx.push_back(map[j]);
        ind.val.push_back(v);
      }
      ind.rhs = ir.row.rhs;
      ind.sense = ir.row.sense;
      ind.name = ir.row.name;
      p->inds.push_back(std::move(ind));
    }
    for (GenConstr& g : gens) {
      g.y = map[g.y];
      if (g.x >= 0) g.x = map[g.x];
      for (int& j : g.cols) j = map[j];
      p->gcs.push_back(std::move(g));
    }
    if (!indRows.empty() || !gens.empty()) mip = true;
    std::vector<Row>* src[2] = {&lazyRows, &cutRows};
    std::vector<CutRow>* dst[2] = {&p->lazyCons, &p->userCuts};
    for (int k = 0; k < 2; ++k)
      for (Row& r : *src[k]) {
        CutRow c;
        for (auto& [j, v] : r.terms) {
          c.idx.push_back(map[j]);
          c.val.push_back(v);
        }
        c.rhs = r.rhs;
        c.sense = r.sense;
        c.name = r.name;
        dst[k]->push_back(std::move(c));
      }
    p->sos = std::move(sos);
    p->probType = mip ? (quad ? VRXPROB_MIQP : VRXPROB_MILP) : (quad ? VRXPROB_QP : VRXPROB_LP);
    p->syncCache();
  }
};

}  // namespace

int readLp(Problem* p, const char* file) {
  std::ifstream in(file);
  if (!in) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  LpReader r;
  r.p = p;
  r.file = file;
  if (!r.tokenize(in) || !r.parse())
    return fail(p->env, VRXERR_LP_SYNTAX, "%s, line %d: %s.", file, r.errLine, r.err.c_str());
  r.install();
  return 0;
}

// ---- MPS through CoinMpsIO (free format) ----

int writeMps(Problem* p, const char* file) {
  int n = p->ncols(), m = p->nrows();
  std::vector<CoinBigIndex> start(m + 1, 0);
  std::vector<int> ind;
  std::vector<double> val;
  for (int i = 0; i < m; ++i) {
    ind.insert(ind.end(), p->rows[i].idx.begin(), p->rows[i].idx.end());
    val.insert(val.end(), p->rows[i].val.begin(), p->rows[i].val.end());
    start[i + 1] = (CoinBigIndex)ind.size();
  }
  CoinPackedMatrix mat(false, n, m, start[m], val.data(), ind.data(), start.data(), nullptr);
  std::vector<double> cl(n), cu(n), rl(m), ru(m);
  for (int j = 0; j < n; ++j) {
    cl[j] = p->lb[j] <= -kInf ? -COIN_DBL_MAX : p->lb[j];
    cu[j] = p->ub[j] >= kInf ? COIN_DBL_MAX : p->ub[j];
  }
  for (int i = 0; i < m; ++i) {
    double r = p->rhs[i], g = p->rng[i];
    switch (p->sense[i]) {
      case 'L': rl[i] = -COIN_DBL_MAX; ru[i] = r >= kInf ? COIN_DBL_MAX : r; break;
      case 'G': rl[i] = r <= -kInf ? -COIN_DBL_MAX : r; ru[i] = COIN_DBL_MAX; break;
      case 'E': rl[i] = ru[i] = r; break;
      default: rl[i] = g >= 0 ? r : r + g; ru[i] = g >= 0 ? r + g : r;
    }
  }
  std::vector<char> integ(n, 0);
  bool mip = p->isMipType();
  for (int j = 0; j < n; ++j) {
    char t = p->ctype[j];
    if (mip && (t == 'S' || t == 'N'))
      return fail(p->env, VRXERR_NOT_AVAILABLE, "Semi-continuous columns cannot be written to MPS files yet; use an LP file.");
    integ[j] = mip && (t == 'I' || t == 'B');
  }
  if (!p->sos.empty())
    return fail(p->env, VRXERR_NOT_AVAILABLE, "SOS cannot be written to MPS files yet; use an LP file.");
  if (!p->inds.empty() || !p->gcs.empty() || !p->lazyCons.empty() || !p->userCuts.empty())
    return fail(p->env, VRXERR_NOT_AVAILABLE,
                "Indicator, general and lazy constraints and user cuts cannot be written to MPS files yet; use an LP file.");
  if (p->hasQuad())
    return fail(p->env, VRXERR_NOT_AVAILABLE, "Quadratic objectives cannot be written to MPS files yet; use an LP file.");
  // other MPS readers know no sense: a maximisation is written as the minimisation of the
  // negated objective, with a comment that lets our reader restore it exactly
  bool maximise = p->objSense == VRX_MAX;
  std::vector<double> obj = p->obj;
  if (maximise)
    for (double& v : obj) v = -v;
  std::vector<std::string> cn(n), rn(m);
  std::vector<const char*> cp(n), rp(m);
  // MPS names carry no blanks: such names fall back to generated ones
  auto plain = [](const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
      if (std::isspace((unsigned char)c)) return false;
    return true;
  };
  for (int j = 0; j < n; ++j) {
    cn[j] = p->colName(j);
    if (!plain(cn[j])) cn[j] = "x" + std::to_string(j + 1);
    cp[j] = cn[j].c_str();
  }
  for (int i = 0; i < m; ++i) {
    rn[i] = p->rowName(i);
    if (!plain(rn[i])) rn[i] = "c" + std::to_string(i + 1);
  }
  makeUnique(cn, givenColNames(p), "x");
  makeUnique(rn, givenRowNames(p), "c");
  for (int j = 0; j < n; ++j) cp[j] = cn[j].c_str();
  for (int i = 0; i < m; ++i) rp[i] = rn[i].c_str();
  CoinMpsIO io;
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  io.passInMessageHandler(&quiet);
  io.setMpsData(mat, COIN_DBL_MAX, cl.data(), cu.data(), obj.data(), mip ? integ.data() : nullptr, rl.data(),
                ru.data(), cp.data(), rp.data());
  io.setProblemName(p->name.empty() ? "noname" : p->name.c_str());
  io.setObjectiveOffset(maximise ? p->objOffset : -p->objOffset);
  int st = io.writeMps(file, 0, 1, 2, nullptr, 0, nullptr);
  if (st) return fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
  if (maximise) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string t = text.str();
    std::size_t eol = t.find('\n');
    if (eol == std::string::npos) return fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
    t.insert(eol + 1, "* OBJSENSE MAX: the objective below is negated\n");
    std::ofstream out(file, std::ios::trunc);
    out << t;
    if (!out.good()) return fail(p->env, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
  }
  return 0;
}

namespace {
// Our own files mark a maximisation written as a minimisation.
bool mpsMaximises(const char* file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("* OBJSENSE MAX: the objective below is negated", 0) == 0) return true;
    if (line.rfind("ROWS", 0) == 0) return false;
  }
  return false;
}
}  // namespace

int readMps(Problem* p, const char* file) {
  CoinMpsIO io;
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  io.passInMessageHandler(&quiet);
  std::FILE* probe = std::fopen(file, "r");
  if (!probe) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::fclose(probe);
  int errs = io.readMps(file, "");
  if (errs != 0)
    return fail(p->env, VRXERR_MPS_SYNTAX, "%s: %d error(s) while reading the MPS file.", file, errs < 0 ? 1 : errs);
  int n = io.getNumCols(), m = io.getNumRows();
  p->clearAll();
  p->name = io.getProblemName();
  p->objSense = mpsMaximises(file) ? VRX_MAX : VRX_MIN;
  p->objOffset = -io.objectiveOffset();
  std::vector<double> lb(n), ub(n);
  std::vector<char> ct(n, 'C');
  bool mip = false;
  for (int j = 0; j < n; ++j) {
    lb[j] = io.getColLower()[j] <= -1e30 ? -kInf : io.getColLower()[j];
    ub[j] = io.getColUpper()[j] >= 1e30 ? kInf : io.getColUpper()[j];
    if (io.isInteger(j)) {
      ct[j] = (lb[j] == 0 && ub[j] == 1) ? 'B' : 'I';
      mip = true;
    }
  }
  std::vector<std::string> cn(n), rn(m);
  std::vector<char*> cp(n), rp(m);
  for (int j = 0; j < n; ++j) {
    cn[j] = io.columnName(j);
    cp[j] = cn[j].data();
  }
  for (int i = 0; i < m; ++i) {
    rn[i] = io.rowName(i);
    rp[i] = rn[i].data();
  }
  std::vector<double> obj(io.getObjCoefficients(), io.getObjCoefficients() + n);
  if (p->objSense == VRX_MAX) {
    for (double& v : obj) v = -v;
    p->objOffset = -p->objOffset;
  }
  p->addCols(n, obj.data(), lb.data(), ub.data(), ct.data(), n ? cp.data() : nullptr);
  std::vector<double> rhs(m), rng(m, 0);
  std::vector<char> sense(m);
  for (int i = 0; i < m; ++i) {
    double lo = io.getRowLower()[i], hi = io.getRowUpper()[i];
    bool fl = lo > -1e30, fh = hi < 1e30;
    if (fl && fh && lo == hi) {
      sense[i] = 'E';
      rhs[i] = lo;
    } else if (fl && fh) {
      sense[i] = 'R';
      rhs[i] = lo;
      rng[i] = hi - lo;
    } else if (fh) {
      sense[i] = 'L';
      rhs[i] = hi;
    } else if (fl) {
      sense[i] = 'G';
      rhs[i] = lo;
    } else {
      sense[i] = 'L';
      rhs[i] = kInf;
    }
  }
  p->addRows(m, rhs.data(), sense.data(), rng.data(), m ? rp.data() : nullptr);
  const CoinPackedMatrix* mat = io.getMatrixByRow();
  for (int i = 0; i < m; ++i) {
    CoinShallowPackedVector r = mat->getVector(i);
    for (int k = 0; k < r.getNumElements(); ++k) p->rows[i].set(r.getIndices()[k], r.getElements()[k]);
  }
  p->probType = mip ? VRXPROB_MILP : VRXPROB_LP;
  p->syncCache();
  return 0;
}

}  // namespace vrx

using namespace vrx;

namespace {
enum FileKind { F_LP, F_MPS, F_UNKNOWN };

FileKind kindOf(const char* file, const char* filetype) {
  std::string t = filetype ? filetype : "";
  if (t.empty()) {
    std::string f = file;
    if (f.size() >= 3 && (f.compare(f.size() - 3, 3, ".gz") == 0)) f.resize(f.size() - 3);
    std::size_t dot = f.rfind('.');
    std::size_t slash = f.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) t = f.substr(dot + 1);
  }
  for (char& c : t) c = (char)std::tolower((unsigned char)c);
  if (t == "lp" || t == "sav") return F_LP;
  if (t == "mps") return F_MPS;
  return F_UNKNOWN;
}
}  // namespace

extern "C" {

int VRXLwriteprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  if (!file) return VRXERR_NULL_POINTER;
  switch (kindOf(file, filetype)) {
    case F_LP: return writeLp(P(lp), file);
    case F_MPS: return writeMps(P(lp), file);
    default: return fail(E(env), VRXERR_FILE_FORMAT, "Unknown file format for '%s' (use .lp or .mps).", file);
  }
}
int VRXwriteprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype) {
  return VRXLwriteprob(env, lp, file, filetype);
}

int VRXLreadcopyprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  if (!file) return VRXERR_NULL_POINTER;
  try {
    switch (kindOf(file, filetype)) {
      case F_LP: return readLp(P(lp), file);
      case F_MPS: return readMps(P(lp), file);
      default: return fail(E(env), VRXERR_FILE_FORMAT, "Unknown file format for '%s' (use .lp or .mps).", file);
    }
  } catch (const CoinError& ce) {
    return fail(E(env), VRXERR_MPS_SYNTAX, "%s: %s", file, ce.message().c_str());
  } catch (const std::exception& ex) {
    return fail(E(env), VRXERR_LP_SYNTAX, "%s: %s", file, ex.what());
  }
}

}  // extern "C"
