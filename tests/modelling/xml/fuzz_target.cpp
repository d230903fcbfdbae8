// Entry point for a coverage-guided fuzzer of the XML reader (built as
// fuzz_xml when KAL_FUZZ is on). The unit tests replay the seed corpus
// through it: every read ends with a document or a located error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "modelling/xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QorXmlDocument doc;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (doc.readText(text)) {
    if (!doc.getRootElement()) std::abort();
    std::ostringstream out;
    doc.write(out);
    QorXmlDocument again;
    if (!again.readText(out.str())) std::abort();  // what the writer writes reads back
  } else {
    const QorXmlError& e = doc.getError();
    if (e.code < 1 || e.line < 1 || e.column < 1 || doc.getRootElement()) std::abort();
  }
  return 0;
}
