// Exceptions raised by the language types.
#pragma once

#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "modelling/env/exceptions.h"
