// Entry point for a coverage-guided fuzzer of the engine model text reader
// and writer (built as fuzz_ztr when KAL_FUZZ is on). The unit tests call it
// on mutated corpus texts.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"
#include "engine/model/text/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  QacLaErrorReporter reporter;
  reporter._printWarnings = 0;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "fuzz");
  QacLaReaderSettings settings;
  // Includes would reach the file system.
  settings.forbidIncludeDirective = true;
  QacLaModelReader reader(&model, settings);
  try {
    // A model read cleanly is written again: the writer meets what the
    // reader built.
    if (reader.readText(text, "fuzz.ztr")) {
      std::ostringstream out;
      QacLaModelWriterI writer(&model);
      writer.write(out);
    }
  } catch (const QacException&) {
    // an engine exception is a report, not a crash
  }
  return 0;
}
