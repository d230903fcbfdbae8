#include "script/runtime/libs.h"
void QijInitLibMsg(QijVirtualMachine*) {}
void QijInitLibConfig(QijVirtualMachine*) {}
void QijInitLibGC(QijVirtualMachine*) {}
void QijInitLibDebugPrint(QijVirtualMachine*) {}
void QijInitLibEval(QijVirtualMachine*) {}
void QijInitLibString(QijVirtualMachine*) {}
void QijInitLibArray(QijVirtualMachine*) {}
void QijInitLibMath(QijVirtualMachine*) {}
void QijInitLibBool(QijVirtualMachine*) {}
void QijInitLibNumber(QijVirtualMachine*) {}
void QijInitLibDebug(QijVirtualMachine*) {}
void QijInitLibObject(QijVirtualMachine*) {}
void QijInitLibDate(QijVirtualMachine*) {}
