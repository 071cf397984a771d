// The program as shipped, except that the device owner is played by the
// test: each request reads the verdict from the file TOVRIN_E2E_VERDICT_FILE
// names ("approved" or "refused"; a missing file refuses) and appends the
// verdict it gave as a line to the file beside it named with ".asked", so that
// the test sees each request as it is answered. Built only with the tests and
// never installed.
#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"
#include "shell/DesktopMain.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using tovrin::DeviceOwnerAvailability;
using tovrin::DeviceOwnerVerdict;
using tovrin::testing::ScriptedDeviceOwnerAuthenticator;

class VerdictFileAuthenticator : public tovrin::DeviceOwnerAuthenticator {
public:
    explicit VerdictFileAuthenticator(std::string path) : path_(std::move(path)) {}

    DeviceOwnerAvailability canEvaluate() override { return {true, std::nullopt}; }

    DeviceOwnerVerdict evaluate(const std::string& reason) override {
        std::string word;
        std::ifstream(path_) >> word;
        const bool approved = word == "approved";
        std::ofstream(path_ + ".asked", std::ios::app)
            << (approved ? "approved" : "refused") << '\n';
        const auto outcome =
            approved ? DeviceOwnerVerdict::Outcome::approved : DeviceOwnerVerdict::Outcome::refused;
        ScriptedDeviceOwnerAuthenticator owner(canEvaluate(), {outcome, std::nullopt});
        return owner.evaluate(reason);
    }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    const char* verdictFile = std::getenv("TOVRIN_E2E_VERDICT_FILE");
    return tovrin::runDesktopApplication(argc, argv, [&](tovrin::AppStoreServices& services) {
        services.authenticator =
            std::make_shared<VerdictFileAuthenticator>(verdictFile ? verdictFile : "");
    });
}
