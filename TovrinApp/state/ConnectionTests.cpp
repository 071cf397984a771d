/*
 * Runs the settings window's trials through runBackgroundCall, with the tester taken from the
 * store's services. Each method copies the settings it needs out of the vault on the calling
 * thread, so the pool thread never reads the store. Most methods pass the outcome straight to the
 * caller's function; generateFilter handles it itself, because its result must first be applied to
 * the vault.
 */
#include "state/ConnectionTests.hpp"

#include "core/base/Text.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"
#include "state/ConnectionTester.hpp"

namespace tovrin {

// The account comes from the caller, not from the vault, so its values need not be saved before
// they are tried.
void ConnectionTests::testImap(ImapAccount account, QObject* context, Answer<ImapTestResult> done) {
    runBackgroundCall<ImapTestResult>(
        store_, context,
        [tester = store_.services().connectionTester,
         account = std::move(account)](std::stop_token) { return tester->testImap(account); },
        std::move(done));
}

void ConnectionTests::testAi(QObject* context, Answer<std::string> done) {
    runBackgroundCall<std::string>(
        store_, context,
        [tester = store_.services().connectionTester, config = store_.vault().aiConfig](
            std::stop_token stop) { return tester->testAi(config, stop); },
        std::move(done));
}

void ConnectionTests::testWebDav(QObject* context, Answer<WebDavTestResult> done) {
    runBackgroundCall<WebDavTestResult>(
        store_, context,
        [tester = store_.services().connectionTester, config = store_.vault().syncConfig](
            std::stop_token stop) { return tester->testWebDav(config, stop); },
        std::move(done));
}

void ConnectionTests::generateFilter(std::string request, QObject* context,
                                     std::function<void(std::string status)> done) {
    // This reference is used only to fill the captures below, which copy the filter and the AI
    // settings before the work is queued.
    const VaultData& vault = store_.vault();
    runBackgroundCall<AIExtractor::GeneratedFilterConfig>(
        store_, context,
        [tester = store_.services().connectionTester, request = std::move(request),
         filter = vault.emailFilter, config = vault.aiConfig](std::stop_token stop) {
            return tester->generateFilter(request, filter, config, stop);
        },
        [this,
         done = std::move(done)](BackgroundOutcome<AIExtractor::GeneratedFilterConfig> outcome) {
            const L10n l10n = store_.l10n();
            if (!outcome.value) {
                // The generated configuration replaces the whole filter instead of being merged
                // into it. changeVault answers whether the edit was taken, and that picks the line
                // shown.
                done("✗ " + outcome.error);
            } else if (store_.changeVault(
                           [&](VaultData& vault) { vault.emailFilter = outcome.value->config; },
                           true)) {
                // A summary that is empty or only spaces falls back to the fixed text, so the
                // check mark never stands alone.
                done("✓ " +
                     text::trimmedNonEmpty(outcome.value->summary)
                         .value_or(l10n.pick("已生成并应用规则", "Generated and applied rules")));
            } else {
                done("✗ " + store_.changeRefusal().value_or(""));
            }
        });
}

void ConnectionTests::extractSample(std::string from, std::string senderDomain, std::string subject,
                                    std::string body, QObject* context,
                                    Answer<AIEmailExtraction> done) {
    // The strings are moved into the closure because the tester takes string views: they then
    // point at text that lives as long as the call does.
    runBackgroundCall<AIEmailExtraction>(
        store_, context,
        [tester = store_.services().connectionTester, from = std::move(from),
         senderDomain = std::move(senderDomain), subject = std::move(subject),
         body = std::move(body), config = store_.vault().aiConfig](std::stop_token stop) {
            return tester->extractSample(from, senderDomain, subject, body, config, stop);
        },
        std::move(done));
}

} // namespace tovrin
