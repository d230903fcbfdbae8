// Entry point for a coverage-guided fuzzer of the data scanner and parser
// (built as fuzz_data when KAL_FUZZ is on). The unit tests call it on the
// seed corpus.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "modelling/env/env.h"
#include "src/data/data_handler.h"
#include "src/data/data_parser.h"

namespace {
// Accepts every call; connections whose kind starts with X count as custom.
class AcceptingHandler : public QorKalDataConnectionHandlerI {
 public:
  explicit AcceptingHandler(QorEnvI* env) : QorKalDataConnectionHandlerI(env) {}
  void startElement(char const*, long) override {}
  void endElement() override {}
  void setElement(QorKalElementI&) override {}
  void startArray() override {}
  void endArray() override {}
  void startIndexedArray() override {}
  void endIndexedArray() override {}
  void startTuple() override {}
  void endTuple() override {}
  void startNamedTuple() override {}
  void endNamedTuple() override {}
  void startSet() override {}
  void endSet() override {}
  void setItemIntIndex(long) override {}
  void setItemNumIndex(double) override {}
  void setItemStringIndex(char const*) override {}
  void setItemName(char const*) override {}
  void startItemTupleIndex() override {}
  void endItemTupleIndex() override {}
  void addIntItem(long) override {}
  void addNumItem(double) override {}
  void addStringItem(char const*) override {}
  QorKalElementI* getElement(char const*) const override { return nullptr; }
  void executePrepare(char const*) override {}
  void sheetConnection(char const*, char const*) override {}
  void sheetReadElement(char const*, char const*, char const*) override {}
  void sheetWriteElement(char const*, char const*, char const*) override {}
  long handlesCustom(char const* kind) override { return kind && kind[0] == 'X'; }
  void customConnection(char const*, char const*, char const*, char const*) override {}
  void customReadElement(char const*, char const*, char const*, char const*) override {}
  void customPublishElement(char const*, char const*, char const*, char const*) override {}
};

class QuietHandler : public QorKalErrorHandlerI {
 public:
  explicit QuietHandler(QorEnvI* env) : QorKalErrorHandlerI(env) {}
  bool handleFatal(const QorKalMessage&, const QorKalLocationI&) override { return false; }
  bool handleError(const QorKalMessage&, const QorKalLocationI&) override { return true; }
  bool handleWarning(const QorKalMessage&, const QorKalLocationI&) override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QorEnv env;
  {
    QuietHandler errors(env.getImpl());
    AcceptingHandler handler(env.getImpl());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
      QorKalDataParser parser(errors, handler);
      parser.parse(in, "fuzz.dat");
    } catch (const QorQuietException&) {
      // a fatal report ends the read
    }
  }
  env.end();
  return 0;
}
