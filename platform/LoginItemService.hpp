#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tovrin {

// Whether the application starts when the user logs in. `registerItem` and
// `unregisterItem` throw LoginItemError with a short text the user can read.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual bool isEnabled() const = 0;
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

class LoginItemError : public std::exception {
public:
    explicit LoginItemError(std::string description) : description_(std::move(description)) {}
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string description_;
};

} // namespace tovrin
