/*
 * Checks that each TotpError factory sets the right kind and text, and that equality looks at
 * both.
 */
#include "core/totp/TotpError.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(TotpErrorTest, DescriptionsAndEquality) {
    struct Case {
        TotpError error;
        TotpError::Kind kind;
        const char* description;
    };
    // Two kinds put a fixed prefix before the given detail; encryptedBackupUnsupported shows its
    // detail alone, and invalidBase32 takes none.
    const Case cases[] = {
        {TotpError::invalidURI("文件不是有效的 UTF-8 文本"), TotpError::Kind::invalidURI,
         "无效的 otpauth URI：文件不是有效的 UTF-8 文本"},
        {TotpError::invalidMigrationPayload("Protobuf 数据截断"),
         TotpError::Kind::invalidMigrationPayload,
         "无法解析 Google Authenticator 迁移码：Protobuf 数据截断"},
        {TotpError::encryptedBackupUnsupported(
             "这是加密的 2FAS 备份，请先在 2FAS 中导出无密码明文文件"),
         TotpError::Kind::encryptedBackupUnsupported,
         "这是加密的 2FAS 备份，请先在 2FAS 中导出无密码明文文件"},
        {TotpError::invalidBase32(), TotpError::Kind::invalidBase32, "无效的 Base32 密钥"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.description(), c.description);
        // what() returns a C string, hence the comparison by content rather than by pointer.
        EXPECT_STREQ(c.error.what(), c.description);
    }
    EXPECT_EQ(TotpError::invalidURI("格式错误"), TotpError::invalidURI("格式错误"));
    EXPECT_FALSE(TotpError::invalidURI("格式错误") == TotpError::invalidURI("缺少 secret 参数"));
    // The same detail under another kind is a different error.
    EXPECT_FALSE(TotpError::invalidURI("x") == TotpError::invalidMigrationPayload("x"));
}

} // namespace
} // namespace tovrin
