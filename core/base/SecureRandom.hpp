#pragma once

#include "core/base/CoreError.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin {

// Raised when the system's random source fails. Nothing is ever sealed or
// named with bytes that did not come from it.
class RandomSourceError : public CoreError {
public:
    std::string description() const override { return "系统随机数生成失败"; }
};

// Fills `out` from OpenSSL's CSPRNG; throws RandomSourceError on failure.
void fillSecureRandom(std::span<std::uint8_t> out);
std::vector<std::uint8_t> secureRandomBytes(std::size_t count);

} // namespace tovrin
