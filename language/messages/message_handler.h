// Four-severity reporting of the platform utilities, with its own small
// catalogue of start-up messages ("%0" and "%1" placeholders).
#pragma once

#include <list>
#include <map>
#include <string>

class QorKalMessageHandler {
public:
  virtual ~QorKalMessageHandler() = default;
  virtual void info(const char* key, const char* arg1, const char* arg2) = 0;
  virtual void warning(const char* key, const char* arg1, const char* arg2) = 0;
  virtual void error(const char* key, const char* arg1, const char* arg2) = 0;
  virtual void fatal(const char* key, const char* arg1, const char* arg2) = 0;
};

// Writes "LEVEL: text" lines on standard error and keeps them.
class QorKalDefaultMessageHandler : public QorKalMessageHandler {
public:
  QorKalDefaultMessageHandler() = default;
  ~QorKalDefaultMessageHandler() override = default;

  void info(const char* key, const char* arg1, const char* arg2) override;
  void warning(const char* key, const char* arg1, const char* arg2) override;
  void error(const char* key, const char* arg1, const char* arg2) override;
  // Reports, then throws std::runtime_error("FATAL:" + text).
  void fatal(const char* key, const char* arg1, const char* arg2) override;
  virtual void report(const char* level, const std::string& text);

  std::map<std::string, std::string>& getMessageCatalog();
  static std::string fixPlaceHolders(std::string text);
  std::string localize(const char* key, const char* arg1, const char* arg2);
  std::list<std::string>& getReportedMessages() { return _reported; }

private:
  bool _catalogFilled = false;
  std::map<std::string, std::string> _catalog;
  std::list<std::string> _reported;
};

// Drops everything.
class QorKalNullMessageHandler : public QorKalMessageHandler {
public:
  void info(const char*, const char*, const char*) override {}
  void warning(const char*, const char*, const char*) override {}
  void error(const char*, const char*, const char*) override {}
  void fatal(const char*, const char*, const char*) override {}
};
