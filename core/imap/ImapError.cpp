/*
 * Turns each kind of IMAP failure into the text shown to the user, adding the detail where the
 * kind carries one.
 */
#include "core/imap/ImapError.hpp"

namespace tovrin {

std::string ImapError::description() const {
    switch (kind_) {
    case Kind::connectionFailed:
        return "IMAP 连接失败：" + detail_;
    case Kind::protocolError:
        return "IMAP 协议解析错误：" + detail_;
    case Kind::commandRejected:
        return "IMAP 服务器拒绝：" + detail_;
    case Kind::invalidEndpoint:
        return "无效的 IMAP 服务器地址或端口";
    case Kind::timeout:
        return "IMAP 连接或读取超时";
    case Kind::invalidCredentials:
        return "IMAP 用户名或密码不能包含换行符或空字符";
    }
    // Reached only by a value outside the enumeration.
    return "IMAP 错误";
}

} // namespace tovrin
