#pragma once

#include "core/base/Date.hpp"
#include "core/model/ImapAccount.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"
#include "net/LocalHttpServer.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace tovrin::testing {

// A chat-completions endpoint on 127.0.0.1 that answers every request with
// the same extraction, after running an optional hook (which tests use to
// write the vault while a request is in flight).
class ExtractionStandIn {
public:
    explicit ExtractionStandIn(std::string replyJSON, int status = 200);

    AIConfig config() const;
    std::size_t requestCount() const { return server_.requests().size(); }
    std::vector<LocalHttpServer::Request> requests() const { return server_.requests(); }
    void onRequest(std::function<void()> hook);

private:
    std::string reply_;
    int status_;
    std::mutex mutex_;
    std::function<void()> hook_;
    LocalHttpServer server_;
};

// A message as a mail server stores it, with CR LF line ends.
std::string mailMessage(std::string_view from, std::string_view subject, std::string_view body,
                        Date date);

// RFC 5322 date text in UTC.
std::string mailDate(Date date);

// A vault in a fresh data directory of its own, removed afterwards.
class MailSyncTest : public ::testing::Test {
protected:
    MailSyncTest();
    ~MailSyncTest() override;

    // The fixture's Dovecot user `index` (7 and up belong to these tests) as
    // an enabled plain-text account; its Maildir is emptied first.
    ImapAccount dovecotAccount(int index, std::string label = {});
    std::string maildir(int index) const;
    void deliver(int index, std::string_view message, Date received = systemNow());

    std::filesystem::path directory_;
    VaultRepository repository_;
};

EmailOtpRecord storedRecord(std::string id, Date receivedAt, std::string code = "246810");

} // namespace tovrin::testing
