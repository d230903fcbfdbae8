// Printers of integer arrays; the node dumps are members of QacLaModel.
#pragma once

#include <iosfwd>

#include "engine/core/memory/ext_array.h"

std::ostream& operator<<(std::ostream& out, const QacZTRExtArray<long>& array);
