#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// The search rule shared by the vault's item lists: the query is trimmed and
// lower-cased; blank matches everything; otherwise a record matches when one
// of its searched texts or tags, lower-cased, contains the query, or when its
// lower-cased id equals the query.
bool itemMatchesQuery(std::string_view query, std::initializer_list<std::string_view> texts,
                      const std::vector<std::string>& tags, std::string_view id);

} // namespace tovrin
