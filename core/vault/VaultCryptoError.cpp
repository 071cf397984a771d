/*
 * Maps each envelope failure code to a fixed Chinese message.
 */
#include "core/vault/VaultCryptoError.hpp"

namespace tovrin {

std::string VaultCryptoError::description() const {
    switch (code_) {
    case Code::invalidEnvelope:
        return "加密文件格式无效";
    case Code::decryptionFailed:
        return "解密失败（密钥或密码不正确，或文件已损坏）";
    case Code::keyDerivationFailed:
        return "密钥派生失败";
    }
    // Only a value outside the enum gets here.
    return "加密文件格式无效";
}

} // namespace tovrin
