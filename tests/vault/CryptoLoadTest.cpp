// libcrypto is opened by the first use of the cipher, the random source or
// the HMAC; one that cannot be opened fails each of them with an error that
// names it, and the vault's files stay as they were.
#include "VaultFixtures.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/ProbeProgram.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryDirectory;

// Every file under `folder` with its contents.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? testing::fileContents(entry.path()).value_or("") : "";
    }
    return files;
}

TEST(CryptoLoadTest, ALibcryptoThatCannotBeOpenedFailsEachUseClearlyAndWritesNothing) {
    const TemporaryDirectory stored;
    VaultData document;
    document.totps.push_back(testing::sampleTotp("a", "Example", "JBSWY3DPEHPK3PXP"));
    VaultRepository(stored.path()).save(document);
    const TemporaryDirectory empty;
    const TemporaryDirectory broken;
    // Longer than an ELF header, so that the loader reads it as one.
    std::ofstream(broken.path() / "libcrypto.so.3") << std::string(200, 'x');
    const std::string cannotOpen = "无法加载加密库 libcrypto.so.3：" +
                                   (broken.path() / "libcrypto.so.3").string() +
                                   ": invalid ELF header";

    const struct Case {
        const char* name;
        const fs::path& dataDirectory;
        std::string libraryPath;
        std::string expected;
    } cases[] = {
        {"as installed", stored.path(), "", "vault 1 items\nrandom ok\ntotp 755224\n"},
        {"no libcrypto, a vault", stored.path(), broken.path().string(),
         "vault " + cannotOpen + "\nrandom 系统随机数生成失败\ntotp " + cannotOpen + "\n"},
        // A first start reads no vault and makes no key until its first save.
        {"no libcrypto, a first start", empty.path(), broken.path().string(),
         "vault 0 items\nrandom 系统随机数生成失败\ntotp " + cannotOpen + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> before = filesIn(c.dataDirectory);
        const testing::ProbeRun run =
            testing::runProbe("LD_LIBRARY_PATH='" + c.libraryPath +
                              "' " TOVRIN_CRYPTO_LOAD_PROBE " '" + c.dataDirectory.string() + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, c.expected);
        EXPECT_EQ(filesIn(c.dataDirectory), before);
    }
}

} // namespace
} // namespace tovrin
