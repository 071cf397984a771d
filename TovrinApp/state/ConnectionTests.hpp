#pragma once

#include "core/ai/AIExtractor.hpp"
#include "core/imap/ImapTestResult.hpp"
#include "core/model/ImapAccount.hpp"
#include "core/sync/WebDavTestResult.hpp"

#include <functional>
#include <string>

class QObject;

namespace tovrin {

class AppStore;
template <class Result> struct BackgroundOutcome;

// The settings window's trials of its servers, through the store's
// ConnectionTester: an IMAP account, the AI endpoint and the WebDAV
// destination as the vault holds them, the model's filter generation and its
// extraction of a sample mail. Each runs off the GUI thread and answers there,
// and only while `context` (the page that asked) still exists.
class ConnectionTests {
public:
    template <class Result> using Answer = std::function<void(BackgroundOutcome<Result>)>;

    explicit ConnectionTests(AppStore& store) : store_(store) {}

    void testImap(ImapAccount account, QObject* context, Answer<ImapTestResult> done);
    void testAi(QObject* context, Answer<std::string> done);
    void testWebDav(QObject* context, Answer<WebDavTestResult> done);
    // Asks the model for rules that do what `request` says of the vault's
    // filter, and applies them as an edit of the vault (unless the store
    // takes no change now). `done` gets the line that says what happened:
    // "✓ " and the model's summary, or "✗ " and why not.
    void generateFilter(std::string request, QObject* context,
                        std::function<void(std::string status)> done);
    // What the model makes of a sample mail, with the vault's AI settings.
    void extractSample(std::string from, std::string senderDomain, std::string subject,
                       std::string body, QObject* context, Answer<AIEmailExtraction> done);

private:
    AppStore& store_;
};

} // namespace tovrin
