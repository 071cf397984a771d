// The sync in its three modes against a real Apache mod_dav on 127.0.0.1.

#include "core/base/ItemId.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/vault/VaultCryptoError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/ServerEnvironment.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

namespace Service = WebDavSyncService;
using namespace std::chrono_literals;

// The untrimmed form in a device's configuration and this plain one must lead to the same key, as
// the tests seal and open the server's file with this one.
const std::string passphrase = "correct horse battery";

// Whole seconds an hour ago: the times items carry, so that stored and
// in-memory copies compare equal.
Date baseTime() {
    // Each call reads the clock again, so two calls may differ by a second. A test that depends on
    // the distance between times takes one value and derives the others from it.
    return dateFromSeconds(secondsSinceEpoch(systemNow()) - 3600);
}

TotpItem totp(std::string id, std::string secret, Date updated, std::string issuer) {
    TotpItem item;
    item.id = std::move(id);
    item.secret = std::move(secret);
    item.issuer = std::move(issuer);
    item.createdAt = baseTime();
    item.updatedAt = updated;
    return item;
}

std::vector<std::string> issuers(const VaultData& vault) {
    std::vector<std::string> names;
    for (const auto& item : vault.totps) {
        names.push_back(item.id + ":" + item.issuer);
    }
    // Sorting leaves the order out of the comparison: two devices that merged the same items from
    // different sides may hold them in different orders.
    std::sort(names.begin(), names.end());
    return names;
}

// One device: its own data directory and vault, syncing with one folder on
// the shared test server.
class Device {
public:
    // Stores the configuration in the vault, because sync() below passes no override and so the
    // service uses the stored one. The member config remains as the test's own copy and does not
    // follow later changes in the vault.
    Device(const std::filesystem::path& directory, const std::string& folderUrl)
        : repository(directory) {
        const auto apache = testing::serverEnvironment("apache");
        config.enabled = true;
        config.url = folderUrl;
        config.username = apache.at("APACHE_USER");
        config.password = apache.at("APACHE_PASSWORD");
        config.passphrase = "  " + passphrase + "\n"; // used trimmed
        repository.mutate([&](VaultData& vault) { vault.syncConfig = config; });
    }

    void add(TotpItem item) {
        repository.mutate([&](VaultData& vault) { vault.totps.push_back(std::move(item)); });
    }

    // The clock is a parameter so that a test can fix the time, or use the moment the service
    // reads it to act as another device.
    WebDavSyncResult sync(WebDavSyncMode mode, const Clock& clock = systemNow) {
        return Service::sync(repository, mode, std::nullopt, {}, clock);
    }

    // A sync that succeeds yields "no error", which fails the caller's comparison with a readable
    // text. Exceptions other than CoreError pass through and fail the test.
    std::string failedSync(WebDavSyncMode mode, const Clock& clock = systemNow) {
        try {
            sync(mode, clock);
        } catch (const CoreError& error) {
            return error.description();
        }
        return "no error";
    }

    VaultRepository repository;
    WebDavSyncConfig config;
};

class WebDavSyncTest : public ::testing::Test {
public:
    // A new id for each folder separates the tests on the shared server: neither files nor log
    // lines of another test can match it. The folder is not created here, which the first sync of
    // a device depends on.
    void SetUp() override {
        const auto apache = testing::serverEnvironment("apache");
        folderId_ = newItemId();
        folderUrl_ = apache.at("APACHE_DAV_URL") + folderId_ + "/";
        folderPath_ = "/dav/" + folderId_;
        requestLog_ = apache.at("APACHE_REQUEST_LOG");
        credentials_ = HttpBasicCredentials{apache.at("APACHE_USER"), apache.at("APACHE_PASSWORD")};
        directory_ = std::filesystem::temp_directory_path() / ("tovrin-sync-" + newItemId());
    }

    // Removes just the local data. It may run twice, as remove_all() accepts a path that no longer
    // exists.
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Apache's own ETags, weak during the first second after a write, instead
    // of the content ETags that are strong at once.
    void useDefaultETags() {
        // Must be called before device(), which hands the URL to the new device. The path changes
        // along with the URL, or serverRequests() would find no line of this test.
        folderUrl_ =
            testing::serverEnvironment("apache").at("APACHE_MTIME_DAV_URL") + folderId_ + "/";
        folderPath_ = "/dav-mtime/" + folderId_;
    }

    // The name selects the data directory, so devices of one test need different names to have
    // vaults of their own.
    std::unique_ptr<Device> device(const std::string& name) {
        return std::make_unique<Device>(directory_ / name, folderUrl_);
    }

    std::string fileUrl() const { return folderUrl_ + "vault.tvk"; }

    // The requests the server answered for this test's folder, oldest first,
    // as "METHOD path-in-folder status If-Match" ("-" when none was sent).
    std::vector<std::string> serverRequests() const {
        // Reads the whole log at each call, so a test can note the size of the result and later
        // look at just the lines added since.
        std::ifstream log(requestLog_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            if (const auto at = line.find(folderPath_ + "/"); at != std::string::npos) {
                // Cuts the folder but keeps the slash after it, so "GET /dav/<id>/vault.tvk 404 -"
                // becomes "GET /vault.tvk 404 -".
                line.erase(at, folderPath_.size());
                std::erase(line, '\\'); // the log escapes the quotes of ETags
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Sends no If-Match, so the test's own requests end in " -" in the log and its writes can be
    // told from conditional uploads.
    HttpResponse request(std::string method, std::optional<std::string> body = std::nullopt) {
        return HttpClient::send({.method = std::move(method),
                                 .url = fileUrl(),
                                 .body = std::move(body),
                                 .basicCredentials = credentials_});
    }

    // What another device leaves on the server: its own snapshot, or any bytes.
    void putRemote(const VaultData& vault, std::string_view sealWith = passphrase) {
        const auto sealed = Service::sealedSnapshot(vault, sealWith);
        putRawRemote(std::string(sealed.begin(), sealed.end()));
    }

    void putRawRemote(const std::string& bytes) {
        // The answer is ignored, because the folder may exist already and MKCOL then fails
        // harmlessly.
        HttpClient::send({.method = "MKCOL", .url = folderUrl_, .basicCredentials = credentials_});
        const int status = request("PUT", bytes).statusCode;
        // 201 stands for a new file and 204 for a replaced one. A failed ASSERT leaves this helper
        // but not the calling test.
        ASSERT_TRUE(status == 201 || status == 204) << status;
    }

    // Opens the server's file without the service's own download code. The GET lands in the
    // request log too, so tests collect serverRequests() before they call this.
    std::optional<VaultData> remoteDocument() {
        const HttpResponse response = request("GET");
        if (response.statusCode == 404) {
            return std::nullopt;
        }
        EXPECT_EQ(response.statusCode, 200);
        const auto plaintext = VaultCrypto::openWithPassphrase(
            {reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size()},
            passphrase);
        return json::decodeDocument<VaultData>(std::string(plaintext.begin(), plaintext.end()));
    }

    std::string folderId_;
    std::string folderUrl_;
    std::string folderPath_;
    std::string requestLog_;
    HttpBasicCredentials credentials_;
    std::filesystem::path directory_;
};

TEST_F(WebDavSyncTest, FirstSyncCreatesTheFolderAndUploadsADeviceFreeSnapshot) {
    auto laptop = device("laptop");
    laptop->add(totp("t1", "JBSWY3DPEHPK3PXP", baseTime(), "Example"));
    // Fills in data that belongs to this device (emails, audit log) next to an account that is
    // shared, to see which of them reach the server.
    laptop->repository.mutate([](VaultData& vault) {
        vault.emails.push_back(EmailOtpRecord{});
        vault.emails.back().id = "account:1";
        vault.auditLog.push_back(AuditEvent{});
        ImapAccount account;
        account.id = "mail";
        account.password = "imap-password";
        vault.imapAccounts.push_back(account);
    });
    // Cut to whole seconds, so that the time still compares equal after being stored and loaded.
    const Date now = dateFromSeconds(secondsSinceEpoch(systemNow()));

    const WebDavSyncResult result =
        laptop->sync(WebDavSyncMode::bidirectional, [&] { return now; });

    // The bidirectional mode reports itself as "now".
    EXPECT_EQ(result, (WebDavSyncResult{.mode = "now",
                                        .totpCount = 1,
                                        .secretCount = 0,
                                        .imapAccountCount = 1,
                                        .uploaded = true,
                                        .downloaded = false,
                                        .remoteCreated = true,
                                        .syncedAt = now}));
    const VaultData local = laptop->repository.load();
    EXPECT_EQ(local.syncConfig.lastSyncAt, now);
    EXPECT_EQ(local.syncConfig.lastError, std::nullopt);
    EXPECT_EQ(local.emails.size(), 1u);
    // Nothing exists yet, so there is no ETag to send. The 409 to the first PUT means that the
    // parent folder is missing; the sync then creates it and repeats the upload.
    EXPECT_EQ(serverRequests(),
              (std::vector<std::string>{"GET /vault.tvk 404 -", "PUT /vault.tvk 409 -",
                                        "MKCOL / 201 -", "PUT /vault.tvk 201 -"}));

    const std::optional<VaultData> remote = remoteDocument();
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(issuers(*remote), std::vector<std::string>{"t1:Example"});
    EXPECT_TRUE(remote->emails.empty());
    EXPECT_TRUE(remote->auditLog.empty());
    // The configuration holds the server password and the passphrase, and must arrive as a default
    // one. The mail account, checked below, does travel with its password.
    EXPECT_EQ(remote->syncConfig, WebDavSyncConfig{});
    ASSERT_EQ(remote->imapAccounts.size(), 1u);
    EXPECT_EQ(remote->imapAccounts[0].password, "imap-password");
}

TEST_F(WebDavSyncTest, TwoDevicesMergeEditsAndADeletionThroughTheServer) {
    const Date created = baseTime();
    const Date edited = created + 60s;
    auto laptop = device("laptop");
    auto phone = device("phone");
    laptop->add(totp("x", "GEZDGNBVGY3TQOJQ", created, "x0"));
    laptop->add(totp("y", "MFRGGZDFMZTWQ2LK", created, "y0"));
    laptop->add(totp("z", "ONSWG4TFOQYTEMZU", created, "z0"));
    laptop->sync(WebDavSyncMode::bidirectional);
    // The phone starts empty, so its three items all come from the server, in the laptop's order
    // x, y, z. The edits by index below rely on that order.
    const WebDavSyncResult first = phone->sync(WebDavSyncMode::bidirectional);
    EXPECT_TRUE(first.downloaded);
    EXPECT_FALSE(first.remoteCreated);
    EXPECT_EQ(first.totpCount, 3);

    // Both sides change different items; the phone also deletes one.
    laptop->repository.mutate([&](VaultData& vault) {
        vault.totps[0].issuer = "x-laptop";
        vault.totps[0].updatedAt = edited;
    });
    phone->repository.mutate([&](VaultData& vault) {
        vault.totps[1].issuer = "y-phone";
        vault.totps[1].updatedAt = edited;
        vault.totps.pop_back();
        // Without this record the merge would find z on the server alone and bring it back. The
        // deletion is 60 seconds later than the item's last edit, so it wins.
        vault.deletedIds["z"] = edited;
    });
    laptop->sync(WebDavSyncMode::bidirectional); // the server's copy is the laptop's
    const auto before = serverRequests().size();
    phone->sync(WebDavSyncMode::bidirectional);
    const auto phoneRequests = serverRequests();
    // Asserted, since the lines below index the two new requests.
    ASSERT_EQ(phoneRequests.size(), before + 2);
    EXPECT_EQ(phoneRequests[before], "GET /vault.tvk 200 -");
    // The upload is conditional on the ETag the GET answered with.
    EXPECT_TRUE(phoneRequests[before + 1].starts_with("PUT /vault.tvk 204 \""))
        << phoneRequests[before + 1];
    // The laptop synced before the phone uploaded, so it needs this second round to receive the
    // edit of y and the deletion of z.
    laptop->sync(WebDavSyncMode::bidirectional);

    const std::vector<std::string> expected{"x:x-laptop", "y:y-phone"};
    EXPECT_EQ(issuers(laptop->repository.load()), expected);
    EXPECT_EQ(issuers(phone->repository.load()), expected);
    EXPECT_EQ(issuers(*remoteDocument()), expected);
    // The record itself must spread, not just its effect, so that the laptop can apply it in later
    // merges too.
    EXPECT_EQ(laptop->repository.load().deletedIds.count("z"), 1u);
}

TEST_F(WebDavSyncTest, AWriteBetweenFetchAndUploadIsMergedByOneRetry) {
    auto laptop = device("laptop");
    laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
    VaultData other;
    other.updatedAt = baseTime();
    other.totps.push_back(totp("theirs", "MFRGGZDFMZTWQ2LK", baseTime(), "tablet"));
    // Gives the first fetch a file, and so an ETag for the upload to depend on.
    putRemote(VaultData{});

    // The clock is read right after each fetch: the first time, another
    // device replaces the file, so the conditional upload meets 412.
    int fetches = 0;
    const WebDavSyncResult result = laptop->sync(WebDavSyncMode::bidirectional, [&] {
        if (++fetches == 1) {
            putRemote(other);
        }
        return systemNow();
    });

    // The first round uploads with the ETag of the empty snapshot and is refused. The second
    // fetches the tablet's file, merges it with the laptop's item and succeeds.
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(result.downloaded);
    const std::vector<std::string> expected{"mine:laptop", "theirs:tablet"};
    EXPECT_EQ(issuers(laptop->repository.load()), expected);
    EXPECT_EQ(issuers(*remoteDocument()), expected);
}

TEST_F(WebDavSyncTest, AnUploadRightAfterAnotherDevicesWriteWaitsForAStrongETag) {
    // Comes before device(), so that the laptop gets this URL.
    useDefaultETags();
    auto laptop = device("laptop");
    laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
    VaultData other;
    other.totps.push_back(totp("theirs", "MFRGGZDFMZTWQ2LK", baseTime(), "tablet"));
    putRemote(other);

    const WebDavSyncResult result = laptop->sync(WebDavSyncMode::bidirectional);

    // The file's weak ETag fails the first upload; the repeat fetches it
    // again once the server gives a strong one. The other device's writes
    // (without If-Match) are left out, and Apache logs a request only after
    // answering it, so the sync's last line may come a moment late.
    std::vector<std::string> cycle;
    // Up to 100 tries with 20 ms between them, so about two seconds at most. The list is rebuilt
    // on each try, as the log is read from its start.
    for (int attempt = 0; attempt < 100 && cycle.size() < 4; ++attempt) {
        std::this_thread::sleep_for(attempt == 0 ? 0ms : 20ms);
        cycle.clear();
        for (const std::string& line : serverRequests()) {
            if (line.starts_with("GET") || !line.ends_with(" -")) {
                cycle.push_back(line);
            }
        }
    }
    EXPECT_TRUE(result.uploaded);
    const std::vector<std::string> expected{"mine:laptop", "theirs:tablet"};
    EXPECT_EQ(issuers(laptop->repository.load()), expected);
    EXPECT_EQ(issuers(*remoteDocument()), expected);
    ASSERT_EQ(cycle.size(), 4u);
    EXPECT_EQ(cycle[0], "GET /vault.tvk 200 -");
    // If-Match needs a strong match, so a weak tag (W/) is refused even though nobody changed the
    // file. That is why this 412 leads to a new fetch and not to a real conflict.
    EXPECT_TRUE(cycle[1].starts_with("PUT /vault.tvk 412 W/")) << cycle[1];
    EXPECT_EQ(cycle[2], "GET /vault.tvk 200 -");
    EXPECT_TRUE(cycle[3].starts_with("PUT /vault.tvk 204 \"")) << cycle[3];
}

TEST_F(WebDavSyncTest, AConflictThatPersistsIsRecordedAndChangesNothingElse) {
    auto laptop = device("laptop");
    laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
    laptop->sync(WebDavSyncMode::bidirectional);
    const VaultData before = laptop->repository.load();
    VaultData other;
    other.totps.push_back(totp("theirs", "MFRGGZDFMZTWQ2LK", baseTime(), "tablet"));

    // The laptop's first, successful sync is in the log already; what follows is counted from
    // here.
    const auto earlier = serverRequests().size();
    int fetches = 0;
    const std::string error = laptop->failedSync(WebDavSyncMode::bidirectional, [&] {
        ++fetches;
        // New content after each fetch changes the ETag, so both uploads of the laptop come too
        // late.
        other.totps[0].issuer = "tablet " + std::to_string(fetches);
        putRemote(other);
        return systemNow();
    });

    EXPECT_EQ(error, "WebDAV 并发写入冲突，重试后仍失败");
    EXPECT_EQ(fetches, 2);
    // Leaving out the other device's writes (sent without If-Match): two
    // full cycles, both uploads refused.
    const auto all = serverRequests();
    std::vector<std::string> cycles;
    for (auto line = all.begin() + static_cast<std::ptrdiff_t>(earlier); line != all.end();
         ++line) {
        if (!line->ends_with(" -") || line->starts_with("GET")) {
            // Cuts the last column, the If-Match value, because the ETags differ from run to run.
            cycles.push_back(line->substr(0, line->rfind(' ')));
        }
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"GET /vault.tvk 200", "PUT /vault.tvk 412",
                                                "GET /vault.tvk 200", "PUT /vault.tvk 412"}));
    const VaultData after = laptop->repository.load();
    EXPECT_EQ(after.syncConfig.lastError, error);
    // The time of the earlier successful sync must survive the failure, so the comparison is with
    // the vault as it was before.
    EXPECT_EQ(after.syncConfig.lastSyncAt, before.syncConfig.lastSyncAt);
    EXPECT_EQ(after.totps, before.totps);
    // The server keeps what the other device wrote after the second fetch, so neither of the
    // refused uploads got through.
    EXPECT_EQ(issuers(*remoteDocument()), std::vector<std::string>{"theirs:tablet 2"});
}

TEST_F(WebDavSyncTest, FailuresAreRecordedAndLeaveTheItemsAlone) {
    VaultData sealedElsewhere;
    sealedElsewhere.totps.push_back(totp("theirs", "MFRGGZDFMZTWQ2LK", baseTime(), "tablet"));
    const std::string invalidRemote = "远端加密快照解析失败：";
    struct Case {
        const char* name;
        std::function<void(WebDavSyncTest&)> remote;
        std::function<void(WebDavSyncConfig&)> configure;
        WebDavSyncMode mode;
        std::string expectedError;
        // False for the cases that stop at an unusable configuration: they report their error to
        // the caller but do not store it.
        bool recorded = true;
    };
    // The expected texts are beginnings of the error, as the HTTP case goes on with the server's
    // answer. Each case prepares the server through one function and spoils the stored
    // configuration through the other.
    const Case cases[] = {
        {"wrong password", [](WebDavSyncTest&) {},
         [](WebDavSyncConfig& config) { config.password = "wrong"; }, WebDavSyncMode::bidirectional,
         "WebDAV HTTP 401: <!DOCTYPE HTML"},
        {"remote file is not a snapshot",
         [](WebDavSyncTest& test) { test.putRawRemote("just some text"); },
         [](WebDavSyncConfig&) {}, WebDavSyncMode::bidirectional,
         invalidRemote + VaultCryptoError(VaultCryptoError::Code::invalidEnvelope).description()},
        {"remote sealed with another passphrase, pulling",
         [&](WebDavSyncTest& test) { test.putRemote(sealedElsewhere, "another passphrase"); },
         [](WebDavSyncConfig&) {}, WebDavSyncMode::pull,
         invalidRemote + VaultCryptoError(VaultCryptoError::Code::decryptionFailed).description()},
        {"blank passphrase", [](WebDavSyncTest&) {},
         [](WebDavSyncConfig& config) { config.passphrase = " \t\n"; }, WebDavSyncMode::push,
         "WebDAV 同步未配置（需要地址与加密口令）", false},
        {"unparsable URL", [](WebDavSyncTest&) {},
         [](WebDavSyncConfig& config) { config.url = "dav.example.com/vault"; },
         WebDavSyncMode::push, "无效的 WebDAV 地址：dav.example.com/vault", false},
        {"no URL", [](WebDavSyncTest&) {}, [](WebDavSyncConfig& config) { config.url = " "; },
         WebDavSyncMode::pull, "WebDAV 同步未配置（需要地址与加密口令）", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh folder and vault for each case
        auto laptop = device("laptop");
        laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
        laptop->repository.mutate([&](VaultData& vault) {
            c.configure(vault.syncConfig);
            // A value set beforehand tells a failure that was not recorded from one that cleared
            // or replaced the last error.
            vault.syncConfig.lastError = "earlier";
        });
        // Runs after SetUp(), so that it writes to this case's folder, and before the sync that is
        // to meet the file.
        c.remote(*this);
        const VaultData before = laptop->repository.load();

        const std::string error = laptop->failedSync(c.mode);

        EXPECT_TRUE(error.starts_with(c.expectedError)) << error;
        const VaultData after = laptop->repository.load();
        EXPECT_EQ(after.syncConfig.lastError, c.recorded ? error : "earlier");
        // This device has never synced, so a failure must not leave a sync time behind.
        EXPECT_EQ(after.syncConfig.lastSyncAt, std::nullopt);
        EXPECT_EQ(after.totps, before.totps);
        // Removes this case's directory before the next SetUp() replaces the path; the framework's
        // own call then handles the last one again.
        TearDown();
    }
}

TEST_F(WebDavSyncTest, PushReplacesTheRemoteAndPullMergesItIn) {
    auto laptop = device("laptop");
    auto phone = device("phone");
    phone->add(totp("phone-only", "ONSWG4TFOQYTEMZU", baseTime(), "phone"));

    // A pull that finds no file is a success: it counts the local items and records the sync time,
    // but creates nothing on the server.
    const WebDavSyncResult nothingThere = phone->sync(WebDavSyncMode::pull);
    EXPECT_FALSE(nothingThere.downloaded);
    EXPECT_FALSE(nothingThere.uploaded);
    EXPECT_EQ(nothingThere.totpCount, 1);
    EXPECT_EQ(phone->repository.load().syncConfig.lastSyncAt, nothingThere.syncedAt);
    EXPECT_EQ(remoteDocument(), std::nullopt);

    laptop->add(totp("laptop-only", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
    const WebDavSyncResult pushed = laptop->sync(WebDavSyncMode::push);
    EXPECT_EQ(pushed.mode, "push");
    EXPECT_TRUE(pushed.uploaded);
    // True because the earlier pull left the server without a file. The phone's second push below
    // finds one and reports false.
    EXPECT_TRUE(pushed.remoteCreated);
    EXPECT_FALSE(pushed.downloaded);

    const WebDavSyncResult pulled = phone->sync(WebDavSyncMode::pull);
    EXPECT_EQ(pulled.mode, "pull");
    EXPECT_TRUE(pulled.downloaded);
    EXPECT_FALSE(pulled.uploaded);
    // The phone's own item plus the one from the laptop: a pull merges and does not replace the
    // local list.
    EXPECT_EQ(pulled.totpCount, 2);
    EXPECT_EQ(issuers(phone->repository.load()),
              (std::vector<std::string>{"laptop-only:laptop", "phone-only:phone"}));
    // Pull uploads nothing, and push overwrites whatever is there.
    EXPECT_EQ(issuers(*remoteDocument()), std::vector<std::string>{"laptop-only:laptop"});
    // After the pull the phone holds both items, so its push leaves both on the server.
    const WebDavSyncResult pushedAgain = phone->sync(WebDavSyncMode::push);
    EXPECT_FALSE(pushedAgain.remoteCreated);
    EXPECT_EQ(issuers(*remoteDocument()),
              (std::vector<std::string>{"laptop-only:laptop", "phone-only:phone"}));
}

TEST_F(WebDavSyncTest, AnEmptyRemoteFileIsReplacedConditionally) {
    // A file of no bytes exists and has an ETag, but holds no document to merge.
    putRawRemote("");
    auto laptop = device("laptop");
    laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));

    const WebDavSyncResult result = laptop->sync(WebDavSyncMode::bidirectional);

    EXPECT_FALSE(result.downloaded);
    // The empty file counts as no remote document, so the result reports a creation although the
    // server replaces a file.
    EXPECT_TRUE(result.remoteCreated);
    const auto requests = serverRequests();
    // Status 204 and the quoted ETag show that the upload was still conditional, so a document
    // written there in the meantime would not be overwritten unseen.
    EXPECT_TRUE(requests.back().starts_with("PUT /vault.tvk 204 \"")) << requests.back();
    EXPECT_EQ(issuers(*remoteDocument()), std::vector<std::string>{"mine:laptop"});
}

TEST_F(WebDavSyncTest, AConfigurationOverrideIsUsedInsteadOfTheStoredOne) {
    auto laptop = device("laptop");
    laptop->add(totp("mine", "GEZDGNBVGY3TQOJQ", baseTime(), "laptop"));
    const WebDavSyncConfig editing = laptop->config;
    // With the stored configuration emptied, the sync can succeed just by using the override.
    laptop->repository.mutate([](VaultData& vault) { vault.syncConfig = WebDavSyncConfig{}; });

    const WebDavSyncResult result =
        Service::sync(laptop->repository, WebDavSyncMode::push, editing);

    EXPECT_TRUE(result.uploaded);
    EXPECT_EQ(issuers(*remoteDocument()), std::vector<std::string>{"mine:laptop"});
    const VaultData local = laptop->repository.load();
    // The override is used for this one sync and not saved: the stored address stays empty, while
    // the sync time is recorded.
    EXPECT_EQ(local.syncConfig.url, "");
    EXPECT_EQ(local.syncConfig.lastSyncAt, result.syncedAt);

    // The override's URL is quoted as given, and nothing is recorded.
    WebDavSyncConfig mistyped = editing;
    // The spaces must come back in the error, which shows that the message quotes the text before
    // any trimming.
    mistyped.url = " dav.example.com/vault ";
    try {
        Service::sync(laptop->repository, WebDavSyncMode::bidirectional, mistyped);
        // Reached when nothing was thrown; without it a sync that wrongly succeeds would skip the
        // check in the handler.
        ADD_FAILURE() << "the sync did not fail";
    } catch (const WebDavSyncError& error) {
        EXPECT_EQ(error, WebDavSyncError::invalidURL(" dav.example.com/vault "));
    }
    // Compares the whole vault, so neither an error text nor a new time may have been stored.
    EXPECT_EQ(laptop->repository.load(), local);
}

} // namespace
} // namespace tovrin
