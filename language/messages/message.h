// Message objects: a key plus its parameter texts, localised on demand.
#pragma once

#include <string>
#include <vector>

#include "language/messages/messages.h"

class QorException;

class QorKalMessage {
public:
  virtual ~QorKalMessage() = default;
  virtual const char* getLocalized() const = 0;
  virtual const char* getMessageCatalogId() const = 0;
};

class QorKalMessageImpl : public QorKalMessage {
public:
  explicit QorKalMessageImpl(const QorKalMessages::Key& key);
  QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0);
  QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1);
  QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1,
                    const std::string& p2);
  // A modelling-layer exception as "Exception from ... Korvel: <text>."
  explicit QorKalMessageImpl(const QorException& exception);
  QorKalMessageImpl(const QorKalMessageImpl& other);
  QorKalMessageImpl& operator=(const QorKalMessageImpl& other);
  ~QorKalMessageImpl() override;

  void addParameter(const std::string& text);
  void addParameter(const char* text);
  void addParameter(int value);
  void addParameter(long value);
  void addParameter(long long value);
  void addParameter(float value);
  void addParameter(double value);

  const char* getLocalized() const override;
  const char* getMessageCatalogId() const override { return _key.getCatalogId(); }
  // Key text, then "(p0,p1,...)" when there are parameters.
  std::string toString() const;

  const QorKalMessages::Key& getKey() const { return _key; }
  const std::vector<std::string>& getParameters() const { return _parameters; }

private:
  void dropCache();

  mutable char* _localized = nullptr;
  // Kept by value: a key made at run time by GetKey need not outlive the message.
  QorKalMessages::Key _key;
  std::vector<std::string> _parameters;
};
