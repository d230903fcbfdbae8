// Entry point for a coverage-guided fuzzer of the engine model text reader
// and writer (built as fuzz_ztr when KAL_FUZZ is on). The unit tests call it
// on mutated corpus texts.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/params/instance_parameter_access.h"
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
  static QacSimpleAllocator allocator(nullptr, "fuzz catalog");
  static QacCatalog engineCatalog(&allocator);
  QacStandaloneParameterSet parameters(engineCatalog.getParameterCatalog());
  // Includes would reach the file system.
  parameters.setFastIntParameter(110, 1);  // ForbidIncludeDirective
  QacLaModelReader reader(&model, &parameters);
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
