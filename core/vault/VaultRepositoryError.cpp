/*
 * Maps each vault file failure code to a Chinese message, some ending in the stored detail.
 */
#include "core/vault/VaultRepositoryError.hpp"

namespace tovrin {

std::string VaultRepositoryError::description() const {
    switch (code_) {
    case Code::readFailed:
        return "读取文件失败：" + detail_;
    case Code::writeFailed:
        return "写入文件失败：" + detail_;
    case Code::directoryCreationFailed:
        return "创建数据目录失败：" + detail_;
    // This text and the next are fixed; a detail_ given with either is dropped.
    case Code::keyUnavailable:
        return "本地密钥文件 .master.key 缺失或无效，无法打开已有的保险库";
    case Code::verificationFailed:
        return "保存前的校验未通过：编码后的数据读回与保险库不一致，未写入";
    }
    return "读取文件失败：" + detail_;
}

} // namespace tovrin
