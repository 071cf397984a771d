#pragma once

#include "net/LocalHttpServer.hpp"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::testing {

// What the stand-in answers to the next request.
struct ScriptedReply {
    int status = 200;
    std::string body{};
    // Holds the connection open without ever answering.
    bool neverAnswer = false;
};

// A chat-completions endpoint on 127.0.0.1 (a free port) that records every
// request and plays scripted replies in order; with none left it answers 500.
class ChatStandIn {
public:
    // "http://127.0.0.1:<port>/v1"
    std::string baseURL() const { return server_.url("/v1"); }

    // A 200 answer in the chat-completions format whose first choice's
    // message content is `content`.
    static ScriptedReply completion(std::string_view content);

    void enqueue(ScriptedReply reply);
    std::vector<LocalHttpServer::Request> requests() const { return server_.requests(); }

private:
    std::optional<std::string> answer();

    std::mutex mutex_;
    std::deque<ScriptedReply> replies_;
    // Last, so that it stops before the replies go away.
    LocalHttpServer server_{[this](const LocalHttpServer::Request&) { return answer(); }};
};

} // namespace tovrin::testing
