#include "state/TitleCollator.hpp"

#include "core/base/Environment.hpp"

#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace tovrin {
namespace {

std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || collator == nullptr) {
        return nullptr;
    }
    // Secondary strength: base letters and accents decide, case does not.
    collator->setStrength(icu::Collator::SECONDARY);
    return collator;
}

} // namespace

TitleCollator::TitleCollator(std::string_view localeId) {
    // createCanonical turns POSIX ids ("zh_CN.UTF-8", "C") into ICU ones.
    collator_ = makeCollator(icu::Locale::createCanonical(std::string(localeId).c_str()));
    if (collator_ == nullptr) {
        collator_ = makeCollator(icu::Locale::getRoot());
    }
}

TitleCollator TitleCollator::forSessionLocale() {
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const auto value = environmentVariable(name);
        if (value && !value->empty()) {
            return TitleCollator(*value);
        }
    }
    return TitleCollator("");
}

TitleCollator::TitleCollator(TitleCollator&&) noexcept = default;
TitleCollator& TitleCollator::operator=(TitleCollator&&) noexcept = default;
TitleCollator::~TitleCollator() = default;

bool TitleCollator::less(std::string_view a, std::string_view b) const {
    if (collator_ == nullptr) {
        // Without ICU's data there is no collation; byte order is at least
        // a strict order.
        return a < b;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator_->compareUTF8(
        icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
    return U_SUCCESS(status) && result == UCOL_LESS;
}

} // namespace tovrin
