#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tovrin::testing {

// A folder in which nothing can be created, for as long as the object lives
// or until `restore`. An ordinary user gets a folder of mode 0555; root
// passes mode bits, so for root the folder becomes a read-only bind mount of
// itself, or else immutable (chattr +i). `unavailable` says why neither
// could be done (the test then skips).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::optional<std::string>& unavailable() const { return unavailable_; }
    // The system's text for what a write into the folder meets.
    const std::string& reason() const { return reason_; }
    void restore();

private:
    enum class Means { none, mode, bindMount, immutable };

    std::filesystem::path folder_;
    Means means_ = Means::none;
    std::optional<std::string> unavailable_;
    std::string reason_;
};

// A 64 KiB tmpfs mounted on a folder (root only), which `fill` fills to the
// last byte and `makeRoom` empties again; unmounted when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::optional<std::string>& unavailable() const { return unavailable_; }
    void fill();
    void makeRoom();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::optional<std::string> unavailable_;
};

} // namespace tovrin::testing
