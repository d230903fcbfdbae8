// links: kal_data
// Parses a generated data text of about 50 MB (a 2-D float array and a tuple
// set) into a handler that only counts what it receives, and reports MB/s.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "modelling/env/env.h"
#include "src/data/data_handler.h"
#include "src/data/data_parser.h"

namespace {

class CountingHandler : public QorKalDataConnectionHandlerI {
 public:
  explicit CountingHandler(QorEnvI* env) : QorKalDataConnectionHandlerI(env) {}
  long items = 0, elements = 0, tuples = 0;
  void startElement(char const*, long) override { ++elements; }
  void endElement() override {}
  void setElement(QorKalElementI&) override {}
  void startArray() override {}
  void endArray() override {}
  void startIndexedArray() override {}
  void endIndexedArray() override {}
  void startTuple() override { ++tuples; }
  void endTuple() override {}
  void startNamedTuple() override { ++tuples; }
  void endNamedTuple() override {}
  void startSet() override {}
  void endSet() override {}
  void setItemIntIndex(long) override {}
  void setItemNumIndex(double) override {}
  void setItemStringIndex(char const*) override {}
  void setItemName(char const*) override {}
  void startItemTupleIndex() override {}
  void endItemTupleIndex() override {}
  void addIntItem(long) override { ++items; }
  void addNumItem(double) override { ++items; }
  void addStringItem(char const*) override { ++items; }
  QorKalElementI* getElement(char const*) const override { return nullptr; }
  void sheetConnection(char const*, char const*) override {}
  void sheetReadElement(char const*, char const*, char const*) override {}
  void sheetWriteElement(char const*, char const*, char const*) override {}
  long handlesCustom(char const*) override { return 0; }
  void customConnection(char const*, char const*, char const*, char const*) override {}
  void customReadElement(char const*, char const*, char const*, char const*) override {}
  void customPublishElement(char const*, char const*, char const*, char const*) override {}
};

}  // namespace

int main() {
  std::string text;
  text.reserve(52 << 20);
  char buf[64];
  const int n = 1800;
  text += "a = [\n";
  for (int i = 0; i < n; ++i) {
    text += "[";
    for (int j = 0; j < n; ++j) {
      std::snprintf(buf, sizeof buf, "%s%.4f", j ? " " : "", ((i * 31 + j * 17) % 10007) / 13.0);
      text += buf;
    }
    text += i + 1 < n ? "],\n" : "]\n";
  }
  text += "];\nroutes = {\n";
  for (int k = 0; text.size() < (50u << 20); ++k) {
    std::snprintf(buf, sizeof buf, "<%d, \"city%d\", %.2f>\n", k, k % 977, (k % 1000) / 3.0);
    text += buf;
  }
  text += "};\n";
  const double mb = text.size() / 1048576.0;

  QorEnv env;
  {
  QorKalDefaultErrorHandlerI errors(env.getImpl());
  CountingHandler handler(env.getImpl());
  std::istringstream in(text);
  auto t0 = std::chrono::steady_clock::now();
  QorKalDataParser parser(errors, handler);
  parser.parse(in, "bench.dat");
  auto t1 = std::chrono::steady_clock::now();
  const double s = std::chrono::duration<double>(t1 - t0).count();
  std::printf("data text %.1f MB: %ld elements, %ld items, %ld tuples\n", mb, handler.elements, handler.items,
              handler.tuples);
  std::printf("parse %.3f s, %.1f MB/s, %.0f ns/item\n", s, mb / s, 1e9 * s / (double)handler.items);
  }
  env.end();
  return 0;
}
