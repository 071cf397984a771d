#pragma once

#include "core/model/ImapAccount.hpp"

#include <string>

namespace tovrin::testing {

// The Dovecot fixture's user `index` as an enabled account on its plain-text
// port, with the id "account-<index>".
ImapAccount dovecotAccount(int index, std::string label = {});

// The Maildir of the fixture's user `index`.
std::string dovecotMaildir(int index);

} // namespace tovrin::testing
