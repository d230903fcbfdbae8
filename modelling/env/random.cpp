#include "modelling/env/random.h"

#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/properties.h"

void QorRandomStateI::create(QorGenAlloc* alloc) {
  _elements = static_cast<Element*>(alloc->alloc(Size * sizeof(Element)));
  for (long i = 0; i < Size; ++i) _elements[i] = Element();
}

void QorRandomStateI::destroy(QorGenAlloc* alloc) {
  if (_elements) alloc->free(_elements, Size * sizeof(Element));
  _elements = nullptr;
}

void QorRandomStateI::display(std::ostream& os) const { os << "Index = " << _index << std::endl; }

void QorKorvelRandomStateI::operator delete(QorKorvelRandomStateI* p, std::destroying_delete_t, size_t size) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorKorvelRandomStateI();
  alloc->free(p, size);
}

void QorRandomBaseI::reSeed(long seed) {
  uint64_t s = seed < 0 ? 0 - static_cast<uint64_t>(seed) : static_cast<uint64_t>(seed);
  if (s == 0) s = 1;
  uint64_t b = s % 8190 + 1;
  auto next = [&b]() {
    b = 17 * b % 8191;
    return b;
  };
  QorRandomStateI::Element* e = _state->_elements;
  for (long i = QorRandomStateI::Size - 1; i >= 0; --i) {
    uint64_t p = next(), q = next(), r = next(), t4 = next(), t = next();
    e[i] = QorRandomStateI::Element();
    e[i].init(p >> 1, 0);
    e[i].init(q >> 1, 12);
    e[i].init(r >> 1, 24);
    e[i].init(t4 >> 1, 36);
    e[i].init(t >> 8, 48);
  }
  _state->_index = 0;
  getFloat();
}

QorRandomI::QorRandomI(QorGenAlloc* alloc, long seed) : _alloc(alloc), _extension(nullptr) {
  void* where = alloc->alloc(sizeof(QorKorvelRandomStateI));
  try {
    _state = new (where) QorKorvelRandomStateI(alloc);
  } catch (...) {
    alloc->free(where, sizeof(QorKorvelRandomStateI));
    throw;
  }
  reSeed(seed);
}

QorRandomI::~QorRandomI() {
  if (_extension) {
    QorExtension::End(_alloc, _extension);
    _extension = nullptr;
  }
  delete static_cast<QorKorvelRandomStateI*>(_state);
}

void QorRandomI::operator delete(QorRandomI* p, std::destroying_delete_t, size_t size) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorRandomI();
  alloc->free(p, size);
}

QorRandomI* QorRandomI::makeClone(QorGenAlloc* alloc) const {
  QorRandomI* c = new (alloc) QorRandomI(alloc, 0);
  for (long i = 0; i < QorRandomStateI::Size; ++i) c->_state->_elements[i] = _state->_elements[i];
  c->_state->_index = _state->_index;
  return c;
}

void QorRandomI::display(std::ostream& os) const {
  const char* name = getName();
  os << (name ? name : "QorRandomI");
}

std::ostream& operator<<(std::ostream& os, const QorRandom& r) {
  r.getImpl()->display(os);
  return os;
}

QorRandom::QorRandom(QorMemoryManager mm, long seed) : _impl(new (mm.getImpl()) QorRandomI(mm.getImpl(), seed)) {}

QorRandom::QorRandom(const QorEnv& env, long seed) : _impl(nullptr) {
  QorEnvI* e = env.getImpl();
  if (!e) throw QorEmptyHandleException();
  void* where = e->alloc(sizeof(QorRandomI));
  try {
    _impl = new (where) QorRandomI(e->getGeneralAllocator(), seed);
  } catch (...) {
    e->free(where, sizeof(QorRandomI));
    throw;
  }
}

QorRandomI* QorEnvI::createRandom() {
  QorEnvMutexScope lock(_envMutex);
  if (!_random) _random = new (static_cast<QorGenAlloc*>(_generalAlloc)) QorUniqueRandomI(_generalAlloc, 0);
  return _random;
}

// --- name, object and properties ---

QOR_EXTENSION_OWNER_IMPL(QorRandomI, _alloc)

