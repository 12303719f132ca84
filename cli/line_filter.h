// The stream form of the tool: lines "POSTAL<TAB>ADDRESS" in, one result line
// out for every line in, in order. A failed line gives an empty output line and
// a message "line N: reason", so the output always lines up with the input.
#pragma once

#include "cli/show.h"

#include <cstdio>

namespace kasutama_cli {

// True when every line made a barcode (or there were no lines).
bool FilterLines(std::FILE* in, std::FILE* out, std::FILE* err, Show show);

} // namespace kasutama_cli
