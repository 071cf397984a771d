// libcurl and the libraries it brings stay out of a process until its first
// HTTP request.

#include "core/net/HttpClient.hpp"
#include "net/LocalHttpServer.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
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

// The error of the first request of a fresh process (a death test runs this
// program again) that finds libcurl.so.4 in `folder` first.
std::string firstRequestError(const std::string& folder) {
    ::setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string error;
    EXPECT_EXIT(
        {
            try {
                HttpClient::send(HttpRequest{.method = "GET", .url = "http://127.0.0.1:9/"});
            } catch (const HttpTransportError& failure) {
                std::fputs(failure.description().c_str(), stderr);
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), ::testing::Truly([&](const std::string& text) {
            error = text;
            return true;
        }));
    ::unsetenv("LD_LIBRARY_PATH");
    return error;
}

TEST(CurlLibraryTest, ALibcurlThatCannotServeIsRefusedWithTheReason) {
    const fs::path broken =
        fs::path(::testing::TempDir()) / ("tovrin-curl-" + std::to_string(::getpid()));
    fs::create_directories(broken);
    // Longer than an ELF header, so that the loader reads it as one.
    std::ofstream(broken / "libcurl.so.4") << std::string(200, 'x');

    struct Case {
        const char* name;
        std::string folder;
        std::vector<std::string> saying;
    };
    const Case cases[] = {
        // dlerror's own words name the file and what is wrong with it.
        {"not a library",
         broken.string(),
         {"网络请求失败（无法加载 libcurl.so.4：", (broken / "libcurl.so.4").string(),
          "invalid ELF header"}},
        {"too old",
         TOVRIN_OLD_CURL_DIR,
         {"网络请求失败（libcurl 7.74.0 版本过旧，至少需要 7.85.0）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = firstRequestError(c.folder);
        for (const std::string& part : c.saying) {
            EXPECT_NE(error.find(part), std::string::npos) << error;
        }
    }
    fs::remove_all(broken);
}

} // namespace
} // namespace tovrin
