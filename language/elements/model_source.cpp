#include "language/elements/model_source.h"

#include "language/compiler/compile_stream.h"
#include "language/elements/front_support.h"
#include "language/messages/exceptions.h"

namespace {
const char kMarker[6] = {0x13, 'Y', 'K', 'A', 'L', 0x13};
}

QorKalInputSourceI::QorKalInputSourceI(QorEnvI* env, const char* name)
    : _env(env), _name(kalfront::intern(env, name ? name : "")) {}

QorKalInputSourceI::QorKalInputSourceI(QorEnvI* env, std::istream& stream, const char* name)
    : _env(env), _name(kalfront::intern(env, name ? name : "")), _current(&stream) {}

QorKalInputSourceI::~QorKalInputSourceI() { closeAsInput(); }

std::istream* QorKalInputSourceI::getStream() const {
  auto* self = const_cast<QorKalInputSourceI*>(this);
  if (!_current) self->_current = self->openStream();
  return _current;
}

void QorKalInputSourceI::setStream(std::istream* stream) {
  KAL_TREE_ASSERT(!_current);
  delete _given;
  _given = stream;
}

std::istream* QorKalInputSourceI::openStream() { return openAsInput(); }

void QorKalInputSourceI::closeStream() { closeAsInput(); }

std::istream* QorKalInputSourceI::openAsInput() {
  delete _opened;
  _opened = nullptr;
  if (_given) return _given;
  _opened = new std::ifstream(_name, std::ios::in | std::ios::binary);
  if (!_opened->is_open()) throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, _name);
  return _opened;
}

void QorKalInputSourceI::closeAsInput() {
  if (_opened) {
    if (_opened->is_open()) _opened->close();
    delete _opened;
    _opened = nullptr;
  }
  delete _given;
  _given = nullptr;
  _current = nullptr;
}

QorKalModelSourceI::QorKalModelSourceI(QorEnvI* env, const char* name) : QorKalInputSourceI(env, name) {}

QorKalModelSourceI::QorKalModelSourceI(QorEnvI* env, std::istream& stream, const char* name)
    : QorKalInputSourceI(env, name), _construction(&stream) {}

QorKalModelSourceI::~QorKalModelSourceI() {
  delete _decipher;
  _decipher = nullptr;
}

bool QorKalModelSourceI::isCompiled() const {
  if (_compiled == 0) throw QorKalExceptionImpl(QorKalMessages::MODELSOURCE_MUST_BE_OPEN);
  return _compiled == 1;
}

std::istream* QorKalModelSourceI::openStream() {
  std::istream* in = _construction ? _construction : openAsInput();
  bool compiled;
  try {
    compiled = QorKalCompilerI::IsCompiled(*in);
  } catch (QorKalExceptionImpl& e) {
    e.setLocation(QorKalLocationI::GetLocation(getEnv(), 1, 1, 1, 1, getName()));
    throw;
  }
  if (!compiled) {
    _compiled = 2;
    return in;
  }
  auto* buffer = new QorKalCompileStreamBuffer(in->rdbuf(), false);
  buffer->init();
  delete _decipher;
  _decipher = new QorKalDecompileStream(getEnv(), buffer);
  _compiled = 1;
  return _decipher;
}

void QorKalModelSourceI::closeStream() {
  delete _decipher;
  _decipher = nullptr;
  closeAsInput();
}

void QorKalCompilerI::MarkCompiled(std::ostream& out) {
  out.write(kMarker, 6);
  out.flush();
}

bool QorKalCompilerI::IsCompiled(std::istream& in) {
  for (int i = 0; i < 6; ++i) {
    int c = in.peek();
    if (c == std::char_traits<char>::eof()) {
      in.clear(in.rdstate() & ~std::ios::failbit);
      return false;
    }
    if (char(c) != kMarker[i]) {
      if (i == 0) return false;
      throw QorKalExceptionImpl(QorKalMessages::SCANNER_OLD_COMPILED);
    }
    in.get();
  }
  return true;
}

void QorKalCompilerI::compile(const QorKalModelSourceI& source, std::ostream& out) {
  MarkCompiled(out);
  auto* buffer = new QorKalCompileStreamBuffer(out.rdbuf(), true);
  buffer->init();
  {
    QorKalCompileStream cs(_env, buffer);
    std::istream* in = source.getStream();
    std::streambuf* sb = in ? in->rdbuf() : nullptr;
    for (;;) {
      int c = sb ? sb->sbumpc() : std::char_traits<char>::eof();
      if (c == std::char_traits<char>::eof() || c == 0) break;
      cs.put(char(c));
    }
    source.close();
    cs.flush();
  }
}
