// Turns a requested name and the requesting file into a path and an open
// input stream: beside the requesting file first, then along the settings'
// resolver path (';' separated, "$KALROOT" and "$WEMROOT" substituted).
#pragma once

#include <iosfwd>
#include <vector>

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalSettingsI;
class QorKalModelSourceI;
class QorKalDataFileReaderI;

class QorKalResourceResolverI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalResourceResolverI, QorRttiEnvObjectI)
public:
  // Makes the reader of a data file over a stream it takes over. The data
  // layer sits above this library and installs it; while null, data sources
  // cannot be resolved.
  typedef QorKalDataFileReaderI* (*DataFileReaderMaker)(QorEnvI* env, const char* path,
                                                        std::istream* stream);
  static DataFileReaderMaker _dataFileReaderMaker;

  explicit QorKalResourceResolverI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalResourceResolverI() override = default;

  void setKalSettings(QorKalSettingsI* settings) { _settings = settings; }
  QorKalSettingsI* getKalSettings() const { return _settings; }

  // A new stream that the caller owns.
  virtual std::istream* doResolveStream(const char* base, const char* name) = 0;
  // The path of the first existing candidate (an environment symbol), or name itself.
  virtual const char* resolvePath(const char* base, const char* name) = 0;

  std::istream* resolveStream(const char* base, const char* name) {
    return doResolveStream(base, name);
  }
  // Appends the directories of the resolver path, placed against base.
  void getSubstitutedResolverPaths(const char* base, std::vector<const char*>& out) const;
  // New sources over the resolved file; the caller owns them.
  QorKalModelSourceI* resolveModelSource(const char* base, const char* name);
  QorKalDataFileReaderI* resolveDataSource(const char* base, const char* name);

protected:
  QorKalSettingsI* _settings = nullptr;
};

// The default resolver: files of the file system.
class QorKalResourceResolverBaseI : public QorKalResourceResolverI {
public:
  explicit QorKalResourceResolverBaseI(QorEnvI* env) : QorKalResourceResolverI(env) {}
  std::istream* doResolveStream(const char* base, const char* name) override;
  const char* resolvePath(const char* base, const char* name) override {
    return QorKalResourceResolverI::resolvePath(base, name);
  }
};

// Public handle.
class QorKalResourceResolver {
public:
  QorKalResourceResolver(QorKalResourceResolverBaseI* impl = nullptr) : _impl(impl) {}
  QorKalResourceResolverBaseI* getImpl() const { return _impl; }

private:
  QorKalResourceResolverBaseI* _impl;
};
