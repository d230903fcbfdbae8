// The scripting object of a model instance lives above this layer; the
// instance reaches it through this interface and a maker that the script
// layer registers. Without a maker the instance has no scripting and no main.
#pragma once

class QorKalModelI;

class QorKalScriptingBase {
public:
  virtual ~QorKalScriptingBase() {}
  // Whether the model holds a script main block.
  virtual bool hasMain() const = 0;
  // Runs the main block and answers its result.
  virtual long executeMain() = 0;
  // Raised while post-processing runs.
  virtual void setPostProcessing(bool on) = 0;
};

// Makes the scripting object of an instance with plain new; the instance owns
// and deletes the result.
typedef QorKalScriptingBase* (*QorKalScriptingMaker)(QorKalModelI& instance);

// Installed once by the script layer; a null maker removes it.
void QorKalSetScriptingMaker(QorKalScriptingMaker maker);
QorKalScriptingMaker QorKalGetScriptingMaker();
