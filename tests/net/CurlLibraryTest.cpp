// libcurl and the libraries it brings stay out of a process until its first
// HTTP request.

#include "core/net/HttpClient.hpp"
#include "net/LocalHttpServer.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tovrin {
namespace {

using testing::LocalHttpServer;

bool libcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libcurl.so") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(CurlLibraryTest, LibcurlIsOpenedByTheFirstRequest) {
    ASSERT_FALSE(libcurlMapped());
    LocalHttpServer server(
        [](const LocalHttpServer::Request&) { return LocalHttpServer::answer(200, {}, "ok"); });
    const HttpResponse response =
        HttpClient::send(HttpRequest{.method = "GET", .url = server.url("/")});
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "ok");
    EXPECT_TRUE(libcurlMapped());
}

} // namespace
} // namespace tovrin
