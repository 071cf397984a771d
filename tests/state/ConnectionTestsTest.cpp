// The store's ConnectionTests over a scripted ConnectionTester: what each
// trial is given, how its answer (or failure) comes back, and how a
// generated filter becomes an edit of the vault.

#include "state/ConnectionTests.hpp"

#include "core/base/CoreError.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"
#include "state/ConnectionTester.hpp"
#include "support/app/Gate.hpp"
#include "support/app/StoreHarness.hpp"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace tovrin {
namespace {

using testing::Gate;
using testing::StoreHarness;

// Answers every trial from the test's script and keeps what it was given.
// Each call passes the gate first.
class ScriptedConnectionTester final : public ConnectionTester {
public:
    // Runs in place of every call: throws or returns normally.
    std::function<void()> failure;
    // Returned as it is by generateFilter. The tests set this and failure directly, without the
    // lock, so change them only while no trial is running.
    AIExtractor::GeneratedFilterConfig generated;
    // Closed, it holds a trial in mid-call, and the test can wait for the trial to arrive. This
    // works because trials run off the test's thread.
    Gate gate;

    ImapTestResult testImap(const ImapAccount& account) override {
        arrive();
        // The call comes from a background thread while the test may read the same field, so both
        // sides take the lock.
        std::lock_guard lock(mutex_);
        lastImapHost_ = account.host;
        return {true, 42, std::nullopt};
    }
    std::string testAi(const AIConfig& config, std::stop_token) override {
        arrive();
        // Puts the configured model into the answer, so the test can tell that the vault's AI
        // settings reached the call.
        return "model " + config.model;
    }
    WebDavTestResult testWebDav(const WebDavSyncConfig& config, std::stop_token) override {
        arrive();
        WebDavTestResult result;
        result.ok = true;
        // 207 is the Multi-Status answer of WebDAV. An empty address gives 0 instead, so a trial
        // that was not handed the vault's configuration is noticed.
        result.statusCode = config.url.empty() ? 0 : 207;
        return result;
    }
    AIExtractor::GeneratedFilterConfig generateFilter(std::string_view request,
                                                      const EmailFilterConfig& current,
                                                      const AIConfig&, std::stop_token) override {
        arrive();
        std::lock_guard lock(mutex_);
        lastRequest_ = std::string(request);
        // Keeps the filter the caller passed in, which lets a test check what the model would have
        // been shown.
        lastFilter_ = current;
        return generated;
    }
    AIEmailExtraction extractSample(std::string_view, std::string_view senderDomain,
                                    std::string_view subject, std::string_view,
                                    const AIConfig& config, std::stop_token) override {
        arrive();
        AIEmailExtraction extraction;
        // The answer is built from the arguments: the domain comes back as issuer, and subject and
        // model as summary. Swapped arguments would therefore show.
        extraction.issuer = std::string(senderDomain);
        extraction.summary = std::string(subject) + " via " + config.model;
        return extraction;
    }

    // Returns a copy made under the lock, so the caller can use it while another trial writes. The
    // two getters below do the same.
    std::string lastImapHost() {
        std::lock_guard lock(mutex_);
        return lastImapHost_;
    }
    std::string lastRequest() {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }
    EmailFilterConfig lastFilter() {
        std::lock_guard lock(mutex_);
        return lastFilter_;
    }

private:
    // The gate comes before the failure, so a failing trial can be held as well. A throw here
    // skips the rest of the call, and the last recorded arguments stay those of the trial before.
    void arrive() {
        gate.pass();
        if (failure) {
            failure();
        }
    }

    // Guards the three recorded values below, not the public fields above.
    std::mutex mutex_;
    std::string lastImapHost_;
    std::string lastRequest_;
    EmailFilterConfig lastFilter_;
};

class ConnectionTestsTest : public ::testing::Test {
protected:
    StoreHarness harness;
    std::shared_ptr<ScriptedConnectionTester> tester = std::make_shared<ScriptedConnectionTester>();
    // Stands for the page that asked. It is held by pointer so that a test can destroy it while a
    // trial is still running.
    std::unique_ptr<QObject> page = std::make_unique<QObject>();

    // The tester has to be in place before start, which builds the store from what the harness
    // holds at that moment.
    ConnectionTestsTest() { harness.connectionTester = tester; }

    AppStore& start() {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.aiConfig.model = "tiny-model";
        vault.syncConfig.url = "https://dav.example.com/tovrin.enc";
        vault.emailFilter.otpOnly = false;
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    // Waits for the outcome and unpacks it. ASSERT cannot be used in a function that returns a
    // value, so a missing or failed answer is reported with its error text and a default Result is
    // returned, which lets the test go on without touching an empty optional.
    template <class Result> Result answer(std::optional<BackgroundOutcome<Result>>& outcome) {
        EXPECT_TRUE(harness.waitUntil([&] { return outcome.has_value(); }));
        EXPECT_TRUE(outcome && outcome->value) << (outcome ? outcome->error : "no answer");
        return outcome && outcome->value ? *outcome->value : Result{};
    }

    // The callback writes through a reference, so the optional must outlive the trial. Declare it
    // in the test before starting and wait for it before it goes out of scope.
    template <class Result> auto keep(std::optional<BackgroundOutcome<Result>>& into) {
        return [&into](BackgroundOutcome<Result> outcome) { into = std::move(outcome); };
    }
};

TEST_F(ConnectionTestsTest, EachTrialGetsWhatTheVaultHoldsAndAnswersOnTheGuiThread) {
    AppStore& store = start();
    ConnectionTests& tests = store.connectionTests();

    ImapAccount account;
    account.host = "imap.example.com";
    std::optional<BackgroundOutcome<ImapTestResult>> imap;
    tests.testImap(account, page.get(), keep(imap));
    EXPECT_EQ(answer(imap).messageCount, 42);
    EXPECT_EQ(tester->lastImapHost(), "imap.example.com");

    std::optional<BackgroundOutcome<std::string>> ai;
    tests.testAi(page.get(), keep(ai));
    // The test passes no configuration here, so the model name can only come from the vault that
    // start wrote.
    EXPECT_EQ(answer(ai), "model tiny-model");

    std::optional<BackgroundOutcome<WebDavTestResult>> webDav;
    tests.testWebDav(page.get(), keep(webDav));
    EXPECT_EQ(answer(webDav).statusCode, 207);

    std::optional<BackgroundOutcome<AIEmailExtraction>> sample;
    tests.extractSample("a@example.com", "example.com", "Your code", "123456", page.get(),
                        keep(sample));
    const AIEmailExtraction extraction = answer(sample);
    EXPECT_EQ(extraction.issuer, "example.com");
    EXPECT_EQ(extraction.summary, "Your code via tiny-model");
}

TEST_F(ConnectionTestsTest, AFailureArrivesAsTheCoreTextAndNeverAsALibraryMessage) {
    AppStore& store = start();
    struct Case {
        const char* name;
        std::function<void()> failure;
        std::string error;
    } cases[] = {
        {"core error", [] { throw GenericError("Test", 1, "the server hung up"); },
         store.l10n().coreError("the server hung up")},
        // A library's message may quote the bytes it choked on.
        {"library error", [] { throw std::runtime_error("bad byte in JBSWY3DPEHPK3PXP"); },
         store.l10n().coreError("")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Replaced between trials, when the previous one has already answered and no background
        // call is reading it.
        tester->failure = test.failure;
        std::optional<BackgroundOutcome<std::string>> ai;
        store.connectionTests().testAi(page.get(), keep(ai));
        ASSERT_TRUE(harness.waitUntil([&] { return ai.has_value(); }));
        EXPECT_FALSE(ai->value);
        EXPECT_EQ(ai->error, test.error);
        // The text of the library error quotes a secret. An exception that is not a core error
        // must lose its message, and the user gets the text for an empty one instead.
        EXPECT_EQ(ai->error.find("JBSWY3DPEHPK3PXP"), std::string::npos);
    }
}

TEST_F(ConnectionTestsTest, AGeneratedFilterIsAppliedAsAnEditOfTheVault) {
    AppStore& store = start();
    EmailFilterRule rule;
    rule.id = "r1";
    rule.pattern = "example\\.com";
    tester->generated.config.enabled = true;
    tester->generated.config.rules = {rule};

    struct Case {
        const char* name;
        // The status shows it with the spaces around it removed. The second case is a single
        // space, so nothing is left and the fixed sentence is shown instead.
        std::string summary;
        std::string status;
    } cases[] = {
        {"with a summary", "  Only mail from example.com ", "✓ Only mail from example.com"},
        {"without one", " ", "✓ Generated and applied rules"},
    };
    // The order matters: the second case starts from the vault the first one changed, so its
    // request carries the generated filter. The check of lastFilter after the loop relies on that.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        tester->generated.summary = test.summary;
        std::optional<std::string> status;
        store.connectionTests().generateFilter("only example.com", page.get(),
                                               [&](std::string line) { status = line; });
        ASSERT_TRUE(harness.waitUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, test.status);
        EXPECT_EQ(tester->lastRequest(), "only example.com");
        // The filter is already in the vault when the status line arrives, before any save. The
        // advance that follows writes it to disk like any other edit.
        EXPECT_EQ(store.vault().emailFilter, tester->generated.config);
        harness.advance(AppStore::saveDebounce);
        EXPECT_EQ(harness.storage->readAsOtherProcess().emailFilter, tester->generated.config);
    }
    // The model is shown the filter as it stands.
    EXPECT_EQ(tester->lastFilter(), tester->generated.config);

    // A model that fails changes nothing.
    const EmailFilterConfig before = store.vault().emailFilter;
    // Set only now, since the earlier trials had to succeed. The generated filter is still in
    // place, so what stops it from being applied is the throw alone.
    tester->failure = [] { throw GenericError("Test", 1, "no model"); };
    std::optional<std::string> status;
    store.connectionTests().generateFilter("anything", page.get(),
                                           [&](std::string line) { status = line; });
    ASSERT_TRUE(harness.waitUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, "✗ " + store.l10n().coreError("no model"));
    EXPECT_EQ(store.vault().emailFilter, before);
}

TEST_F(ConnectionTestsTest, NothingIsAppliedWhileTheVaultFileCannotBeRead) {
    harness.storage->writeAsOtherProcess({});
    // Comes before start, so the store never gets to read a vault and refuses changes from the
    // beginning.
    harness.storage->setLoadFailure("the disk is gone");
    AppStore& store = harness.start();
    // Makes the generated filter differ from the one checked at the end, so that applying it by
    // mistake would be seen.
    tester->generated.config.enabled = true;
    std::optional<std::string> status;
    store.connectionTests().generateFilter("anything", page.get(),
                                           [&](std::string line) { status = line; });
    ASSERT_TRUE(harness.waitUntil([&] { return status.has_value(); }));
    // If the store gave no reason for refusing, the "?" would make this comparison fail with a
    // readable message instead of reading an empty optional.
    EXPECT_EQ(status, "✗ " + store.changeRefusal().value_or("?"));
    EXPECT_FALSE(store.vault().emailFilter.enabled);
}

TEST_F(ConnectionTestsTest, APageClosedWhileItsTrialRunsHearsNothing) {
    AppStore& store = start();
    // Holds the trial in the tester, so the page can be destroyed at a moment when the call is
    // certainly under way.
    tester->gate.close();
    bool answered = false;
    store.connectionTests().testWebDav(page.get(), [&](auto) { answered = true; });
    // Without this wait the page could be gone before the trial had started, which would be a
    // different case.
    ASSERT_TRUE(tester->gate.waitForArrival());
    page.reset();
    tester->gate.open();
    // A trial for a page that is still open ends after it.
    QObject other;
    std::optional<BackgroundOutcome<std::string>> ai;
    store.connectionTests().testAi(&other, keep(ai));
    // The value does not matter here, only the wait: once this later trial has answered, the
    // result of the first one has had its chance to arrive. The settle then clears what may still
    // be queued.
    answer(ai);
    harness.settle();
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace tovrin
