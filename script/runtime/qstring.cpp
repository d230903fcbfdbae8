// String representations and the representation factories.
#include "script/runtime/qstring.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <new>
#include <vector>

// Texts are indexed by 32-bit integers; longer ones cannot be made.
static void checkLength(long long n) {
  if (n > 0x3fffffffLL) throw std::bad_alloc();
}

#include "script/runtime/config.h"

// ---- helpers ----

char* QijStringRep::CopyString(const char* s, int n) {
  char* r = new char[n + 1];
  if (n > 0) std::memcpy(r, s, n);
  r[n] = 0;
  return r;
}

wchar_t* QijStringRep::CopyWString(const wchar_t* s, int n) {
  wchar_t* r = new wchar_t[n + 1];
  Wmemcpy(r, s, n);
  r[n] = 0;
  return r;
}

int QijStringRep::Wcslen(const wchar_t* s) {
  int n = 0;
  while (s[n]) n++;
  return n;
}

int QijStringRep::Wmemcmp(const wchar_t* a, const wchar_t* b, int n) {
  for (int k = 0; k < n; k++)
    if (a[k] != b[k]) return (int)a[k] - (int)b[k];
  return 0;
}

void QijStringRep::Wmemcpy(wchar_t* dst, const wchar_t* src, int n) {
  for (int k = 0; k < n; k++) dst[k] = src[k];
}

int QijStringRep::getFormatArity() {
  int n = getLength();
  if (n < 2) return 0;
  int arity = 0;
  for (int i = 0; i <= n - 2; i++) {
    if (charAt(i) == '%' && charAt(i + 1) != '%') {
      int k = charAt(i + 1) - '0';
      if (k + 1 > arity) arity = k + 1;
    }
  }
  return arity;
}

QijString QijStringRep::format(const QijString* args, int nargs) {
  int n = getLength();
  if (n < 1) return QijString(new QijMBStringRep(new wchar_t[1]{0}, 0));
  const wchar_t* w = getWStringU();
  // Measuring pass.
  int total = 0;
  bool ok = true;
  for (int i = 0; i < n;) {
    if (w[i] != L'%') {
      total++;
      i++;
      continue;
    }
    if (i + 1 == n) {
      QijConfig::AssertFailed("i != nwchars", "src/astring", 326);
      ok = false;
      break;
    }
    wchar_t c = w[i + 1];
    if (c == L'%') {
      total++;
    } else {
      int k = (int)c - '0';
      if (k < 0 || k >= nargs) {
        QijConfig::AssertFailed("index < nargs", "src/astring", 332);
      } else {
        total += args[k].getLength();
      }
    }
    i += 2;
  }
  wchar_t* out = new wchar_t[total + 1];
  int o = 0;
  for (int i = 0; i < n && o <= total;) {
    if (w[i] != L'%') {
      if (o < total) out[o] = w[i];
      o++;
      i++;
      continue;
    }
    if (i + 1 == n) break;
    wchar_t c = w[i + 1];
    if (c == L'%') {
      if (o < total) out[o] = L'%';
      o++;
    } else {
      int k = (int)c - '0';
      if (k >= 0 && k < nargs) {
        const wchar_t* a = args[k].getRep()->getWStringU();
        int al = args[k].getLength();
        for (int j = 0; j < al && o < total; j++) out[o++] = a[j];
      }
    }
    i += 2;
  }
  (void)ok;
  out[total] = 0;
  return QijString(new QijMBStringRep(out, total));
}

QijString QijStringRep::format(const QijString& a0) { return format(&a0, 1); }
QijString QijStringRep::format(const QijString& a0, const QijString& a1) {
  QijString a[2] = {a0, a1};
  return format(a, 2);
}
QijString QijStringRep::format(const QijString& a0, const QijString& a1, const QijString& a2) {
  QijString a[3] = {a0, a1, a2};
  return format(a, 3);
}
QijString QijStringRep::format(const QijString& a0, const QijString& a1, const QijString& a2,
                               const QijString& a3) {
  QijString a[4] = {a0, a1, a2, a3};
  return format(a, 4);
}

QijString* QijStringRep::breakIntoLines(int width, int& count) {
  int L = getLength();
  std::vector<int> ends;
  int start = 0, space = -1;
  for (int i = 0; i < L; i++) {
    int c = charAt(i);
    if (c >= 0 && c <= 255 && std::isspace(c)) {
      space = i;
    } else if (i - start >= width && space != -1) {
      start = space + 1;
      ends.push_back(start);
      space = -1;
    }
  }
  if (start < L) ends.push_back(L);
  count = (int)ends.size();
  QijString* lines = new QijString[count];
  int prev = 0;
  for (int k = 0; k < count; k++) {
    lines[k] = substring(prev, ends[k]);
    prev = ends[k];
  }
  return lines;
}

// ---- generic representation ----

QijGenericStringRep::QijGenericStringRep(char* bytes, int n)
    : _mb(bytes), _mbSize(n), _wide(nullptr), _wideLength(-1), _memory(n) {}

QijGenericStringRep::QijGenericStringRep(wchar_t* chars, int n)
    : _mb(nullptr), _mbSize(-1), _wide(chars), _wideLength(n), _memory(4 * n) {}

QijGenericStringRep::~QijGenericStringRep() {
  delete[] _mb;
  delete[] _wide;
}

// Bytes that the locale cannot decode are kept one byte per character.
void QijGenericStringRep::makeWide() {
  if (_wideLength >= 0) return;
  std::vector<wchar_t> out;
  out.reserve(_mbSize);
  std::mbtowc(nullptr, nullptr, 0);
  int i = 0;
  while (i < _mbSize) {
    wchar_t wc;
    int r = _mb[i] == 0 ? -1 : std::mbtowc(&wc, _mb + i, _mbSize - i);
    if (r <= 0) {
      out.push_back((wchar_t)(unsigned char)_mb[i]);
      i++;
      std::mbtowc(nullptr, nullptr, 0);
    } else {
      out.push_back(wc);
      i += r;
    }
  }
  _wideLength = (int)out.size();
  _wide = CopyWString(out.data(), _wideLength);
}

void QijGenericStringRep::makeMultiByte() {
  if (_mbSize >= 0) return;
  std::vector<char> out;
  char buf[MB_LEN_MAX > 16 ? MB_LEN_MAX : 16];
  std::wctomb(nullptr, 0);
  for (int i = 0; i < _wideLength; i++) {
    int r = _wide[i] == 0 ? -1 : std::wctomb(buf, _wide[i]);
    if (r <= 0) {
      out.push_back((char)_wide[i]);
      std::wctomb(nullptr, 0);
    } else {
      out.insert(out.end(), buf, buf + r);
    }
  }
  _mbSize = (int)out.size();
  _mb = CopyString(out.data(), _mbSize);
}

char* QijGenericStringRep::getString() {
  makeMultiByte();
  return CopyString(_mb, _mbSize);
}
const char* QijGenericStringRep::getStringU() {
  makeMultiByte();
  return _mb;
}
int QijGenericStringRep::getSize() {
  makeMultiByte();
  return _mbSize;
}
wchar_t* QijGenericStringRep::getWString() {
  makeWide();
  return CopyWString(_wide, _wideLength);
}
const wchar_t* QijGenericStringRep::getWStringU() {
  makeWide();
  return _wide;
}
int QijGenericStringRep::getLength() {
  makeWide();
  return _wideLength;
}
int QijGenericStringRep::charAt(int i) {
  makeWide();
  return (int)_wide[i];
}
QijString QijGenericStringRep::substring(int begin, int end) {
  makeWide();
  return QijString(CopyWString(_wide + begin, end - begin), end - begin, 0);
}
QijString QijGenericStringRep::tail(int begin) { return substring(begin, getLength()); }

int QijGenericStringRep::indexOf(const QijString& s, int from) {
  const wchar_t* t = getWStringU();
  int L = _wideLength;
  const wchar_t* p = s.getRep()->getWStringU();
  int m = s.getLength();
  if (from < 0) from = 0;
  for (int i = from; i + m <= L; i++)
    if (Wmemcmp(t + i, p, m) == 0) return i;
  return -1;
}

int QijGenericStringRep::lastIndexOf(const QijString& s, int from) {
  const wchar_t* t = getWStringU();
  int L = _wideLength;
  const wchar_t* p = s.getRep()->getWStringU();
  int m = s.getLength();
  int start = L - m;
  if (from >= 0 && from < start) start = from;
  for (int i = start; i >= 0; i--)
    if (Wmemcmp(t + i, p, m) == 0) return i;
  return -1;
}

QijString QijGenericStringRep::catenate(const QijString& s) {
  const wchar_t* a = getWStringU();
  int L = _wideLength;
  const wchar_t* b = s.getRep()->getWStringU();
  int m = s.getLength();
  checkLength((long long)L + m);
  wchar_t* out = new wchar_t[L + m + 1];
  Wmemcpy(out, a, L);
  Wmemcpy(out + L, b, m);
  out[L + m] = 0;
  return QijString(out, L + m, 0);
}

static wchar_t mapCase(wchar_t c, bool upper) {
  if (c < 0 || c > 255) return c;
  return (wchar_t)(upper ? std::toupper((int)c) : std::tolower((int)c));
}

QijString QijGenericStringRep::toLowerCase() {
  wchar_t* w = getWString();
  for (int i = 0; i < _wideLength; i++) w[i] = mapCase(w[i], false);
  return QijString(w, _wideLength, 0);
}
QijString QijGenericStringRep::toUpperCase() {
  wchar_t* w = getWString();
  for (int i = 0; i < _wideLength; i++) w[i] = mapCase(w[i], true);
  return QijString(w, _wideLength, 0);
}

int QijGenericStringRep::equals(const QijString& s) {
  int L = getLength();
  if (L != s.getLength()) return 0;
  return Wmemcmp(getWStringU(), s.getRep()->getWStringU(), L) == 0;
}

int QijGenericStringRep::compare(const QijString& s) {
  int L = getLength();
  int m = s.getLength();
  const wchar_t* a = getWStringU();
  const wchar_t* b = s.getRep()->getWStringU();
  if (m < L) {
    int r = Wmemcmp(a, b, m);
    return r ? r : 1;
  }
  int r = Wmemcmp(a, b, L);
  if (r) return r;
  return m > L ? -1 : 0;
}

// ---- single-byte representation ----

char* QijSBStringRep::getString() { return CopyString(_mb, _mbSize); }

QijString QijSBStringRep::substring(int begin, int end) {
  return QijString(_mb + begin, end - begin);
}
QijString QijSBStringRep::tail(int begin) { return QijString(_mb + begin, _mbSize - begin); }

int QijSBStringRep::indexOf(const QijString& s, int from) {
  if (s.getRep()->getType() != 0) return QijGenericStringRep::indexOf(s, from);
  int m = s.getSize();
  const char* p = s.getStringU();
  if (from < 0) from = 0;
  for (int i = from; i + m <= _mbSize; i++)
    if (std::memcmp(_mb + i, p, m) == 0) return i;
  return -1;
}

int QijSBStringRep::lastIndexOf(const QijString& s, int from) {
  if (s.getRep()->getType() != 0) return QijGenericStringRep::lastIndexOf(s, from);
  int m = s.getSize();
  const char* p = s.getStringU();
  int start = _mbSize - m;
  if (from >= 0 && from < start) start = from;
  for (int i = start; i >= 0; i--)
    if (std::memcmp(_mb + i, p, m) == 0) return i;
  return -1;
}

QijString QijSBStringRep::catenate(const QijString& s) {
  if (s.getRep()->getType() != 0) return QijGenericStringRep::catenate(s);
  int m = s.getSize();
  checkLength((long long)_mbSize + m);
  char* out = new char[_mbSize + m + 1];
  std::memcpy(out, _mb, _mbSize);
  std::memcpy(out + _mbSize, s.getStringU(), m);
  out[_mbSize + m] = 0;
  return QijString(out, _mbSize + m, 0);
}

QijString QijSBStringRep::toLowerCase() {
  char* out = CopyString(_mb, _mbSize);
  for (int i = 0; i < _mbSize; i++) out[i] = (char)std::tolower((unsigned char)out[i]);
  return QijString(out, _mbSize, 0);
}
QijString QijSBStringRep::toUpperCase() {
  char* out = CopyString(_mb, _mbSize);
  for (int i = 0; i < _mbSize; i++) out[i] = (char)std::toupper((unsigned char)out[i]);
  return QijString(out, _mbSize, 0);
}

int QijSBStringRep::equals(const QijString& s) {
  if (s.getRep()->getType() != 0) return QijGenericStringRep::equals(s);
  return _mbSize == s.getSize() && std::memcmp(_mb, s.getStringU(), _mbSize) == 0;
}

int QijSBStringRep::compare(const QijString& s) {
  if (s.getRep()->getType() != 0) return QijGenericStringRep::compare(s);
  int L = _mbSize, m = s.getSize();
  const unsigned char* a = (const unsigned char*)_mb;
  const unsigned char* b = (const unsigned char*)s.getStringU();
  int n = m < L ? m : L;
  for (int i = 0; i < n; i++)
    if (a[i] != b[i]) return (int)a[i] - (int)b[i];
  if (m < L) return 1;
  return m > L ? -1 : 0;
}

// ---- factories ----

QijStringRepFactory* QijStringRepFactory::_Factory = nullptr;
QijStringRepFactory* QijStringRepFactory::_InitialFactory = nullptr;

QijStringRep* QijStringRepFactory::make(wchar_t* chars, int n) {
  return new QijMBStringRep(chars, n);
}

QijStringRepFactory* QijStringRepFactory::GetFactory() {
  QijMutexLock l(QijMutex::_TheStringRepFactoryMutex);
  if (!_Factory) {
    if (MB_CUR_MAX > 1)
      _Factory = new QijMBStringRepFactory;
    else
      _Factory = new QijSBStringRepFactory;
    _InitialFactory = _Factory;
  }
  return _Factory;
}

void QijStringRepFactory::SetFactory(QijStringRepFactory* f) {
  QijMutexLock l(QijMutex::_TheStringRepFactoryMutex);
  if (_Factory && _Factory != f) delete _Factory;
  if (_InitialFactory != f) _InitialFactory = nullptr;
  _Factory = f;
}

void QijStringRepFactory::CleanUp() {
  delete _Factory;
  _Factory = nullptr;
  _InitialFactory = nullptr;
}

QijStringRep* QijSBStringRepFactory::make(char* bytes, int n) {
  return new QijSBStringRep(bytes, n);
}
QijStringRep* QijSBStringRepFactory::make(wchar_t c) {
  if ((uint32_t)c <= 255) {
    char* b = new char[2];
    b[0] = (char)c;
    b[1] = 0;
    return new QijSBStringRep(b, 1);
  }
  wchar_t* w = new wchar_t[2];
  w[0] = c;
  w[1] = 0;
  return new QijMBStringRep(w, 1);
}
QijStringRep* QijSBStringRepFactory::catenate(const QijString* strings, int n) {
  for (int i = 0; i < n; i++)
    if (strings[i].getRep()->getType() != 0) return QijMBStringRepFactory::SCatenate(strings, n);
  long long sum = 0;
  for (int i = 0; i < n; i++) sum += strings[i].getSize();
  checkLength(sum);
  int total = (int)sum;
  char* out = new char[total + 1];
  int o = 0;
  for (int i = 0; i < n; i++) {
    int s = strings[i].getSize();
    std::memcpy(out + o, strings[i].getStringU(), s);
    o += s;
  }
  out[total] = 0;
  return new QijSBStringRep(out, total);
}

QijStringRep* QijMBStringRepFactory::make(char* bytes, int n) {
  return new QijMBStringRep(bytes, n);
}
QijStringRep* QijMBStringRepFactory::make(wchar_t c) {
  wchar_t* w = new wchar_t[2];
  w[0] = c;
  w[1] = 0;
  return new QijMBStringRep(w, 1);
}
QijStringRep* QijMBStringRepFactory::catenate(const QijString* strings, int n) {
  return SCatenate(strings, n);
}
QijStringRep* QijMBStringRepFactory::SCatenate(const QijString* strings, int n) {
  long long sum = 0;
  for (int i = 0; i < n; i++) sum += strings[i].getLength();
  checkLength(sum);
  int total = (int)sum;
  wchar_t* out = new wchar_t[total + 1];
  int o = 0;
  for (int i = 0; i < n; i++) {
    int l = strings[i].getLength();
    QijStringRep::Wmemcpy(out + o, strings[i].getRep()->getWStringU(), l);
    o += l;
  }
  out[total] = 0;
  return new QijMBStringRep(out, total);
}

// ---- QijString ----

QijString::QijString(const char* s) : _rep(nullptr) {
  int n = (int)std::strlen(s);
  _rep = QijStringRepFactory::GetFactory()->make(QijStringRep::CopyString(s, n), n);
  ++_rep->_refCount;
}
QijString::QijString(const char* s, int n) : _rep(nullptr) {
  _rep = QijStringRepFactory::GetFactory()->make(QijStringRep::CopyString(s, n), n);
  ++_rep->_refCount;
}
QijString::QijString(char* s, int n, int copy) : _rep(nullptr) {
  char* b = copy ? QijStringRep::CopyString(s, n) : s;
  _rep = QijStringRepFactory::GetFactory()->make(b, n);
  ++_rep->_refCount;
}
QijString::QijString(const wchar_t* s) : _rep(nullptr) {
  int n = QijStringRep::Wcslen(s);
  _rep = QijStringRepFactory::GetFactory()->make(QijStringRep::CopyWString(s, n), n);
  ++_rep->_refCount;
}
QijString::QijString(const wchar_t* s, int n) : _rep(nullptr) {
  _rep = QijStringRepFactory::GetFactory()->make(QijStringRep::CopyWString(s, n), n);
  ++_rep->_refCount;
}
QijString::QijString(wchar_t* s, int n, int copy) : _rep(nullptr) {
  wchar_t* b = copy ? QijStringRep::CopyWString(s, n) : s;
  _rep = QijStringRepFactory::GetFactory()->make(b, n);
  ++_rep->_refCount;
}
QijString::QijString(wchar_t c) : _rep(nullptr) {
  _rep = QijStringRepFactory::GetFactory()->make(c);
  ++_rep->_refCount;
}

std::ostream& operator<<(std::ostream& s, const QijString& str) {
  if (str.getRep()) s.write(str.getStringU(), str.getSize());
  return s;
}
