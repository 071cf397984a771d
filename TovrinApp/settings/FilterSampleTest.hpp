#pragma once

#include "core/model/AIEmailExtraction.hpp"

#include <string>
#include <string_view>

namespace tovrin {

class L10n;

// The texts of the filter card's AI test on its sample mail.
namespace FilterSampleTest {

// The sender's domain: the text after the last "@" without the brackets,
// blanks and quotes around it; without an "@" the whole trimmed sender.
std::string senderDomain(std::string_view from);

// The result line for what the model made of the sample.
std::string status(const AIEmailExtraction& extraction, std::string_view senderDomain,
                   const L10n& l10n);

} // namespace FilterSampleTest
} // namespace tovrin
