// File-system paths with either separator, and JSON text output.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <ostream>
#include <string>

class QorKalPath {
public:
  QorKalPath(const char* path) : _path(path ? path : "") {}
  QorKalPath(const std::string& path) : _path(path) {}
  virtual ~QorKalPath() = default;

  static bool IsSeparator(char c) { return c == '/' || c == '\\'; }
  static char GetSystemSeparator() { return '/'; }

  const std::string& getPath() const { return _path; }
  char getPreferredSeparator() const;
  std::string getNormalizedPath() const;
  bool exists() const;
  bool isDirectory() const;
  bool hasExtension(const std::string& text) const;
  bool hasExtension(const char* text) const;
  virtual void display(std::ostream& out) const;

  // Lists the entries of a directory (names only, "." and ".." skipped).
  class SubDirectoryIterator {
  public:
    static const std::string DOT_ENTRY;
    static const std::string DOT_DOT_ENTRY;

    explicit SubDirectoryIterator(const QorKalPath& path);
    ~SubDirectoryIterator() { close(); }
    SubDirectoryIterator(const SubDirectoryIterator&) = delete;
    SubDirectoryIterator& operator=(const SubDirectoryIterator&) = delete;

    void init();
    void next();
    bool ok() const { return _valid && !_current.empty(); }
    const std::string& operator*() const { return _current; }
    SubDirectoryIterator& operator++() {
      if (ok()) next();
      return *this;
    }
    void close();

  private:
    const std::string& _path;
    bool _valid = false;
    std::string _current;
    DIR* _dir = nullptr;
    struct dirent* _entry = nullptr;
  };

private:
  std::string _path;
};

QorKalPath operator+(const QorKalPath& left, const std::string& text);
std::ostream& operator<<(std::ostream& out, const QorKalPath& path);

class QorKalStringUtils {
public:
  static std::string QuoteForJSON(const std::string& text, char quote = '"');
};

class QorKalJSONUtils {
public:
  static const char QUOTE;
  static std::ostream& PrintBeginAggregate(std::ostream& out);
  static std::ostream& PrintEndAggregate(std::ostream& out);
  static std::ostream& PrintQuotedName(std::ostream& out, const char* text);
  static std::ostream& PrintField(std::ostream& out, const char* name, const char* text, bool first);
  static std::ostream& PrintField(std::ostream& out, const char* name, int64_t number, bool first);
};
