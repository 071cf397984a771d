#pragma once

#include <string_view>

namespace tovrin::testing {

// True for an id as newItemId makes them: a version 4 UUID in lower-case
// canonical form, xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx.
inline bool isNewItemId(std::string_view id) {
    if (id.size() != 36 || id[14] != '4' || std::string_view("89ab").find(id[19]) == id.npos) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? id[i] != '-' : std::string_view("0123456789abcdef").find(id[i]) == id.npos) {
            return false;
        }
    }
    return true;
}

} // namespace tovrin::testing
