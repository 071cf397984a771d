#include "core/vault/VaultRepository.hpp"

#include "core/access/AuditLog.hpp"
#include "core/base/Base64.hpp"
#include "core/base/Environment.hpp"
#include "core/base/Json.hpp"
#include "core/base/Text.hpp"
#include "core/base/Wipe.hpp"
#include "core/vault/BackupMerge.hpp"
#include "core/vault/SecureFile.hpp"
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepositoryError.hpp"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using KeyBytes = Wiped<Bytes>;

fs::path homeDirectory() {
    if (auto home = environmentVariable("HOME"); home && !home->empty()) {
        return *home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return fs::current_path();
}

fs::path defaultDataDirectory() {
    if (auto value = environmentVariable("TOVRIN_DATA_DIR")) {
        if (auto trimmed = trimmedNonEmpty(*value)) {
            return fs::absolute(fs::path(*trimmed));
        }
    }
    // XDG base directories: a relative XDG_DATA_HOME is invalid and ignored.
    if (auto xdg = environmentVariable("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "Tovrin";
    }
    return homeDirectory() / ".local" / "share" / "Tovrin";
}

// A key file holds 32 raw bytes, or their standard Base64 text with optional
// white space around it.
std::optional<Bytes> keyFromFile(const Bytes& contents) {
    if (contents.size() == VaultCrypto::keyLength) {
        return contents;
    }
    const std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
    if (!text::isValidUtf8(text)) {
        return std::nullopt;
    }
    // The trimmed copy is the key in Base64.
    const Wiped<std::string> trimmed{text::trimmed(text)};
    Wiped<std::optional<Bytes>> decoded{base64::decodeStrict(trimmed.value)};
    if (!decoded.value || decoded.value->size() != VaultCrypto::keyLength) {
        return std::nullopt;
    }
    return std::move(decoded.value);
}

std::string_view asText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes asBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Envelopes are opened with room after the text for the JSON reader, which
// then reads it where it lies rather than from a copy of it.
constexpr std::size_t roomForReader = json::Document::padding;

// An envelope opened with that room, wiped once decoded, whether or not it
// decoded.
VaultData decodeVault(Bytes opened) {
    const Wiped<Bytes> plaintext{std::move(opened)};
    const std::string_view text = asText(plaintext.value);
    const json::Document document =
        json::Document::parsePadded(text.substr(0, text.size() - roomForReader));
    return json::Codec<VaultData>::decode(
        json::Value(document, document.root(), json::Path::root()));
}

// Calls `visit(read, written)` on each pair of dates of a document read back
// from the text of `written` and of `written` itself; false when the two
// differ in shape (a list of another length, a date on one side only), which
// makes them differ anyway.
template <class Visit>
bool forEachDatePair(VaultData& read, const VaultData& written, Visit visit) {
    const auto sameLength = [](const auto& a, const auto& b) { return a.size() == b.size(); };
    if (!sameLength(read.totps, written.totps) || !sameLength(read.secrets, written.secrets) ||
        !sameLength(read.imapAccounts, written.imapAccounts) ||
        !sameLength(read.emails, written.emails) || !sameLength(read.auditLog, written.auditLog) ||
        !sameLength(read.deletedIds, written.deletedIds)) {
        return false;
    }
    bool sameShape = true;
    const auto ifSet = [&](std::optional<Date>& a, const std::optional<Date>& b) {
        if (a.has_value() != b.has_value()) {
            sameShape = false;
        } else if (a) {
            visit(*a, *b);
        }
    };
    for (std::size_t i = 0; i < read.totps.size(); ++i) {
        visit(read.totps[i].createdAt, written.totps[i].createdAt);
        visit(read.totps[i].updatedAt, written.totps[i].updatedAt);
    }
    for (std::size_t i = 0; i < read.secrets.size(); ++i) {
        visit(read.secrets[i].createdAt, written.secrets[i].createdAt);
        visit(read.secrets[i].updatedAt, written.secrets[i].updatedAt);
    }
    for (std::size_t i = 0; i < read.imapAccounts.size(); ++i) {
        ifSet(read.imapAccounts[i].lastSyncAt, written.imapAccounts[i].lastSyncAt);
    }
    for (std::size_t i = 0; i < read.emails.size(); ++i) {
        EmailOtpRecord& a = read.emails[i];
        const EmailOtpRecord& b = written.emails[i];
        visit(a.receivedAt, b.receivedAt);
        ifSet(a.usedAt, b.usedAt);
        if (a.aiExtraction.has_value() != b.aiExtraction.has_value()) {
            return false;
        }
        if (a.aiExtraction) {
            visit(a.aiExtraction->extractedAt, b.aiExtraction->extractedAt);
        }
    }
    for (std::size_t i = 0; i < read.auditLog.size(); ++i) {
        visit(read.auditLog[i].timestamp, written.auditLog[i].timestamp);
    }
    ifSet(read.syncConfig.lastSyncAt, written.syncConfig.lastSyncAt);
    auto readDeleted = read.deletedIds.begin();
    for (const auto& [id, deletedAt] : written.deletedIds) {
        visit((readDeleted++)->second, deletedAt);
    }
    visit(read.updatedAt, written.updatedAt);
    return sameShape;
}

// Whether a document read back from the text of `written` is `written` as
// the file holds it, dates to the whole second. The read document's dates
// that are the written ones cut to the second take the written ones' value,
// so that one comparison, with no copy of either, says it.
bool readsBackAs(VaultData& read, const VaultData& written) {
    const bool sameShape = forEachDatePair(read, written, [](Date& a, const Date& b) {
        if (a == std::chrono::floor<std::chrono::seconds>(b)) {
            a = b;
        }
    });
    return sameShape && read == written;
}

// Whether the tree of a document's text, decoded whole, reads back as
// `document` written at `updatedAt`, or else as a document that writes and
// reads back unchanged (where a decoder normalises on reading).
bool decodesAs(const json::Value& root, const VaultData& document, Date updatedAt) {
    VaultData read = json::Codec<VaultData>::decode(root);
    // The document is written as of `updatedAt`, not its own date.
    if (read.updatedAt == std::chrono::floor<std::chrono::seconds>(updatedAt)) {
        read.updatedAt = document.updatedAt;
    }
    if (readsBackAs(read, document)) {
        return true;
    }
    VaultData again =
        json::decodeDocument<VaultData>(Wiped<std::string>{json::encodeDocument(read)}.value);
    return readsBackAs(again, read);
}

// Whether the writer's text reads back as `document` written at `updatedAt`.
// A walk of its tree beside the document says it without building another;
// only when the walk finds a difference is it decoded whole, since where a
// decoder normalises on reading (trimmed addresses, say) it must at least
// read back as a document that writes and reads back unchanged. `padded`
// when the reader's room follows the text.
bool readsBack(std::string_view text, bool padded, const VaultData& document, Date updatedAt) {
    try {
        const json::Document tree =
            padded ? json::Document::parsePadded(text) : json::Document::parse(text);
        const json::Value root(tree, tree.root(), json::Path::root());
        bool walked = false;
        try {
            walked = json::Codec<VaultData>::matches(root, document, updatedAt);
        } catch (const json::DecodingError&) {
            // Decoded whole below, which fails the same way.
        }
        return walked || decodesAs(root, document, updatedAt);
    } catch (const json::DecodingError&) {
        return false;
    }
}

// A check on its way, which reads the save's text and document: waited for
// on every way out of the save, a failing seal or write too.
class PendingCheck {
public:
    explicit PendingCheck(std::future<bool> result) : result_(std::move(result)) {}
    ~PendingCheck() {
        if (result_.valid()) {
            result_.wait();
        }
    }
    PendingCheck(const PendingCheck&) = delete;
    PendingCheck& operator=(const PendingCheck&) = delete;

    bool passed() { return result_.get(); }

private:
    std::future<bool> result_;
};

// One thread kept for the checks of every save, so that the JSON reader it
// keeps (each thread has its own) is ready from one save to the next rather
// than made anew for each. Checks of repositories that save at the same time
// take their turns. Where no thread can be started, each check runs when its
// result is waited for.
class CheckThread {
public:
    static PendingCheck run(std::function<bool()> check) {
        CheckThread* const shared = instance();
        if (shared == nullptr) {
            return PendingCheck(std::async(std::launch::deferred, std::move(check)));
        }
        std::packaged_task<bool()> task(std::move(check));
        std::future<bool> result = task.get_future();
        {
            const std::lock_guard guard(shared->lock_);
            shared->tasks_.push_back(std::move(task));
        }
        shared->wake_.notify_one();
        return PendingCheck(std::move(result));
    }

private:
    static CheckThread* instance() {
        static CheckThread* const started = []() -> CheckThread* {
            try {
                static CheckThread thread;
                return &thread;
            } catch (const std::system_error&) {
                return nullptr;
            }
        }();
        return started;
    }

    CheckThread() : thread_([this] { work(); }) {}
    ~CheckThread() {
        {
            const std::lock_guard guard(lock_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void work() {
        std::unique_lock guard(lock_);
        for (;;) {
            wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            std::packaged_task<bool()> task = std::move(tasks_.front());
            tasks_.pop_front();
            guard.unlock();
            task();
            guard.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<bool()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

// Seals the document's JSON text and puts it at `destination`; the text is
// wiped once sealed. The text must read back as the document: a string the
// writer had to repair, or a disagreement between the writer and the
// reader, would otherwise be stored, and the next load would bring back
// something else. The check runs beside the seal and the write of the
// temporary file, and only the replacing of `destination` waits for it: a
// text that fails it leaves the old file as it was.
FileStamp writeSealedDocument(const fs::path& destination, const VaultData& document,
                              Date updatedAt,
                              const std::function<Bytes(VaultCrypto::ByteView)>& seal) {
    json::Writer writer;
    json::Codec<VaultData>::encode(writer, document, updatedAt);
    if (writer.repaired()) {
        throw VaultRepositoryError(VaultRepositoryError::Code::verificationFailed);
    }
    Wiped<std::string> json{writer.take()};
    const std::size_t size = json.value.size();
    // The text is read where it lies when the writer's buffer has the
    // reader's room after it, as it mostly has (the buffer grows by
    // doubling); the room is filled before the text is shared.
    const bool padded = json.value.capacity() - size >= json::Document::padding;
    if (padded) {
        json.value.append(json::Document::padding, '\0');
    }
    const std::string_view text = std::string_view(json.value).substr(0, size);
    PendingCheck check =
        CheckThread::run([&] { return readsBack(text, padded, document, updatedAt); });
    const Bytes envelope =
        seal(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return SecureFile::writeAtomically(destination, envelope, [&] {
        if (!check.passed()) {
            throw VaultRepositoryError(VaultRepositoryError::Code::verificationFailed);
        }
    });
}

} // namespace

VaultRepository::VaultRepository(std::optional<fs::path> dataDirectory, Clock clock)
    : dataDirectory_(dataDirectory ? *dataDirectory : defaultDataDirectory()),
      vaultURL_(dataDirectory_ / "vault.enc"), keyURL_(dataDirectory_ / ".master.key"),
      clock_(std::move(clock)) {}

VaultData VaultRepository::defaultDocument() const {
    VaultData document;
    document.updatedAt = clock_();
    return document;
}

Bytes VaultRepository::loadOrCreateKey() {
    const Wiped<std::optional<Bytes>> stored{SecureFile::readIfExists(keyURL_)};
    if (stored.value) {
        if (auto key = keyFromFile(*stored.value)) {
            return std::move(*key);
        }
    }
    if (SecureFile::exists(vaultURL_)) {
        throw VaultRepositoryError(VaultRepositoryError::Code::keyUnavailable);
    }
    KeyBytes key{VaultCrypto::generateKey()};
    const Wiped<std::string> encoded{base64::encode(std::span<const std::uint8_t>(key.value))};
    const KeyBytes text{asBytes(encoded.value)};
    if (stored.value) {
        // An unusable key file with no vault beside it: nothing depends on it,
        // but another process may be about to replace it too. Under the
        // directory's lock only the first replaces it; the others find its key.
        const SecureFile::DirectoryLock exclusive(dataDirectory_);
        if (const Wiped<std::optional<Bytes>> current{SecureFile::readIfExists(keyURL_)};
            current.value) {
            if (auto found = keyFromFile(*current.value)) {
                return std::move(*found);
            }
        }
        if (SecureFile::exists(vaultURL_)) {
            throw VaultRepositoryError(VaultRepositoryError::Code::keyUnavailable);
        }
        SecureFile::writeAtomically(keyURL_, text.value);
        return key.value;
    }
    // Another process starting on the same empty directory may create its key
    // at the same moment; the first key on disk wins and both use it.
    if (SecureFile::writeIfAbsent(keyURL_, text.value)) {
        return key.value;
    }
    const Wiped<std::optional<Bytes>> winner{SecureFile::readIfExists(keyURL_)};
    if (winner.value) {
        if (auto found = keyFromFile(*winner.value)) {
            return std::move(*found);
        }
    }
    throw VaultRepositoryError(VaultRepositoryError::Code::keyUnavailable);
}

FileStamp VaultRepository::writeLocked(const VaultData& document, Date updatedAt) {
    SecureFile::ensureDirectory(dataDirectory_);
    const KeyBytes key{loadOrCreateKey()};
    lastWritten_ =
        writeSealedDocument(vaultURL_, document, updatedAt, [&](VaultCrypto::ByteView json) {
            return VaultCrypto::seal(json, key.value);
        });
    return *lastWritten_;
}

VaultData VaultRepository::readLocked() {
    // Reading creates nothing: a data folder that is missing (and perhaps
    // cannot be made) holds no vault, and only a write needs the folder.
    if (SecureFile::isAbsent(vaultURL_)) {
        return defaultDocument();
    }
    const KeyBytes key{loadOrCreateKey()};
    const std::optional<Bytes> envelope = SecureFile::readIfExists(vaultURL_);
    if (!envelope) {
        // Replaced away between the check and the read by another process.
        return defaultDocument();
    }
    return decodeVault(VaultCrypto::open(*envelope, key.value, roomForReader));
}

VaultData VaultRepository::load() {
    std::lock_guard guard(lock_);
    return readLocked();
}

FileStamp VaultRepository::save(const VaultData& document) {
    std::lock_guard guard(lock_);
    // Stamped as it is written: the caller's document is neither changed nor
    // copied.
    return writeLocked(document, clock_());
}

VaultData VaultRepository::mutate(const EditingStep& step) {
    std::lock_guard guard(lock_);
    VaultData document = readLocked();
    step(document);
    document.updatedAt = clock_();
    writeLocked(document, document.updatedAt);
    return document;
}

std::optional<Date> VaultRepository::vaultModificationDate() const {
    const std::optional<FileStamp> stamp = SecureFile::stampOf(vaultURL_);
    if (!stamp) {
        return std::nullopt;
    }
    return stamp->modifiedAt;
}

std::optional<FileStamp> VaultRepository::lastWrittenStamp() const {
    std::lock_guard guard(lock_);
    return lastWritten_;
}

void VaultRepository::exportBackup(const fs::path& destination, std::string_view passphrase) {
    writeBackup(load(), destination, passphrase);
}

void VaultRepository::writeBackup(const VaultData& document, const fs::path& destination,
                                  std::string_view passphrase) {
    writeSealedDocument(destination, document, document.updatedAt, [&](VaultCrypto::ByteView json) {
        return VaultCrypto::sealWithPassphrase(json, passphrase);
    });
}

VaultData VaultRepository::importBackup(const fs::path& source, std::string_view passphrase,
                                        bool merge) {
    const VaultData imported = decodeVault(
        VaultCrypto::openWithPassphrase(SecureFile::read(source), passphrase, roomForReader));
    if (merge) {
        return mutate([&](VaultData& current) { BackupMerge::mergeInto(current, imported); });
    }
    std::lock_guard guard(lock_);
    writeLocked(imported, clock_());
    return imported;
}

void VaultRepository::recordAuditEvent(AuditEvent event) noexcept {
    try {
        std::vector<AuditEvent> events;
        events.push_back(std::move(event));
        recordAuditEvents(std::move(events));
    } catch (...) {
        // Out of memory before the write: the event is lost, as a failed
        // write would lose it.
    }
}

void VaultRepository::recordAuditEvents(std::vector<AuditEvent> events) noexcept {
    if (events.empty()) {
        return;
    }
    try {
        mutate([&](VaultData& document) { AuditLog::insertNewest(document.auditLog, events); });
    } catch (...) {
        // An audit write never fails its caller: the event is simply lost when
        // the vault cannot be read or written.
    }
}

} // namespace tovrin
