// One invocation of kalrun: arguments in, exit status out.
#pragma once

class QorEnv;
class QorKalCommandLine;
class QorKalRunZtrLp;

int QorKalRunMainZtrLpGen(int argc, const char** argv);

// Makes the runner of an invocation; null means the plain run driver. The
// benchmark runner and the tests put their own maker here.
extern QorKalRunZtrLp* (*QorKalMakeRunner)(QorEnv& env, QorKalCommandLine& commandLine);

// Deletes the language runtime's reference-count manager held by an
// environment; installed by the layer that owns that manager.
extern void (*QorKalDeleteRefCountManager)(void* manager);
void QorKalInstallServices();
