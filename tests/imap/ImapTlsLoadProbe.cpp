// Connects to the IMAP server on 127.0.0.1 at the given port, plainly or
// over TLS, in a process of its own so that what the connection loaded is
// its alone. Prints "<TLS module loaded> <libssl loaded> <how it ended>"
// (each 0 or 1).
#include "core/imap/ImapClient.hpp"
#include "core/imap/ImapError.hpp"
#include "core/imap/ImapTlsLibrary.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool mapped(std::string_view library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(library) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string_view(argv[1]) != "plain" && std::string_view(argv[1]) != "tls")) {
        std::fputs("usage: ImapTlsLoadProbe plain|tls PORT\n", stderr);
        return 2;
    }
    std::string outcome = "connected";
    try {
        tovrin::ImapClient client("127.0.0.1", std::atoi(argv[2]),
                                  std::string_view(argv[1]) == "tls", 5.0);
        client.connect();
    } catch (const tovrin::ImapError& error) {
        outcome = error.description();
    }
    std::printf("%d %d %s\n", mapped(tovrin::ImapTlsLibrary::moduleName), mapped("/libssl.so"),
                outcome.c_str());
}
