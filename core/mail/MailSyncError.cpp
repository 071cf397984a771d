#include "core/mail/MailSyncError.hpp"

namespace tovrin {

std::string MailSyncError::description() const {
    switch (kind_) {
    case Kind::noEnabledAccounts:
        return "未配置已启用的 IMAP 邮箱账号";
    case Kind::waitTimeout:
        return "等待超时，未收到匹配的邮箱验证码";
    }
    return {};
}

} // namespace tovrin
