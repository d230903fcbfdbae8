// Entry point for a coverage-guided fuzzer of the script tokenizer, parser
// and compiler (built as fuzz_script when KAL_FUZZ is on). The unit tests call
// it on the seed corpus.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/rcode.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  QijConfig::SetRunGCOnVMDestruction(1);
  QijVirtualMachine* vm = new QijVirtualMachine();
  {
    QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(vm));
    QijPositionRecord record(0, 1, 0);
    QijStrInputStream stream(text.c_str(), &record);
    QijHSourceDescPtr source(new QijHGenericSource(vm));
    QijCompilerInput input(&stream, source);
    QijErrorList errors;
    int empty = 0, interrupted = 0, complete = 0;
    QijCommandThunk* thunk;
    {
      QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_SCRIPT, vm->getGlobalEnvironment(), varSet);
      QijTokenizer tokenizer(vm, &stream);
      QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
      thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
    }
    delete thunk;
  }
  vm->GC();
  delete vm;
  return 0;
}
