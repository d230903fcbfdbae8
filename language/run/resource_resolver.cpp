#include "language/run/resource_resolver.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/utils_mt.h"
#include "modelling/env/env.h"

QorKalResourceResolverI::DataFileReaderMaker QorKalResourceResolverI::_dataFileReaderMaker = nullptr;

namespace {

// A directory opens as a stream that can never be read: no file to give.
bool isDirectory(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool isPresent(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0;
}

struct UtilsDeleter {
  void operator()(QorKalUtilsMT* utils) const { delete utils; }
};

}  // namespace

void QorKalResourceResolverI::getSubstitutedResolverPaths(const char* base,
                                                          std::vector<const char*>& out) const {
  if (!_settings) return;
  const char* path = _settings->getResolverPath();
  if (!path || !*path) return;
  const std::string baseText = base ? base : "";
  std::unique_ptr<QorKalUtilsMT, UtilsDeleter> utils(
      QorKalUtilsMT::newInstance(_settings->getErrorHandler()));
  const std::string all = path;
  std::string::size_type start = 0;
  while (start < all.size()) {
    std::string::size_type end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string element = all.substr(start, end - start);
    start = end + 1;
    std::string::size_type at;
    std::string directory;
    if (utils->QorKalHasValidKALRoot() && (at = element.find("$KALROOT")) != std::string::npos) {
      directory = element.replace(at, 8, utils->QorKalGetKALRootDir());
    } else if (utils->QorKalIsWEMEnabled() && (at = element.find("$WEMROOT")) != std::string::npos) {
      directory = element.replace(at, 8, utils->QorKalGetWEMRootDir());
    } else {
      directory = QorKalBuildSourceName(element, baseText);
    }
    out.push_back(_env->intern(directory.c_str()));
  }
}

const char* QorKalResourceResolverI::resolvePath(const char* base, const char* name) {
  if (!name) return name;
  const char* beside = QorKalBuildSourceName(_env, name, base);
  if (QorKalFileExists(beside)) return beside;
  std::vector<const char*> directories;
  getSubstitutedResolverPaths(base, directories);
  for (const char* directory : directories) {
    std::string candidate = std::string(directory) + "/" + name;
    if (QorKalFileExists(candidate.c_str()))
      return _env->intern(QorKalNormalizePath(candidate).c_str());
  }
  return name;
}

std::istream* QorKalResourceResolverBaseI::doResolveStream(const char* base, const char* name) {
  const char* path = resolvePath(base, name);
  std::unique_ptr<std::ifstream> stream(new std::ifstream);
  if (path && !isDirectory(path)) stream->open(path, std::ios::in | std::ios::binary);
  if (stream->is_open()) return stream.release();
  stream.reset();
  int line = -1;
  if (_settings && _settings->getVirtualMachine() && QorKalSettingsI::_scriptServices.currentLine)
    line = QorKalSettingsI::_scriptServices.currentLine(_settings->getVirtualMachine());
  // Something there that cannot be read (a directory, no permission) is not "not found".
  QorKalExceptionImpl failure(isPresent(path) ? QorKalMessages::SCRIPTING_STREAM_READ_ERROR : QorKalMessages::SOURCE_NOFILE,
                              path ? path : "");
  failure.setLocation(QorKalLocationI::GetLocation(_env, line, 1, 1, 1, name));
  throw failure;
}

QorKalModelSourceI* QorKalResourceResolverI::resolveModelSource(const char* base, const char* name) {
  const char* path = resolvePath(base, name);
  std::unique_ptr<std::istream> stream(resolveStream(base, name));
  if (!stream) throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, name ? name : "");
  QorKalModelSourceI* source = new QorKalModelSourceI(_env, path);
  source->setStream(stream.release());
  return source;
}

QorKalDataFileReaderI* QorKalResourceResolverI::resolveDataSource(const char* base, const char* name) {
  const char* path = resolvePath(base, name);
  std::unique_ptr<std::istream> stream(resolveStream(base, name));
  if (!stream) throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, name ? name : "");
  if (!_dataFileReaderMaker)
    throw QorKalInternal("no data file reader installed", "resource_resolver.cpp", __LINE__);
  return _dataFileReaderMaker(_env, path, stream.release());
}
