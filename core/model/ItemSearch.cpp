#include "core/model/ItemSearch.hpp"

#include "core/base/Text.hpp"

namespace tovrin {
namespace {

bool containsLowercased(std::string_view text, const std::string& query) {
    return text::lowercased(text).find(query) != std::string::npos;
}

} // namespace

bool itemMatchesQuery(std::string_view query, std::initializer_list<std::string_view> texts,
                      const std::vector<std::string>& tags, std::string_view id) {
    const std::string needle = text::lowercased(text::trimmed(query));
    if (needle.empty()) {
        return true;
    }
    for (std::string_view searched : texts) {
        if (containsLowercased(searched, needle)) {
            return true;
        }
    }
    for (const std::string& tag : tags) {
        if (containsLowercased(tag, needle)) {
            return true;
        }
    }
    return text::lowercased(id) == needle;
}

} // namespace tovrin
