// Writing an engine's model in the text format, to a stream or a .ztr file.
#include <cstring>
#include <fstream>
#include <ostream>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/text/writer.h"

QacLaModel* QacCPEngineI::layerModel() const { return _cpi ? _cpi->getLayerModel() : nullptr; }

void QacCPEngineI::writeModel(std::ostream& stream, QacLaModel* model, long exportMode) {
  if (!stream) throw QacLaErrorReporter::exceptionModelWriteError();
  if (!model) throw QacLaErrorReporter::exceptionNoModelPresent();
  // Workers of one process write one at a time.
  QacParallel::Lock();
  try {
    QacLaModelWriterI writer(model);
    if (exportMode) writer.setForm(QacLaModelWriterI::Export);
    writer.write(stream, this);
  } catch (...) {
    QacParallel::Unlock();
    throw;
  }
  QacParallel::Unlock();
  if (!stream) throw QacLaErrorReporter::exceptionModelWriteError();
}

void QacCPEngineI::writeModel(const char* fileName, QacLaModel* model, long exportMode) {
  const size_t length = fileName ? std::strlen(fileName) : 0;
  if (length < 4 || std::strcmp(fileName + length - 4, ".ztr") != 0)
    throw QacException(-1, "File name must have .ztr extension.");
  std::ofstream file(fileName);
  if (!file) throw QacLaErrorReporter::exceptionOpeningFileForExport(fileName);
  writeModel(file, model, exportMode);
}
