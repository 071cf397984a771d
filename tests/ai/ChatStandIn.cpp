/*
 * Builds chat-completion bodies and hands out queued replies one per request. A test fills the
 * queue through enqueue, and the server's handler takes from its front through answer, both under
 * the same mutex.
 */
#include "ai/ChatStandIn.hpp"

#include <nlohmann/json.hpp>

namespace tovrin::testing {

ScriptedReply ChatStandIn::completion(std::string_view content) {
    // The extra braces around the single choice make nlohmann build an array; without them
    // "choices" would become an object.
    const nlohmann::json body = {
        {"id", "chatcmpl-standin"},
        {"object", "chat.completion"},
        {"model", "gpt-4o-mini"},
        {"choices",
         {{{"index", 0},
           {"message", {{"role", "assistant"}, {"content", std::string(content)}}},
           {"finish_reason", "stop"}}}}};
    return ScriptedReply{.status = 200, .body = body.dump()};
}

void ChatStandIn::enqueue(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

std::optional<std::string> ChatStandIn::answer() {
    // Stays in force when the queue is empty.
    ScriptedReply reply{.status = 500, .body = R"({"error":{"message":"no scripted reply"}})"};
    {
        // Held only while the queue is touched, not while the response is built.
        std::lock_guard lock(mutex_);
        if (!replies_.empty()) {
            reply = std::move(replies_.front());
            replies_.pop_front();
        }
    }
    if (reply.neverAnswer) {
        return std::nullopt;
    }
    return LocalHttpServer::answer(reply.status, {{"Content-Type", "application/json"}},
                                   reply.body);
}

} // namespace tovrin::testing
