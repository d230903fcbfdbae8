#include "language/types/value.h"

#include <cstring>
#include <ostream>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "modelling/env/numeric.h"

#define KAL_VALUE_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

void QorKalValue::ParseInt(const char* text) {
  long v = QorParseInt(text);
  tag = LONG;
  payload.l = v;
  type = nullptr;
  location = nullptr;
}

void QorKalValue::ParseNum(const char* text) {
  double v = QorParseNum(text);
  tag = DOUBLE;
  payload.d = v;
  type = nullptr;
  location = nullptr;
}

void QorKalValue::ParseBool(const char* text) {
  tag = LONG;
  payload.l = (text && std::strncmp(text, "true", 4) == 0) ? 1 : 0;
  type = nullptr;
  location = nullptr;
}

long QorKalValue::getLong() const {
  KAL_VALUE_ASSERT(tag == LONG);
  return payload.l;
}

double QorKalValue::getDouble() const {
  if (tag == DOUBLE) return payload.d;
  KAL_VALUE_ASSERT(tag == LONG);
  return (double)payload.l;
}

const char* QorKalValue::getString() const {
  KAL_VALUE_ASSERT(tag == STRING);
  return payload.s;
}

void* QorKalValue::getPointer() const {
  KAL_VALUE_ASSERT(tag == POINTER);
  return payload.pointer;
}

const QorKalType* QorKalValue::getType() const {
  KAL_VALUE_ASSERT(type);
  return type;
}

const QorKalLocationI* QorKalValue::getLocation() const {
  KAL_VALUE_ASSERT(location);
  return location;
}

std::ostream& QorKalValue::printOn(std::ostream& out) const {
  switch (tag) {
    case LONG: out << "LONG=" << payload.l; break;
    case DOUBLE: out << "DOUBLE=" << payload.d; break;
    case STRING:
      out << "STRING=";
      if (payload.s)
        out << payload.s;
      else
        out.setstate(std::ios::badbit);
      break;
    case POINTER: out << "POINTER=" << payload.pointer; break;
    default: break;
  }
  if (location) out << " at " << *location;
  return out;
}

QorKalInitializer::QorKalInitializer(QorEnvI* e, const QorKalType& t)
    : env(e), type(&t), location(&QorKalLocationI::UNKNOWN) {}

QorKalInitializer::QorKalInitializer(QorEnvI* e, const QorKalType& t, const QorKalLocationI& l)
    : env(e), type(&t), location(&l) {}

QorKalInitializer::~QorKalInitializer() { QorKalInitializer::doReset(); }

void QorKalInitializer::doInitialize(QorKalValue& value) {
  if (!location->isUnknown()) value.setLocation(location);
}

QorKalValue QorKalInitializer::initialize() {
  initializing = 1;
  QorKalValue value = QorKalValue::Pointer(nullptr);
  try {
    doInitialize(value);
  } catch (...) {
    doReset();
    initializing = 0;
    throw;
  }
  value.setType(type);
  doReset();
  initializing = 0;
  return value;
}
