// One invocation of kalrun: arguments in, exit status out.
#pragma once

int QorKalRunMainZtrLpGen(int argc, const char** argv);

// Deletes the language runtime's reference-count manager held by an
// environment; installed by the layer that owns that manager.
extern void (*QorKalDeleteRefCountManager)(void* manager);
