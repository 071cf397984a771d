#pragma once

#include <string>

namespace tovrin {

// A new random UUID (version 4) in lower-case canonical form, 36 characters.
// Throws RandomSourceError when the random source fails, rather than hand out
// a guessable id.
std::string newItemId();

} // namespace tovrin
