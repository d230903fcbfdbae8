// Eval library: eval and loadFile.
#include <sstream>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/config.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"

QIJ_NATIVE(QijPrimEval) {
  const QijHValuePtr& x = static_cast<QijArgFrameX*>(argFrame)->first;
  if (x->getType() != QIJ_TYPE_STRING) {
    result = x;
    return QIJ_STAT_OK;
  }
  QijHStringPtr text;
  x->toStringDefault(text);
  QijPositionRecord record(0, 1, 0);
  QijStrInputStream stream(text->getStringU(), &record);
  QijHSourceDescPtr src(new QijHEvalSource(vm, text));
  QijCompilerInput input(&stream, src);
  QijErrorList errors;
  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(vm));
  QijCommandThunk* thunk = nullptr;
  {
    QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_EVAL, vm->getEnvironment(), varSet);
    QijTokenizer tokenizer(vm, &stream);
    QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
    int empty = 0, interrupted = 0, complete = 0;
    thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
  }
  if (thunk) {
    QijStatus s = thunk->run(vm, result);
    delete thunk;
    return s;
  }
  QijCompilerError* cerror = errors.getFirstSevereError();
  if (!cerror) {
    QijConfig::AssertFailed("cerror != NULL", "src/libeval", 90);
    return vm->returnError(RT_EVAL_COMPILATION, "");
  }
  std::ostringstream t;
  cerror->printMessage(t, &input, 0, 0);
  return vm->returnError(RT_EVAL_COMPILATION, t.str().c_str());
}

QIJ_NATIVE(QijPrimLoadFile) {
  const char* nameText = static_cast<QijArgFrameS*>(argFrame)->first->getStringU();
  char* path = vm->findFile(nameText);
  if (!path) return vm->returnError(RT_CANNOT_FIND_FILE, nameText);
  QijStatus s = vm->loadScript(path, result, 0);
  delete[] path;
  return s;
}

void QijInitLibEval(QijVirtualMachine* vm) {
  const QijHValuePtr& g = vm->getGlobalObject();
  QijHPrimStatic::Install(vm, "eval", new QijFunWrapperX, QijPrimEval, g);
  QijHPrimStatic::Install(vm, "loadFile", new QijFunWrapperS, QijPrimLoadFile, g);
}
