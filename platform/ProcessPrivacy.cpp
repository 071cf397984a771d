/*
 * Sets two independent kernel limits on the calling process, a zero core size and the non-dumpable
 * flag; when the first is refused, that is printed and the second is still tried.
 */
#include "platform/ProcessPrivacy.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace tovrin::ProcessPrivacy {

void protectProcessMemory() {
    const rlimit noCore{0, 0};
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0) {
        std::fprintf(stderr, "Tovrin: cannot turn off core files: %s\n", std::strerror(errno));
    }
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        std::fprintf(stderr, "Tovrin: cannot make the process undumpable: %s\n",
                     std::strerror(errno));
    }
}

} // namespace tovrin::ProcessPrivacy
