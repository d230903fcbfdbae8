// Library parameters and parameter sets.
#include <climits>
#include <cstring>
#include <limits>

#include "mip/solver/solver.h"

namespace {
template <class V>
long findId(const QorCarray<int>& ids, int id) {
  for (long k = 0; k < ids.num; ++k)
    if (ids[k] == id) return k;
  return -1;
}

template <class V>
void store(QorCarray<int>& ids, QorCarray<V>& values, int id, V v) {
  long k = findId<V>(ids, id);
  if (k >= 0) {
    values[k] = v;
    return;
  }
  ids.add(id);
  values.add(v);
}

[[noreturn]] void notInSet() { throw QorVorax::Exception("Parameter not in ParameterSet", -1); }

[[noreturn]] void throwStatusNoEnv(int status) {
  char buffer[1024];
  VRXLgeterrorstring(nullptr, status, buffer);
  throw QorVorax::Exception(buffer, status);
}

bool isBoolStored(int id) {
  switch (id) {
    case 1027: case 1030: case 1081: case 1082: case 1083: case 1132: case 1158: case 1162: case 1163:
    case 2020: case 2063: case 4010:
      return true;
    default:
      return false;
  }
}
}  // namespace

// ---- Solver object ----

void QorVoraxI::setParam(QorVorax::IntParam id, int v) {
  int st = 0;
  switch (static_cast<int>(id)) {
    case VRXPARAM_ScrInd:
      return;
    case 3018:
      st = VRXLsetintparam(env, id, (v == -1 || v == 1 || v == 2) ? v : 0);
      break;
    case VRXPARAM_MIP_Strategy_SubAlgorithm:
      st = VRXLsetintparam(env, id, (v >= 1 && v <= 5) ? v : 0);
      break;
    case VRXPARAM_LPMethod: {
      int a = 0, b = 0, c = 0;
      if (v >= 1 && v <= 4) a = b = c = v;
      else if (v == 5) a = b = 5;
      else if (v == 6) b = 6;
      if (!(st = VRXLsetintparam(env, VRXPARAM_MIP_Strategy_StartAlgorithm, a)) &&
          !(st = VRXLsetintparam(env, VRXPARAM_LPMethod, b)))
        st = VRXLsetintparam(env, VRXPARAM_QPMethod, c);
      break;
    }
    default:
      st = VRXLsetintparam(env, id, v);
      if (!st && id == VRXPARAM_DataCheck) dataCheck = v;
  }
  if (st) vrxthrow(st);
}

void QorVoraxI::setParam(QorVorax::LongParam id, long long v) {
  int type = 0, st = VRXLgetparamtype(env, id, &type);
  if (st) vrxthrow(st);
  if (type == VRX_PARAMTYPE_INT) {
    int iv = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    st = VRXLsetintparam(env, id, iv);
  } else {
    st = VRXLsetlongparam(env, id, v);
  }
  if (st) vrxthrow(st);
}

void QorVoraxI::setParam(QorVorax::BoolParam id, long v) {
  if (int st = VRXLsetintparam(env, id, static_cast<int>(v))) vrxthrow(st);
}
void QorVoraxI::setParam(QorVorax::NumParam id, double v) {
  if (int st = VRXLsetdblparam(env, id, v)) vrxthrow(st);
}
void QorVoraxI::setParam(QorVorax::StringParam id, const char* v) {
  if (int st = VRXLsetstrparam(env, id, v)) vrxthrow(st);
}

int QorVoraxI::getParam(QorVorax::IntParam id) const {
  int v = 0;
  if (int st = VRXLgetintparam(env, id, &v)) vrxthrow(st);
  if (id == VRXPARAM_LPMethod || id == 3018) return (v >= -1 && v <= 6) ? v : v == 7 ? 4 : 0;
  if (id == VRXPARAM_MIP_Strategy_SubAlgorithm) return (v >= 1 && v <= 5) ? v : 0;
  return v;
}

long long QorVoraxI::getParam(QorVorax::LongParam id) const {
  int type = 0, st = VRXLgetparamtype(env, id, &type);
  if (st) vrxthrow(st);
  if (type == VRX_PARAMTYPE_INT) {
    int v = 0;
    if ((st = VRXLgetintparam(env, id, &v))) vrxthrow(st);
    return v;
  }
  vrxlong v = 0;
  if ((st = VRXLgetlongparam(env, id, &v))) vrxthrow(st);
  return v;
}

long QorVoraxI::getParam(QorVorax::BoolParam id) const {
  int v = 0;
  if (int st = VRXLgetintparam(env, id, &v)) vrxthrow(st);
  return v;
}
double QorVoraxI::getParam(QorVorax::NumParam id) const {
  double v = 0;
  if (int st = VRXLgetdblparam(env, id, &v)) vrxthrow(st);
  return v;
}
const char* QorVoraxI::getParam(QorVorax::StringParam id) const {
  if (int st = VRXLgetstrparam(env, id, paramText)) vrxthrow(st);
  return paramText;
}

namespace {
struct IntInfo {
  int def, min, max;
};
}  // namespace

static IntInfo intInfo(const QorVoraxI* s, int id) {
  IntInfo i{};
  if (int st = VRXLinfointparam(s->getVoraxEnv(), id, &i.def, &i.min, &i.max)) s->vrxthrow(st);
  return i;
}

int QorVoraxI::getDefault(QorVorax::IntParam id) const { return intInfo(this, id).def; }
int QorVoraxI::getMin(QorVorax::IntParam id) const { return intInfo(this, id).min; }
int QorVoraxI::getMax(QorVorax::IntParam id) const { return intInfo(this, id).max; }
long QorVoraxI::getDefault(QorVorax::BoolParam id) const { return intInfo(this, id).def; }

static void longInfo(const QorVoraxI* s, int id, long long out[3]) {
  int type = 0, st = VRXLgetparamtype(s->getVoraxEnv(), id, &type);
  if (st) s->vrxthrow(st);
  if (type == VRX_PARAMTYPE_INT) {
    IntInfo i = intInfo(s, id);
    out[0] = i.def, out[1] = i.min, out[2] = i.max;
    return;
  }
  vrxlong d = 0, mn = 0, mx = 0;
  if ((st = VRXLinfolongparam(s->getVoraxEnv(), id, &d, &mn, &mx))) s->vrxthrow(st);
  out[0] = d, out[1] = mn, out[2] = mx;
}

long long QorVoraxI::getDefault(QorVorax::LongParam id) const {
  long long v[3];
  longInfo(this, id, v);
  return v[0];
}
long long QorVoraxI::getMin(QorVorax::LongParam id) const {
  long long v[3];
  longInfo(this, id, v);
  return v[1];
}
long long QorVoraxI::getMax(QorVorax::LongParam id) const {
  long long v[3];
  longInfo(this, id, v);
  return v[2];
}

double QorVoraxI::getDefault(QorVorax::NumParam id) const {
  double d, mn, mx;
  if (int st = VRXLinfodblparam(env, id, &d, &mn, &mx)) vrxthrow(st);
  return d;
}
double QorVoraxI::getMin(QorVorax::NumParam id) const {
  double d, mn, mx;
  if (int st = VRXLinfodblparam(env, id, &d, &mn, &mx)) vrxthrow(st);
  return mn == mx ? -std::numeric_limits<double>::infinity() : mn;
}
double QorVoraxI::getMax(QorVorax::NumParam id) const {
  double d, mn, mx;
  if (int st = VRXLinfodblparam(env, id, &d, &mn, &mx)) vrxthrow(st);
  return mn == mx ? std::numeric_limits<double>::infinity() : mx;
}
const char* QorVoraxI::getDefault(QorVorax::StringParam id) const {
  if (int st = VRXLinfostrparam(env, id, paramText)) vrxthrow(st);
  return paramText;
}

void QorVoraxI::setDefaults() {
  if (int st = VRXLsetdefaults(env)) vrxthrow(st);
}

void QorVoraxI::applyParameterSet(QorVorax::ParameterSetI* set) {
  for (long k = 0; k < set->intIds.num; ++k) setParam(QorVorax::IntParam(set->intIds[k]), set->intValues[k]);
  for (long k = 0; k < set->boolIds.num; ++k) setParam(QorVorax::BoolParam(set->boolIds[k]), set->boolValues[k]);
  for (long k = 0; k < set->numIds.num; ++k) setParam(QorVorax::NumParam(set->numIds[k]), set->numValues[k]);
  for (long k = 0; k < set->strIds.num; ++k)
    setParam(QorVorax::StringParam(set->strIds[k]), static_cast<const char*>(set->strValues[k]));
  for (long k = 0; k < set->longIds.num; ++k) setParam(QorVorax::LongParam(set->longIds[k]), set->longValues[k]);
}

void QorVoraxI::extractParameterSet(QorVorax::ParameterSetI* set) {
  set->clear();
  int ids[1000];
  int count = 0, surplus = 0;
  if (int st = VRXLgetchgparam(env, &count, ids, 1000, &surplus)) vrxthrow(st);
  for (int k = 0; k < count; ++k) {
    int id = ids[k], type = 0;
    if (int st = VRXLgetparamtype(env, id, &type)) vrxthrow(st);
    if (type == VRX_PARAMTYPE_INT) {
      int v = 0, d, mn, mx;
      if (int st = VRXLgetintparam(env, id, &v)) vrxthrow(st);
      if (int st = VRXLinfointparam(env, id, &d, &mn, &mx)) vrxthrow(st);
      if (mn == 0 && mx == 1 && id != 1067 && id != 2139)
        set->setParam(QorVorax::BoolParam(id), v == 1 ? 1L : 0L);
      else if (id == 1063 || id == 2025)
        continue;
      else if (id == 1002 || id == 1024 || id == 4001)
        set->setParam(QorVorax::LongParam(id), static_cast<long long>(v));
      else
        set->setParam(QorVorax::IntParam(id), v);
    } else if (type == VRX_PARAMTYPE_DOUBLE) {
      double v = 0;
      if (int st = VRXLgetdblparam(env, id, &v)) vrxthrow(st);
      set->setParam(QorVorax::NumParam(id), v);
    } else if (type == VRX_PARAMTYPE_STRING) {
      if (int st = VRXLgetstrparam(env, id, paramText)) vrxthrow(st);
      set->setParam(QorVorax::StringParam(id), paramText);
    } else if (type == VRX_PARAMTYPE_LONG) {
      vrxlong v = 0;
      if (int st = VRXLgetlongparam(env, id, &v)) vrxthrow(st);
      set->setParam(QorVorax::LongParam(id), static_cast<long long>(v));
    }
  }
}

int QorVoraxI::makeParSet(vrxenv* env, vrxparamset*& out, QorVorax::ParameterSetI* set) {
  int status = 0;
  vrxparamset* ps = VRXLparamsetcreate(env, &status);
  if (status) return status;
  int st = 0;
  for (long k = 0; !st && k < set->boolIds.num; ++k)
    st = VRXLparamsetaddint(env, ps, set->boolIds[k], static_cast<int>(set->boolValues[k]));
  for (long k = 0; !st && k < set->intIds.num; ++k) st = VRXLparamsetaddint(env, ps, set->intIds[k], set->intValues[k]);
  for (long k = 0; !st && k < set->longIds.num; ++k)
    st = VRXLparamsetaddlong(env, ps, set->longIds[k], set->longValues[k]);
  for (long k = 0; !st && k < set->numIds.num; ++k) st = VRXLparamsetadddbl(env, ps, set->numIds[k], set->numValues[k]);
  for (long k = 0; !st && k < set->strIds.num; ++k) st = VRXLparamsetaddstr(env, ps, set->strIds[k], set->strValues[k]);
  if (st) {
    VRXLparamsetfree(env, &ps);
    return st;
  }
  out = ps;
  return 0;
}

// ---- Parameter sets ----

QorVorax::ParameterSetI::~ParameterSetI() { clear(); }

void QorVorax::ParameterSetI::setParam(IntParam id, int v) { store<int>(intIds, intValues, id, v); }
void QorVorax::ParameterSetI::setParam(LongParam id, long long v) { store<long long>(longIds, longValues, id, v); }
void QorVorax::ParameterSetI::setParam(BoolParam id, long v) { store<long>(boolIds, boolValues, id, v); }
void QorVorax::ParameterSetI::setParam(NumParam id, double v) { store<double>(numIds, numValues, id, v); }
void QorVorax::ParameterSetI::setParam(StringParam id, const char* v) {
  size_t n = std::strlen(v) + 1;
  char* copy = new char[n];
  std::memcpy(copy, v, n);
  long k = findId<char*>(strIds, id);
  if (k >= 0) {
    delete[] strValues[k];
    strValues[k] = copy;
    return;
  }
  try {
    strIds.add(id);
    strValues.add(copy);
  } catch (...) {
    delete[] copy;
    throw;
  }
}

int QorVorax::ParameterSetI::getParam(IntParam id) const {
  long k = findId<int>(intIds, id);
  if (k < 0) notInSet();
  return intValues[k];
}
long long QorVorax::ParameterSetI::getParam(LongParam id) const {
  long k = findId<long long>(longIds, id);
  if (k < 0) notInSet();
  return longValues[k];
}
long QorVorax::ParameterSetI::getParam(BoolParam id) const {
  long k = findId<long>(boolIds, id);
  if (k < 0) notInSet();
  return boolValues[k];
}
double QorVorax::ParameterSetI::getParam(NumParam id) const {
  long k = findId<double>(numIds, id);
  if (k < 0) notInSet();
  return numValues[k];
}
const char* QorVorax::ParameterSetI::getParam(StringParam id) const {
  long k = findId<char*>(strIds, id);
  if (k < 0) notInSet();
  return strValues[k];
}

void QorVorax::ParameterSetI::clear() {
  for (long k = 0; k < strValues.num; ++k) delete[] strValues[k];
  intIds.num = intValues.num = boolIds.num = boolValues.num = numIds.num = numValues.num = 0;
  strIds.num = strValues.num = longIds.num = longValues.num = 0;
}

void QorVorax::ParameterSetI::applyTo(QorVoraxI* solver) { solver->applyParameterSet(this); }
void QorVorax::ParameterSetI::extractFrom(QorVoraxI* solver) { solver->extractParameterSet(this); }

void QorVorax::ParameterSetI::write(const char* file) const {
  int status = 0;
  vrxenv* e = VRXLopenVORAX(&status);
  if (status) throwStatusNoEnv(status);
  vrxparamset* ps = nullptr;
  status = QorVoraxI::makeParSet(e, ps, const_cast<ParameterSetI*>(this));
  if (!status) status = VRXLparamsetwrite(e, ps, file);
  if (ps) VRXLparamsetfree(e, &ps);
  VRXLcloseVORAX(&e);
  if (status) throwStatusNoEnv(status);
}

void QorVorax::ParameterSetI::read(const char* file) {
  int status = 0;
  vrxenv* e = VRXLopenVORAX(&status);
  if (status) throwStatusNoEnv(status);
  vrxparamset* ps = VRXLparamsetcreate(e, &status);
  auto fail = [&](int st) {
    if (ps) VRXLparamsetfree(e, &ps);
    VRXLcloseVORAX(&e);
    throwStatusNoEnv(st);
  };
  if (status) fail(status);
  if ((status = VRXLparamsetreadcopy(e, ps, file))) fail(status);
  int count = 0, surplus = 0;
  status = VRXLparamsetgetids(e, ps, &count, nullptr, 0, &surplus);
  if (status && status != VRXERR_NEGATIVE_SURPLUS) fail(status);
  int room = surplus < 0 ? -surplus : 0;
  QorCarray<int> ids(room > 0 ? room : 1);
  if (room > 0 && (status = VRXLparamsetgetids(e, ps, &count, ids.data, room, &surplus))) fail(status);
  if (room == 0) count = 0;
  clear();
  for (int k = 0; k < count; ++k) {
    int id = ids[k], type = 0;
    if ((status = VRXLgetparamtype(e, id, &type))) fail(status);
    if (type == VRX_PARAMTYPE_INT) {
      int v = 0;
      if ((status = VRXLparamsetgetint(e, ps, id, &v))) fail(status);
      if (isBoolStored(id))
        setParam(BoolParam(id), static_cast<long>(v));
      else
        setParam(IntParam(id), v);
    } else if (type == VRX_PARAMTYPE_DOUBLE) {
      double v = 0;
      if ((status = VRXLparamsetgetdbl(e, ps, id, &v))) fail(status);
      setParam(NumParam(id), v);
    } else if (type == VRX_PARAMTYPE_STRING) {
      char buf[1024] = {};
      if ((status = VRXLparamsetgetstr(e, ps, id, buf))) fail(status);
      setParam(StringParam(id), static_cast<const char*>(buf));
    } else if (type == VRX_PARAMTYPE_LONG) {
      vrxlong v = 0;
      if ((status = VRXLparamsetgetlong(e, ps, id, &v))) fail(status);
      setParam(LongParam(id), static_cast<long long>(v));
    }
  }
  VRXLparamsetfree(e, &ps);
  VRXLcloseVORAX(&e);
}

void* QorVorax::ParameterSetI::operator new(size_t size, QorEnvI* env) { return env->alloc(size); }

void QorVorax::ParameterSetI::operator delete(ParameterSetI* p, std::destroying_delete_t, size_t size) {
  QorEnvI* e = p->env;
  p->~ParameterSetI();
  e->free(p, size);
}
