#pragma once

namespace tovrin {

// The core operations that write the vault file behind the store's back,
// each with its own rule for keeping edits made while it ran.
enum class VaultWriter {
    mailSync,         // mail records and the accounts' sync state
    mailReextraction, // one mail record's AI extraction
    webDavSync,       // the whole document, merged with the server's copy
    backup,           // a backup merged in
};

} // namespace tovrin
