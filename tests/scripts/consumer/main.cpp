#include "core/base/Base64.hpp"
#include "core/net/HttpClient.hpp"

#include <cstdio>

// Links the HTTP client too, the part of the core that is built on libcurl's
// header, without sending anything.
int main() {
    auto* send = &tovrin::HttpClient::send;
    std::puts(tovrin::base64::encode(std::string_view("core")).c_str());
    return send == nullptr;
}
