#pragma once

#include <exception>
#include <string>

namespace tovrin {

// Base of every error the core throws. `description()` is the text a user
// sees (Chinese for the core's services); it never carries a stored secret,
// a password or a key, and never quotes the bytes of rejected input.
class CoreError : public std::exception {
public:
    virtual std::string description() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string what_;
};

// An error without a service type of its own: a domain, a code and a text.
class GenericError : public CoreError {
public:
    GenericError(std::string domain, int code, std::string description);

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    std::string description() const override { return description_; }

private:
    std::string domain_;
    int code_;
    std::string description_;
};

} // namespace tovrin
