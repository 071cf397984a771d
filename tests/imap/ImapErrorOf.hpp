#pragma once

#include "core/imap/ImapError.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tovrin::testing {

// The ImapError that `action` throws; a test failure when it throws none.
template <typename Action> ImapError imapErrorOf(Action action) {
    try {
        action();
    } catch (const ImapError& error) {
        return error;
    }
    ADD_FAILURE() << "no ImapError was thrown";
    throw std::logic_error("no ImapError");
}

} // namespace tovrin::testing
