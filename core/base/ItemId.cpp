#include "core/base/ItemId.hpp"

#include "core/base/SecureRandom.hpp"

#include <array>
#include <cstdint>

namespace tovrin {

std::string newItemId() {
    std::array<std::uint8_t, 16> bytes{};
    fillSecureRandom(bytes);
    // RFC 9562 section 5.4: version 4 in the high nibble of byte 6, the
    // variant 10xx in the high bits of byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);

    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id.push_back('-');
        }
        id.push_back(digits[bytes[i] >> 4]);
        id.push_back(digits[bytes[i] & 0x0F]);
    }
    return id;
}

} // namespace tovrin
