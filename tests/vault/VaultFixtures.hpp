/*
 * Gives the vault tests throwaway directories, environment overrides, whole-file reads and writes,
 * a clock moved by hand and ready-made items. The directory and environment types undo their
 * effect in the destructor, so a test that leaves early through an ASSERT still cleans up. The
 * sample builders use fixed dates, so equal arguments give equal items.
 */
#pragma once

#include "core/base/Date.hpp"
#include "core/model/VaultData.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tovrin::testing {

// A fresh directory under /tmp, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/tovrin-vault-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    // A copy would remove the directory while the other object still used it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets or unsets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        // Copied before apply runs, since setenv may invalidate the pointer from getenv. An unset
        // variable leaves previous_ empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name_.c_str())) {
            previous_ = old;
        }
        apply(value);
    }
    ~ScopedEnvironment() { apply(previous_); }

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> previous_;
};

// nullopt is a file that cannot be opened; an empty file gives an empty string.
inline std::optional<std::string> fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A clock the test moves by hand; dates are whole seconds, as the vault
// stores them.
struct ManualClock {
    std::shared_ptr<Date> now = std::make_shared<Date>(dateFromSeconds(1'767'225'600));
    Clock clock() const {
        // Captures the shared pointer, so advance() also reaches a repository that was given its
        // clock earlier.
        return [now = now] { return *now; };
    }
    void advance(std::int64_t seconds) { *now += std::chrono::seconds(seconds); }
};

inline TotpItem sampleTotp(const std::string& id, const std::string& issuer,
                           const std::string& secret) {
    const Date created = dateFromSeconds(1'700'000'000);
    return TotpItem(id, issuer, "alice@example.com", secret, 6, 30, TotpAlgorithm::sha1, false, {},
                    created, created);
}

inline SecretItem sampleSecret(const std::string& id, const std::string& name) {
    const Date created = dateFromSeconds(1'700'000'000);
    return SecretItem(id, CredentialKind::login, name, "example.com", "alice", "p4ssw0rd", "",
                      AiAccessPolicy::prompt, "", {}, false, created, created);
}

} // namespace tovrin::testing
