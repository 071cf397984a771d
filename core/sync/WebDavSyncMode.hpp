#pragma once

#include "core/base/RawValue.hpp"

#include <utility>

namespace tovrin {

enum class WebDavSyncMode {
    bidirectional, // fetch, merge, upload conditionally, commit the merge locally
    pull,          // fetch and merge into the local vault; nothing is uploaded
    push,          // upload the local vault unconditionally; nothing is fetched
};

template <> struct EnumRawValues<WebDavSyncMode> {
    static constexpr std::pair<WebDavSyncMode, std::string_view> values[] = {
        {WebDavSyncMode::bidirectional, "now"},
        {WebDavSyncMode::pull, "pull"},
        {WebDavSyncMode::push, "push"},
    };
};

} // namespace tovrin
