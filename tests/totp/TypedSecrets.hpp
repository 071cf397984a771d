#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovrin::testing {

// Secrets as people type or paste them, with what must be stored: spaces,
// hyphens and trailing padding go and letters are upper-cased, but any
// character outside Base32 refuses the secret. Dropping one instead would
// store another key, whose codes no site accepts. Each is long enough to be
// read as a bare secret in an import.
struct TypedSecret {
    const char* name;
    std::string typed;
    std::optional<std::string> stored; // nothing: refused
};

inline const std::vector<TypedSecret>& typedSecrets() {
    static const std::vector<TypedSecret> cases = {
        {"grouped lower case", "jbsw y3dp-ehpk 3pxp", "JBSWY3DPEHPK3PXP"},
        {"trailing padding", "JBSWY3DPEHPK3PXP==", "JBSWY3DPEHPK3PXP"},
        {"full-width space", "JBSWY3DP\u3000EHPK3PXP", "JBSWY3DPEHPK3PXP"},
        {"digits and marks", "ABC1890!!JBSWY3DP", std::nullopt},
        {"a zero", "JBSWY3DPEHPK3PX0", std::nullopt},
        {"an eight", "JBSWY3DPEHPK3PX8", std::nullopt},
        {"an underscore", "JBSW_Y3DPEHPK3PXP", std::nullopt},
        {"padding inside", "JBSWY3DP=EHPK3PXP", std::nullopt},
        {"an accented letter", "JBSWY3DP\u00c9HPK3PXP", std::nullopt},
        {"a full-width letter", "JBSWY3DP\uff21HPK3PXP", std::nullopt},
    };
    return cases;
}

} // namespace tovrin::testing
