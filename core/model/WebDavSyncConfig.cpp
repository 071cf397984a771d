/*
 * Normalises the sync settings, works out the remote file's URL from them and maps them to JSON.
 * Decoding goes through the same trimming as make(), and the comparison decodes first, so both see
 * normalised values. Whether sync is configured is worked out anew on each call from the current
 * fields.
 */
#include "core/model/WebDavSyncConfig.hpp"

#include "core/base/Text.hpp"

namespace tovrin {

WebDavSyncConfig WebDavSyncConfig::make(WebDavSyncConfig fields) {
    fields.url = text::trimmed(fields.url);
    fields.username = text::trimmed(fields.username);
    return fields;
}

std::optional<Url> WebDavSyncConfig::remoteVaultURL() const {
    // Trimmed again because the fields are public and can be set without make().
    std::string text = text::trimmed(url);
    if (text.empty()) {
        return std::nullopt;
    }
    // A path ending in "/dav/" becomes "/dav/vault.tvk", while "/dav" is taken as the file itself.
    if (text.ends_with('/')) {
        text += "vault.tvk";
    }
    std::optional<Url> parsed = Url::parse(text);
    if (!parsed || !parsed->scheme || !parsed->hasHost()) {
        return std::nullopt;
    }
    // Schemes ignore case, so "HTTPS" passes; just this copy is lowercased.
    const std::string scheme = text::lowercased(*parsed->scheme);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    return parsed;
}

bool WebDavSyncConfig::isConfigured() const {
    return remoteVaultURL() && !text::isBlank(passphrase);
}

WebDavSyncConfig json::Codec<WebDavSyncConfig>::decode(const Value& value) {
    const ObjectReader reader(value);
    // Absent keys take the struct's own initialisers, so autoSyncOnSave falls back to true without
    // repeating that here.
    const WebDavSyncConfig defaults;
    return WebDavSyncConfig::make(WebDavSyncConfig{
        .enabled = reader.valueOr("enabled", defaults.enabled),
        .url = reader.valueOr("url", defaults.url),
        .username = reader.valueOr("username", defaults.username),
        .password = reader.valueOr("password", defaults.password),
        .passphrase = reader.valueOr("passphrase", defaults.passphrase),
        .autoSyncOnSave = reader.valueOr("autoSyncOnSave", defaults.autoSyncOnSave),
        .lastSyncAt = reader.optional<Date>("lastSyncAt"),
        .lastError = reader.optional<std::string>("lastError"),
    });
}

bool json::Codec<WebDavSyncConfig>::matches(const Value& value, const WebDavSyncConfig& expected) {
    // Decoded whole, as reading normalises it; only its date is stored to the
    // second.
    WebDavSyncConfig read = decode(value);
    // An expected time of 5.7 s matches a stored 5 s. The full value is then copied over so that
    // the comparison below can cover the other fields too. When only one side has a date, nothing
    // is copied and the result is false.
    if (read.lastSyncAt && expected.lastSyncAt &&
        *read.lastSyncAt == std::chrono::floor<std::chrono::seconds>(*expected.lastSyncAt)) {
        read.lastSyncAt = expected.lastSyncAt;
    }
    return read == expected;
}

void json::Codec<WebDavSyncConfig>::encode(Writer& writer, const WebDavSyncConfig& config) {
    // Written as it stands, without trimming. A url with outer spaces therefore fails matches()
    // against the same config, since decoding trims it.
    ObjectWriter(writer)
        .set("enabled", config.enabled)
        .set("url", config.url)
        .set("username", config.username)
        .set("password", config.password)
        .set("passphrase", config.passphrase)
        .set("autoSyncOnSave", config.autoSyncOnSave)
        .set("lastSyncAt", config.lastSyncAt)
        .set("lastError", config.lastError)
        .write();
}

} // namespace tovrin
