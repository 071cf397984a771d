#include "core/vault/VaultRepository.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::fileContents;
using testing::sampleSecret;
using testing::sampleTotp;
using testing::TemporaryDirectory;

// Document number `n`: its content follows from n alone, so a loaded document
// shows whether it is one that was written whole.
VaultData documentNumber(std::int64_t n) {
    VaultData document;
    document.version = n;
    for (std::int64_t i = 0; i < 2 + n % 5; ++i) {
        document.totps.push_back(
            sampleTotp("t" + std::to_string(i), "Issuer " + std::to_string(n), "JBSWY3DPEHPK3PXP"));
        document.secrets.push_back(sampleSecret("s" + std::to_string(i), "N" + std::to_string(n)));
    }
    return document;
}

bool isDocumentNumber(VaultData document, std::int64_t n) {
    VaultData expected = documentNumber(n);
    expected.updatedAt = document.updatedAt;
    return document == expected;
}

[[noreturn]] void saveForever(const fs::path& directory, std::int64_t first) {
    VaultRepository repository(directory);
    for (std::int64_t n = first;; ++n) {
        try {
            repository.save(documentNumber(n));
        } catch (...) {
            ::_exit(3);
        }
    }
}

// How long a fresh writer process takes to start and finish its first save,
// so that the kills below spread over starting, writing and renaming.
std::chrono::microseconds firstSaveTime(const fs::path& directory) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            VaultRepository(directory).save(documentNumber(2));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

TEST(VaultReliabilityTest, SurvivesBeingKilledWhileSaving) {
    TemporaryDirectory temporary;
    const fs::path directory = temporary.path() / "data";
    VaultRepository repository(directory);
    std::mt19937 random(20240506);
    const auto calibration = firstSaveTime(temporary.path() / "calibration");
    std::uniform_int_distribution<long> delayMicroseconds(0, calibration.count() * 3 / 2);

    std::int64_t last = 0; // the default document has version 1; saves start at 2
    std::optional<std::string> key;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(directory, std::max<std::int64_t>(last + 1, 2));
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own before kill " << kill;

        VaultData loaded;
        ASSERT_NO_THROW(loaded = repository.load()) << "after kill " << kill;
        if (fs::exists(repository.vaultURL())) {
            ASSERT_GE(loaded.version, std::max<std::int64_t>(last, 2)) << "after kill " << kill;
            ASSERT_TRUE(isDocumentNumber(loaded, loaded.version)) << "after kill " << kill;
            last = loaded.version;
        }
        // Once there, the key file holds the same whole key for good.
        if (const auto current = fileContents(repository.keyURL())) {
            ASSERT_EQ(current->size(), 44u) << "after kill " << kill;
            if (key) {
                ASSERT_EQ(current, key) << "after kill " << kill;
            }
            key = current;
        }
    }
    EXPECT_GT(last, 2) << "no kill landed after a completed save";
}

// Runs `work` in a child process that first waits for the go signal on
// `barrier`; returns the child's pid.
template <typename Work> pid_t startProcess(int barrier, Work&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        char go = 0;
        if (::read(barrier, &go, 1) != 1) {
            ::_exit(2);
        }
        ::_exit(work());
    }
    return child;
}

TEST(VaultReliabilityTest, ProcessesSharingADirectoryNeverCorruptIt) {
    // Each round starts without a usable key, so the processes also race to
    // create the first one: they must end up sharing one. Odd rounds start
    // with a damaged key file and no vault, which is replaced.
    for (int round = 0; round < 8; ++round) {
        TemporaryDirectory temporary;
        const fs::path directory = temporary.path() / "data";
        if (round % 2 == 1) {
            fs::create_directory(directory);
            std::ofstream(directory / ".master.key") << "not a key";
        }
        int barrier[2];
        ASSERT_EQ(::pipe(barrier), 0);
        std::vector<pid_t> children;
        for (int process = 0; process < 3; ++process) {
            children.push_back(startProcess(barrier[0], [&] {
                VaultRepository repository(directory);
                try {
                    for (int i = 0; i < 12; ++i) {
                        if (i % 3 == 2) {
                            repository.save(documentNumber(100 + i));
                        } else {
                            repository.mutate([&](VaultData& document) {
                                document.secrets.push_back(sampleSecret(
                                    "p" + std::to_string(process) + "-" + std::to_string(i), "S"));
                            });
                        }
                        repository.load();
                    }
                } catch (...) {
                    return 1;
                }
                return 0;
            }));
        }
        ASSERT_EQ(::write(barrier[1], "goo", 3), 3);
        ::close(barrier[0]);
        ::close(barrier[1]);
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a process failed to read or write the shared vault in round " << round;
        }
        EXPECT_NO_THROW(VaultRepository(directory).load()) << "round " << round;
    }
}

} // namespace
} // namespace tovrin
