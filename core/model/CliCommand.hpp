#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// The command line that hands a reference to the command-line tool:
// "tovrin get " and the reference as one shell word, so that a POSIX shell
// passes it on exactly as given. Names come from QR codes and URIs, so the
// quoting must hold for any text.
std::string cliCommand(std::string_view reference);

} // namespace tovrin
