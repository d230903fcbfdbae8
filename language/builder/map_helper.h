// The array helper as the model builder uses it.
#pragma once

#include "language/elements/map_helper.h"
