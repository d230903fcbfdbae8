// Start-up functions of the built-in libraries, called by the machine's
// constructor in this order.
#pragma once

#include "script/runtime/base.h"

void QijInitLibMsg(QijVirtualMachine* vm);
void QijInitLibConfig(QijVirtualMachine* vm);
void QijInitLibGC(QijVirtualMachine* vm);
void QijInitLibDebugPrint(QijVirtualMachine* vm);
void QijInitLibEval(QijVirtualMachine* vm);
void QijInitLibString(QijVirtualMachine* vm);
void QijInitLibArray(QijVirtualMachine* vm);
void QijInitLibMath(QijVirtualMachine* vm);
void QijInitLibBool(QijVirtualMachine* vm);
void QijInitLibNumber(QijVirtualMachine* vm);
void QijInitLibDebug(QijVirtualMachine* vm);
void QijInitLibObject(QijVirtualMachine* vm);
void QijInitLibDate(QijVirtualMachine* vm);

#include "script/runtime/hdata.h"

// Installs the toString method shared by the built-in prototypes.
void QijInstallToStringMethod(const QijHValuePtr& proto);
