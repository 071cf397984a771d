#pragma once

namespace tovrin::ProcessPrivacy {

// Keeps the decrypted vault inside the process. No core file is written when
// the program crashes (RLIMIT_CORE 0, also as the hard limit, so that nothing
// later raises it), and the process is not dumpable: other processes of the
// same user can neither attach a debugger nor read its memory, environment or
// maps under /proc, which then belong to root. Called first thing in main,
// before any secret is read; the setting is lost on exec, so every program
// that opens the vault calls it. A refusal by the kernel is reported on
// stderr and the program goes on: there is nothing better it could do.
void protectProcessMemory();

} // namespace tovrin::ProcessPrivacy
