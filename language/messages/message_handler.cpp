#include "language/messages/message_handler.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "language/util/logger.h"

namespace {

const char* const bootstrapCatalog[][2] = {
    {"BOOTSTRAP_BAD_WEMROOT_ENV",
     "WEMROOT_OVERRIDE environment variable is defined (%0), but does not point to a valid WEM "
     "installation -> ignored."},
    {"BOOTSTRAP_BAD_WEMROOT_LOADED",
     "We are running in a JVM that has already WEM loaded, but the WEM classes (%0) are not in a "
     "valid WEM installation -> ignored."},
    {"BOOTSTRAP_BAD_INSTALLER_JRE",
     "A JRE was set in WEM installer (%0), but does not point to a valid SUN/OSTREL JRE or JDK "
     "installation -> ignored."},
    {"BOOTSTRAP_BAD_JAVAHOME",
     "JAVA_HOME environment variable is defined (%0), but does not point to a valid SUN/OSTREL JRE "
     "or JDK installation -> ignored."},
    {"BOOTSTRAP_BAD_JAVAREGISTRY",
     "A JRE is declared in registry (%0), but does not point to a valid SUN/OSTREL JRE or JDK "
     "installation -> ignored."},
    {"BOOTSTRAP_BAD_JAVAPATH",
     "A java executable was found in PATH (%0), but does not point to a valid SUN/OSTREL JRE or JDK "
     "installation -> ignored."},
    {"BOOTSTRAP_BAD_JAVAWEM",
     "A JRE was found in WEM installation (%0), but does not point to a valid SUN/OSTREL JRE or JDK "
     "installation -> ignored."},
    {"BOOTSTRAP_BAD_KALROOT_ENV",
     "KALROOT_OVERRIDE environment variable is defined (%0), but does not point to a valid KAL "
     "installation -> ignored."},
    {"BOOTSTRAP_JAVA_CREATED_JVM",
     "Created Java Virtual Machine from \"%0\", with Java support classes from \"%1\""},
    {"BOOTSTRAP_JAVA_NO_JVM", "Can't find/create a valid Java Runtime Environment."},
    {"BOOTSTRAP_NO_KALROOT", "Can't find the KAL root directory"},
    {"BOOTSTRAP_NO_WEMROOT", "Can't find the WEM root directory, check WEM is installed"},
    {"BOOTSTRAP_NO_JVM", "No JVM running, see previous messages"},
    {"BOOTSTRAP_JAVA_ERR_GET_JVM", "Error loading a Java Runtime Environment: %0"},
    {"BOOTSTRAP_JAVA_ERR_CREATE_JVM",
     "Error creating Java Runtime Environment (did you set wrong parameters in WEMS_JAVA_ARGS?): %0"},
    {"BOOTSTRAP_LAUNCH_ERROR", "Error launching %0: %1"},
    {"BOOTSTRAP_ERROR_KALWEM_FALLBACK_KAL",
     "OSTREL VANTIX WEM was detected, but there was an error launching KAL-WEM IDE:\n%0\n(you can "
     "relaunch with -debug to have more details about the error).\nStarting in pure KAL mode."},
    {"BOOTSTRAP_ERROR_WEM_PLAYER",
     "OSTREL VANTIX WEM Studio failed to launch:\n%0\n(you can relaunch with -debug to have more "
     "details about the error).\nExiting."},
};

constexpr size_t localizeBufferSize = 10240;

}  // namespace

std::map<std::string, std::string>& QorKalDefaultMessageHandler::getMessageCatalog() {
  if (!_catalogFilled) {
    for (const auto& row : bootstrapCatalog) _catalog[row[0]] = fixPlaceHolders(row[1]);
    _catalogFilled = true;
  }
  return _catalog;
}

std::string QorKalDefaultMessageHandler::fixPlaceHolders(std::string text) {
  for (std::string::size_type at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] == '0' || text[at + 1] == '1')) text[at + 1] = 's';
  }
  return text;
}

std::string QorKalDefaultMessageHandler::localize(const char* key, const char* arg1, const char* arg2) {
  std::map<std::string, std::string>& catalog = getMessageCatalog();
  auto found = key ? catalog.find(key) : catalog.end();
  const char* first = arg1 ? arg1 : "";
  const char* second = arg2 ? arg2 : "";
  char buffer[localizeBufferSize];
  if (found != catalog.end() && !found->second.empty()) {
    // The format comes from the fixed catalogue above, never from the caller.
    std::snprintf(buffer, sizeof buffer, found->second.c_str(), first, second);
  } else {
    if (QorKalLogger::_enabled)
      QorKalLogger::log("Message ID:", key ? key : "", " not found in messages catalog");
    std::snprintf(buffer, sizeof buffer, "%s (%s;%s)", key ? key : "", first, second);
  }
  return std::string(buffer);
}

void QorKalDefaultMessageHandler::report(const char* level, const std::string& text) {
  std::string line = std::string(level) + ": " + text;
  std::cerr << line << '\n' << std::flush;
  _reported.push_back(line);
}

void QorKalDefaultMessageHandler::info(const char* key, const char* arg1, const char* arg2) {
  report("INFO", localize(key, arg1, arg2));
}

void QorKalDefaultMessageHandler::warning(const char* key, const char* arg1, const char* arg2) {
  report("WARNING", localize(key, arg1, arg2));
}

void QorKalDefaultMessageHandler::error(const char* key, const char* arg1, const char* arg2) {
  report("ERROR", localize(key, arg1, arg2));
}

void QorKalDefaultMessageHandler::fatal(const char* key, const char* arg1, const char* arg2) {
  std::string text = localize(key, arg1, arg2);
  report("FATAL", text);
  throw std::runtime_error("FATAL:" + text);
}
