/*
 * Turns the settings of the Dovecot test server into accounts and mail directories, with the
 * user's index as the suffix of the setting names: index 2 reads DOVECOT_USER_2.
 */
#include "support/DovecotAccount.hpp"

#include "support/ServerEnvironment.hpp"

namespace tovrin::testing {

ImapAccount dovecotAccount(int index, std::string label) {
    const auto environment = serverEnvironment("dovecot");
    const std::string number = std::to_string(index);
    // The port is stored as text, and std::stoi throws when it does not begin with a number.
    return ImapAccount::make({.id = "account-" + number,
                              .label = std::move(label),
                              .host = environment.at("DOVECOT_HOST"),
                              .port = std::stoi(environment.at("DOVECOT_PORT")),
                              .useTLS = false,
                              .username = environment.at("DOVECOT_USER_" + number),
                              .password = environment.at("DOVECOT_PASSWORD_" + number),
                              .enabled = true});
}

std::string dovecotMaildir(int index) {
    return serverEnvironment("dovecot").at("DOVECOT_MAILDIR_" + std::to_string(index));
}

} // namespace tovrin::testing
