// links: kal_language
// Compiles (parses and type-checks) a generated model of 20,000 lines:
// ranges, data read from a data source and written inline, tuple types with
// keys and tuple sets, dvars and dexprs, labelled constraint blocks with
// foralls and filters, and script blocks. Reports lines per second. There is
// no peer program to compare with on this machine; the ratio line says so.
#include <chrono>
#include <exception>
#include <cstdio>
#include <sstream>
#include <string>

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "modelling/env/env.h"

namespace {

// One block of 25 lines over its own names.
void appendBlock(std::string& text, int k) {
  std::string s = std::to_string(k);
  text += "// block " + s + "\n";
  text += "int n" + s + " = " + std::to_string(3 + k % 5) + ";\n";
  text += "range R" + s + " = 1..n" + s + ";\n";
  text += "float cost" + s + "[R" + s + "] = ...;\n";
  text += "int cap" + s + "[i in R" + s + "] = i * 2 + " + std::to_string(k % 7) + ";\n";
  text += "float grid" + s + "[R" + s + "][1..2] = ...;\n";
  text += "tuple Arc" + s + " {\n";
  text += "  key int src;\n";
  text += "  key int dst;\n";
  text += "  float length;\n";
  text += "}\n";
  text += "{Arc" + s + "} arcs" + s + " = ...;\n";
  text += "{string} names" + s + " = {\"a" + s + "\", \"b" + s + "\"};\n";
  text += "dvar float+ x" + s + "[R" + s + "];\n";
  text += "dvar int y" + s + "[R" + s + "] in 0..10;\n";
  text += "dvar boolean open" + s + "[R" + s + "];\n";
  text += "dexpr float total" + s + " = sum(i in R" + s + ") cost" + s + "[i] * x" + s + "[i];\n";
  text += "constraint limits" + s + "[R" + s + "];\n";
  text += "execute prepare" + s + " {\n";
  text += "  var count = 0;\n";
  text += "  for (var i in R" + s + ") count += i;\n";
  text += "}\n";
  text += "float w" + s + " = sum(a in arcs" + s + " : a.length > 0) a.length + card(names" + s + ");\n";
  text += "int big" + s + " = max(i in R" + s + " : i mod 2 == 0) (i > 2 ? cap" + s + "[i] : 0);\n";
}

void appendConstraints(std::string& text, int k) {
  std::string s = std::to_string(k);
  text += "  forall(i in R" + s + " : cap" + s + "[i] > 1)\n";
  text += "    limits" + s + "[i] = x" + s + "[i] + y" + s + "[i] <= cap" + s + "[i] * open" + s + "[i];\n";
  text += "  sum" + s + ": sum(i in R" + s + ") x" + s + "[i] >= n" + s + ";\n";
  text += "  if (n" + s + " > 3) y" + s + "[1] >= 1; else y" + s + "[1] == 0;\n";
}

}  // namespace

int main() {
  const int blocks = 720;  // 25 lines each, plus 4 constraint lines each
  std::string text;
  text.reserve(4 << 20);
  for (int k = 0; k < blocks; ++k) appendBlock(text, k);
  text += "minimize sum(k in 1..2) k;\n";
  text += "subject to {\n";
  for (int k = 0; k < blocks; ++k) appendConstraints(text, k);
  text += "}\n";
  long lines = 0;
  for (char c : text) lines += c == '\n';

  QorEnv env;
  double seconds = 0;
  bool ok = false;
  {
    QorKalDefaultErrorHandlerI errors(env.getImpl());
    std::istringstream in(text);
    QorKalModelSourceI source(env.getImpl(), in, "bench.mod");
    QorKalModelDefinitionI definition(source, errors);
    auto t0 = std::chrono::steady_clock::now();
    try {
      ok = definition.read();
    } catch (const std::exception&) {
      ok = false;
    }
    auto t1 = std::chrono::steady_clock::now();
    seconds = std::chrono::duration<double>(t1 - t0).count();
  }
  env.end();
  if (!ok) {
    std::printf("the generated model did not compile\n");
    return 1;
  }
  std::printf("model %ld lines, %.2f MB: compiled in %.3f s, %.0f lines/s\n", lines, text.size() / 1048576.0,
              seconds, lines / seconds);
  std::printf("ratio to peer: n/a (no peer program on this machine)\n");
  return 0;
}
