/*
 * Supplies what the mail sync tests stand on: a canned AI endpoint, raw message text, a temporary
 * vault and access to the Dovecot mailboxes. A test usually takes an account first, stores it in
 * the vault, then delivers mail to it. That order matters, because dovecotAccount() empties the
 * mailbox and would throw away anything delivered before.
 */
#include "mailsync/MailSyncFixture.hpp"

#include "support/DovecotAccount.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace tovrin::testing {

ExtractionStandIn::ExtractionStandIn(std::string replyJSON, int status)
    : reply_(std::move(replyJSON)), status_(status),
      server_([this](const LocalHttpServer::Request&) -> std::optional<std::string> {
          std::function<void()> hook;
          {
              std::lock_guard lock(mutex_);
              // Copied under the lock but run without it. A hook may call onRequest() itself,
              // which takes the same mutex, and the copy stays alive while hook_ is replaced.
              hook = hook_;
          }
          if (hook) {
              hook();
          }
          // The reply travels as a string inside the envelope, so even text that is not JSON
          // arrives in a well-formed response.
          const nlohmann::json body = {{"id", "chatcmpl-test"},
                                       {"object", "chat.completion"},
                                       {"choices",
                                        {{{"index", 0},
                                          {"message", {{"role", "assistant"}, {"content", reply_}}},
                                          {"finish_reason", "stop"}}}}};
          return LocalHttpServer::answer(status_, {{"Content-Type", "application/json"}},
                                         body.dump());
      }) {}

// The URL points at this object's own server, so the object must outlive each use of the config.
AIConfig ExtractionStandIn::config() const {
    return AIConfig::make({.enabled = true,
                           .baseURL = server_.url("/v1"),
                           .apiKey = "",
                           .model = "gpt-4o-mini",
                           .autoExtractOnSync = true,
                           .timeoutSeconds = 10});
}

void ExtractionStandIn::onRequest(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    // An empty function removes the hook. A request that has already copied the old one still runs
    // it.
    hook_ = std::move(hook);
}

std::string mailDate(Date date) {
    // Starts at Thursday, the weekday of 1 January 1970, which is day 0.
    static const char* const days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto day = floor<std::chrono::days>(seconds);
    const year_month_day ymd(day);
    const hh_mm_ss time(seconds - day);
    // The added 7 keeps days before 1970 in range: day -1 gives -1, then 6, a Wednesday. Day 20833
    // (15 January 2027) gives 1, a Friday.
    const auto weekday = static_cast<std::size_t>(day.time_since_epoch().count() % 7 + 7) % 7;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02u %s %04d %02d:%02d:%02d +0000", days[weekday],
                  static_cast<unsigned>(ymd.day()), months[static_cast<unsigned>(ymd.month()) - 1],
                  static_cast<int>(ymd.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::string mailMessage(std::string_view from, std::string_view subject, std::string_view body,
                        Date date) {
    std::string message;
    message += "From: " + std::string(from) + "\r\n";
    message += "To: someone@example.com\r\n";
    message += "Subject: " + std::string(subject) + "\r\n";
    message += "Date: " + mailDate(date) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: text/plain; charset=utf-8\r\n";
    // The blank line ends the headers. The values above go in as given, so a line break in one
    // would start a new header or end them early.
    message += "\r\n";
    message += std::string(body) + "\r\n";
    return message;
}

MailSyncTest::MailSyncTest()
    : directory_([] {
          // mkdtemp replaces the X's in place, so it needs a writable buffer.
          std::string pattern =
              (std::filesystem::temp_directory_path() / "tovrin-mailsync.XXXXXX").string();
          return std::filesystem::path(mkdtemp(pattern.data()));
      }()),
      repository_(directory_ / "data") {}

MailSyncTest::~MailSyncTest() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(directory_, ignored);
}

std::string MailSyncTest::maildir(int index) const {
    return dovecotMaildir(index);
}

ImapAccount MailSyncTest::dovecotAccount(int index, std::string label) {
    emptyMaildir(maildir(index));
    // Qualified, because the plain name would find this member function instead.
    return testing::dovecotAccount(index, std::move(label));
}

void MailSyncTest::deliver(int index, std::string_view message, Date received) {
    deliverToMaildir(maildir(index), message, received);
}

EmailOtpRecord storedRecord(std::string id, Date receivedAt, std::string code) {
    // Account and UID are the same for each record, so only the id tells two of them apart. The
    // code is set directly, without running the extraction.
    return EmailOtpRecord::make({.id = id,
                                 .accountId = "stored-account",
                                 .accountEmail = "stored@example.com",
                                 .uid = 1,
                                 .from = "Stored <no-reply@stored.example>",
                                 .senderDomain = "stored.example",
                                 .subject = "Your code " + code,
                                 .bodyPreview = "Your verification code is " + code,
                                 .bodyText = "Your verification code is " + code,
                                 .receivedAt = receivedAt,
                                 .regexOtpCode = code});
}

} // namespace tovrin::testing
