#pragma once
// Checks a text resource ('RSTR', 'RALR', 'RMNU') against the grammar the
// program's string manager parses. Everything the program would only report
// at run time (a text without an index, an index of 1000 or more, a second
// text for one index, a missing '}', an unknown escape, a text over 3000
// characters) is an error here, so a broken text never reaches the program.

#include <string>

#include "Diagnostics.h"

namespace rescomp {

// `bytes` are the resource's Mac Roman bytes; lines count LF bytes from 1.
// Returns true when the text is well formed.
bool CheckTextResource(const std::string& bytes, const std::string& fileName, CDiagnostics* diagnostics);

}  // namespace rescomp
