#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// A module of the program's own could not be opened, or is not the one this
// build expects. The text is the reason alone (the system's, or "版本不符");
// callers put it into their own service's error.
class ModuleLibraryError : public CoreError {
public:
    explicit ModuleLibraryError(std::string reason) : reason_(std::move(reason)) {}
    std::string description() const override { return reason_; }

private:
    std::string reason_;
};

// One of the modules the program opens when a feature is first used, so that
// the libraries behind it stay out of every start. A module exports a C
// function that answers the version of its calls; a module left from another
// release answers another one and is refused.
class ModuleLibrary {
public:
    // Opens `name`: a file name looked for in the program's private library
    // folder and then where the dynamic linker finds the program's libraries,
    // or a path. `interfaceFunction` must answer `interfaceVersion`. Never
    // closed once opened.
    static ModuleLibrary open(const char* name, const char* interfaceFunction,
                              int interfaceVersion);

    // The module's function `symbol`; ModuleLibraryError when it has none.
    template <typename Function> Function function(const char* symbol) const {
        return reinterpret_cast<Function>(address(symbol));
    }

private:
    explicit ModuleLibrary(void* handle) : handle_(handle) {}
    void* address(const char* symbol) const;

    void* handle_;
};

} // namespace tovrin
