#include "language/typecheck/outline_listener_base.h"

#include "language/elements/model_definition.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"

QorKalOutlineListenerBaseI::QorKalOutlineListenerBaseI(QorEnvI* e, QorKalModelDefinitionI* definition, long v)
    : env(e), modelDefinition(definition), verbose(v) {
  if (!modelDefinition) throw QorKalImplMissing(__FILE__, __LINE__);
  modelDefinition->addOutlineListener(*this);
}

QorKalOutlineListenerBaseI::~QorKalOutlineListenerBaseI() {
  // While the environment ends, the model definition may be gone already.
  if (env && env->isEnding()) return;
  modelDefinition->removeOutlineListener(*this);
}
