// Named input streams of the language (model, included and data files), model
// sources that recognise compiled models, and the compiler that writes them.
#pragma once

#include <fstream>
#include <iosfwd>
#include <istream>
#include <ostream>

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalDecompileStream;

class QorKalInputSourceI : public QorRtti {
  QOR_RTTI_DECL(QorKalInputSourceI, QorRtti)
 public:
  QorKalInputSourceI(QorEnvI* env, const char* name);
  // Over a caller's stream, which is never opened or deleted by the source.
  QorKalInputSourceI(QorEnvI* env, std::istream& stream, const char* name);
  virtual ~QorKalInputSourceI();
  QorKalInputSourceI(const QorKalInputSourceI&) = delete;
  QorKalInputSourceI& operator=(const QorKalInputSourceI&) = delete;

  QorEnvI* getEnv() const { return _env; }
  const char* getName() const { return _name; }
  // The current stream, opened on demand.
  std::istream* getStream() const;
  void close() const { const_cast<QorKalInputSourceI*>(this)->closeStream(); }
  // Hands over a stream that the source returns from openStream and deletes at close.
  void setStream(std::istream* stream);

  virtual std::istream* openStream();
  virtual void closeStream();

 protected:
  std::istream* openAsInput();
  void closeAsInput();

 private:
  QorEnvI* _env;
  const char* _name;
  std::istream* _current = nullptr;
  std::ifstream* _opened = nullptr;
  std::istream* _given = nullptr;
};

class QorKalModelSourceI : public QorKalInputSourceI {
  QOR_RTTI_DECL(QorKalModelSourceI, QorKalInputSourceI)
 public:
  QorKalModelSourceI(QorEnvI* env, const char* name);
  QorKalModelSourceI(QorEnvI* env, std::istream& stream, const char* name);
  ~QorKalModelSourceI() override;

  // Whether the opened source was a compiled model; it must have been opened.
  bool isCompiled() const;
  std::istream* openStream() override;
  void closeStream() override;

 private:
  std::istream* _construction = nullptr;
  QorKalDecompileStream* _decipher = nullptr;
  int _compiled = 0;  // 0 not opened yet, 1 compiled, 2 plain text
};

class QorKalCompilerI : public QorRtti {
  QOR_RTTI_DECL(QorKalCompilerI, QorRtti)
 public:
  explicit QorKalCompilerI(QorEnvI* env) : _env(env) {}
  // Writes the marker and the enciphered text of the source (up to its first NUL).
  void compile(const QorKalModelSourceI& source, std::ostream& out);
  static void MarkCompiled(std::ostream& out);
  // Consumes the marker when present; a partial marker is an old compiled model.
  static bool IsCompiled(std::istream& in);

 private:
  QorEnvI* _env;
};
