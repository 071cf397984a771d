// The program as shipped, except that the device owner is played by the
// test: each request reads the verdict from the file TOVRIN_E2E_VERDICT_FILE
// names ("approved" or "refused"; a missing file refuses) and appends the
// verdict it gave as a line to the file beside it named with ".asked", so that
// the test sees each request as it is answered. Built only with the tests and
// never installed.
#include "platform/ProcessPrivacy.hpp"
#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"
#include "shell/DesktopMain.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using tovrin::DeviceOwnerAvailability;
using tovrin::DeviceOwnerVerdict;
using tovrin::OwnerCheckOutcome;
using tovrin::OwnerCheckPurpose;

class VerdictFileAuthenticator : public tovrin::DeviceOwnerAuthenticator {
public:
    explicit VerdictFileAuthenticator(std::string path) : path_(std::move(path)) {}

    DeviceOwnerAvailability canEvaluate(OwnerCheckPurpose) override { return {true, {}}; }

    DeviceOwnerVerdict evaluate(OwnerCheckPurpose) override {
        std::string word;
        std::ifstream(path_) >> word;
        const bool approved = word == "approved";
        std::ofstream(path_ + ".asked", std::ios::app)
            << (approved ? "approved" : "refused") << '\n';
        return {approved ? OwnerCheckOutcome::approved : OwnerCheckOutcome::refused, {}};
    }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    tovrin::ProcessPrivacy::protectProcessMemory();
    const char* verdictFile = std::getenv("TOVRIN_E2E_VERDICT_FILE");
    return tovrin::runDesktopApplication(argc, argv, [&](tovrin::AppStoreServices& services) {
        services.authenticator =
            std::make_shared<VerdictFileAuthenticator>(verdictFile ? verdictFile : "");
    });
}
