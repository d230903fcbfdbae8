// The script extras of a model's script engine: environment variables, shell
// commands, and the file, output-file, output-string and file-system classes.
#pragma once

class QijVirtualMachine;

void QorKalScriptInitializeExtras(QijVirtualMachine& machine);
void QorKalScriptUninitializeExtras(QijVirtualMachine& machine);
