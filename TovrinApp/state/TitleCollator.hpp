#pragma once

#include <memory>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace tovrin {

// Orders the titles of list rows as the user's locale orders text, with letter
// case ignored (accents still count): Chinese titles by their reading under a
// Chinese locale, Latin ones alphabetically everywhere.
class TitleCollator {
public:
    // `localeId` in ICU or POSIX form ("zh_CN", "en_US.UTF-8"); an unknown or
    // empty id falls back to the root collation.
    explicit TitleCollator(std::string_view localeId);
    // The locale that orders text in this session: LC_ALL, else LC_COLLATE,
    // else LANG.
    static TitleCollator forSessionLocale();

    TitleCollator(TitleCollator&&) noexcept;
    TitleCollator& operator=(TitleCollator&&) noexcept;
    ~TitleCollator();

    // True only when `a` sorts strictly before `b`.
    bool less(std::string_view a, std::string_view b) const;

private:
    std::unique_ptr<icu::Collator> collator_;
};

} // namespace tovrin
