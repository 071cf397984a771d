#pragma once

#include "core/base/Date.hpp"
#include "core/model/VaultData.hpp"
#include "core/model/WebDavSyncConfig.hpp"
#include "core/net/HttpClient.hpp"
#include "core/sync/WebDavSyncError.hpp"
#include "core/sync/WebDavSyncMode.hpp"
#include "core/sync/WebDavSyncResult.hpp"
#include "core/sync/WebDavTestResult.hpp"
#include "core/sync/WebDavUploadOutcome.hpp"
#include "core/vault/VaultCrypto.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tovrin {

class VaultRepository;

// The vault kept on a WebDAV server as one passphrase-sealed snapshot file,
// and its item-level merge with the local vault. Nothing here keeps state
// between calls; the network operations block their calling thread, are safe
// from any thread, and stop at once when `stop` is requested (the transfer
// ends with a networkError).
namespace WebDavSyncService {

inline constexpr std::chrono::seconds requestTimeout{30};
// The largest answer a request takes; the sealed snapshot is the largest
// there is, and one of a vault with tens of thousands of items fits.
inline constexpr std::size_t maxAnswerSize = 64 * 1024 * 1024;
inline constexpr std::string_view userAgent = "Tovrin/0.1";
// Deletion records are kept, and suppress older copies, for 90 days.
inline constexpr std::chrono::seconds deletionRecordLifetime{7'776'000};

// ---- transport ----

// One request with the configuration's Basic credentials (when user name or
// password is not empty), "User-Agent" and then `headers`, bounded by
// `requestTimeout` and `maxAnswerSize`. Any status is returned; only a request that got no HTTP
// answer throws networkError.
HttpResponse performRequest(std::string_view method, const std::string& url,
                            const WebDavSyncConfig& config, std::optional<std::string> body,
                            const std::map<std::string, std::string>& headers,
                            std::stop_token stop = {});

struct RemoteVault {
    std::optional<VaultData> vault;  // none when there is no remote file or it is empty
    std::optional<std::string> etag; // the answer's ETag header, exactly as sent

    bool operator==(const RemoteVault&) const = default;
};

// GET of the remote file. 404 gives nothing; any other status outside 2xx is
// httpError; a body that does not open with `passphrase` or is not a vault
// document is invalidRemoteVault.
RemoteVault fetchRemote(const std::string& url, const WebDavSyncConfig& config,
                        std::string_view passphrase, std::stop_token stop = {});

// PUT of the snapshot, with "If-Match" when `etag` is not blank. A 404 or 409
// creates the parent collection once (MKCOL) and repeats the PUT; other
// failures are httpError or networkError.
WebDavUploadOutcome upload(const std::string& url, VaultCrypto::ByteView data,
                           const WebDavSyncConfig& config, const std::optional<std::string>& etag,
                           std::stop_token stop = {});

// Reads the remote file with the configuration being edited and reports what
// it found; never writes anything and never throws for a failure.
WebDavTestResult testConnection(const WebDavSyncConfig& config, std::stop_token stop = {});

// The first 200 bytes of a response body as text, trimmed; empty when they
// are not valid UTF-8 (also when byte 200 cuts a character).
std::string bodyExcerpt(std::string_view body);

// ---- merge and sync ----

// Last writer wins per item, with deletion records; a pure function.
VaultData merge(const VaultData& local, const VaultData& remote, Date now);

// The document as uploaded: without mail records, audit log and sync settings.
VaultData snapshotDocument(VaultData vault);
// The vault's JSON text: keys sorted, compact, whole-second UTC dates.
std::string encodeVault(const VaultData& vault);
// The snapshot document's JSON sealed in the passphrase envelope.
VaultCrypto::Bytes sealedSnapshot(const VaultData& vault, std::string_view passphrase);

// One sync in the given mode with the vault's own sync settings, or with
// `configOverride`. Success sets `lastSyncAt` and clears `lastError`; a
// failure after the configuration checks is recorded in `lastError` and
// raised unchanged.
WebDavSyncResult sync(VaultRepository& repository, WebDavSyncMode mode,
                      const std::optional<WebDavSyncConfig>& configOverride = std::nullopt,
                      std::stop_token stop = {}, const Clock& clock = systemNow);

// A sync's result with the local document it committed.
struct CommittedSync {
    WebDavSyncResult result;
    VaultData committed;
};

// `sync` with the vault's own settings, for a caller that keeps the vault in
// memory and takes the committed document in place of reading it again. A
// caller that knows what the vault file holds passes it as `fileContents`,
// which spares the read of the settings.
CommittedSync syncCommitting(VaultRepository& repository, WebDavSyncMode mode,
                             std::optional<VaultData> fileContents, std::stop_token stop = {},
                             const Clock& clock = systemNow);

} // namespace WebDavSyncService

} // namespace tovrin
