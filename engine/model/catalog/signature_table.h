// The rows of the built-in signatures and how families of signature classes
// are registered over them.
#pragma once

#include <string>
#include <vector>

#include "engine/model/catalog/signature.h"

constexpr int QacLaNbBuiltinSignatures = 366;
extern const QacLaSignatureRow QacLaSignatureRows[QacLaNbBuiltinSignatures];

// What a prototype says: "R name(F p, F p = d, ...)", "R name(...)",
// "R name[E,..]", "R = A op B", "R = op A" or "R =  A" (the constants).
struct QacLaPrototype {
  std::string name;
  QacLaFlavor resultFlavor = QacLaFlavor::Unknown;
  std::vector<uint8_t> specs;
  std::vector<double> defaults;  // one per optional parameter
  std::vector<uint8_t> rangeRules;  // per parameter: QacLaSignature::RangeRule, empty when all are None
  int64_t minParams = 0;
  bool freeArguments = false;
  QacLaFlavor elementFlavor = QacLaFlavor::Unknown;
};
// False when the text is none of these forms or names an unknown flavor.
bool QacLaParsePrototype(const char* prototype, QacLaPrototype& out);

// Families register the classes of their signatures by class name. A row
// whose class no family registers gets a placeholder whose every operation
// raises "Not implemented" naming its prototype.
class QacLaSignatureFamilies {
 public:
  using Maker = QacLaSignature* (*)(const QacLaSignatureData& data);
  template <class S>
  void add(const char* className) {
    set(className, [](const QacLaSignatureData& d) -> QacLaSignature* { return new S(d); });
  }
  void set(const char* className, Maker maker);
  Maker getMaker(int row) const { return _makers[row]; }

 private:
  Maker _makers[QacLaNbBuiltinSignatures] = {};
};

// Every family of the engine, in one list (signature_families.cpp).
void QacLaRegisterSignatureFamilies(QacLaSignatureFamilies& families);

// The stand-in for a signature whose family is not built.
class QacLaPendingSignature : public QacLaSignature {
 public:
  using QacLaSignature::QacLaSignature;
  bool doCheckObject(const QacLaObject* node) const override;
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override;
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override;
  void convert(QacLaCPConverter* converter, const QacLaObject* node) const override;
  void linConvert(QacsLinearizerI* linearizer, QacLaCPConverter* converter, const QacLaObject* node) const override;
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override;
  void kestrixConvert(QacLaKxConverter* converter, const QacLaObject* node) const override;
  void lsConvert(QacLaLSConverter* converter, const QacLaObject* node) const override;

 protected:
  [[noreturn]] void stop() const;
};
