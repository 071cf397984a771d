// Fetches message 1 from the IMAP server on 127.0.0.1 at the given port, in a
// process of its own so that its peak resident size is the fetch's alone.
// Prints "<peak KiB before connecting> <peak KiB at the end> <how it ended>".
#include "core/imap/ImapClient.hpp"
#include "core/imap/ImapError.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ImapPeakMemoryProbe PORT\n", stderr);
        return 2;
    }
    const long before = peakResidentKiB();
    std::string outcome = "fetched";
    try {
        tovrin::ImapClient client("127.0.0.1", std::atoi(argv[1]), false, 30.0);
        client.connect();
        client.fetchMessage(1);
    } catch (const tovrin::ImapError& error) {
        outcome = error.description();
    }
    std::printf("%ld %ld %s\n", before, peakResidentKiB(), outcome.c_str());
}
