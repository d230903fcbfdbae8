// Loading and running script text: files, strings and compiler inputs.
#include <fstream>
#include <sstream>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijStatus QijVirtualMachine::loadScript(const char* path, QijHValuePtr& result, int flags) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return returnError(RT_CANNOT_READ_FILE, path);
  QijPositionRecord record(0, 1, 0);
  int size = QijConfig::GetStreamBufferSize();
  if (size < 17) size = 17;
  QijIstreamInputStream stream(in, &record, size);
  QijHSourceDescPtr src(new QijHFileSource(this, path));
  QijCompilerInput input(&stream, src);
  return loadScript(input, result, flags);
}

QijStatus QijVirtualMachine::runString(const char* text, QijHValuePtr& result, int flags) {
  QijPositionRecord record(0, 1, 0);
  QijStrInputStream stream(text, &record);
  QijHSourceDescPtr src(new QijHGenericSource(this));
  QijCompilerInput input(&stream, src);
  return loadScript(input, result, flags);
}

QijStatus QijVirtualMachine::loadScript(QijCompilerInput& input, QijHValuePtr& result, int flags) {
  QijErrorList errors;
  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(this));
  QijCommandThunk* thunk = nullptr;
  {
    QijCommandCompContext context(this, &input, &errors, QIJ_INVOKER_SCRIPT, _globalEnv, varSet);
    context._functionsOnly = flags;
    QijTokenizer tokenizer(this, input.getStream());
    QijStdParser parser(this, &tokenizer, _tempHeap);
    int empty = 0, interrupted = 0, complete = 0;
    thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
  }
  if (thunk) {
    QijStatus s = thunk->run(this, result);
    delete thunk;
    return s;
  }
  QijCompilerError* cerror = errors.getFirstSevereError();
  if (!cerror) {
    QijConfig::AssertFailed("cerror != NULL", "src/vmrun", 765);
    return returnError(RT_LOAD_COMPILATION, "");
  }
  std::ostringstream text;
  cerror->printMessage(text, &input, 1, 0);
  return returnError(RT_LOAD_COMPILATION, text.str().c_str());
}
