// Renders the mail and AI pages in both languages and both schemes, with
// accounts, rules and result lines filled in. With TOVRIN_DOCS_DIR set
// (scripts/render-docs.sh) the images are written there.
#include "DesignSystem/Motion.hpp"
#include "gallery/GalleryImage.hpp"
#include "settings/EmailFilterCard.hpp"
#include "settings/FilterPreview.hpp"
#include "settings/MailAccountRow.hpp"
#include "settings/MailAccountsCard.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsMailPage.hpp"
#include "support/app/SettingsPageDriver.hpp"
#include "support/app/WidgetImage.hpp"

#include <QApplication>
#include <QDir>

namespace tovrin {
namespace {

using testing::SettingsPageDriver;

// The two languages share this data, so the stored Chinese login error appears in the English
// images too. The accounts cover a complete entry, a disabled one with an empty label and an
// error, and one whose name and address are too long for their labels. The render test looks up
// "work" and "long" by id, so those ids must stay.
VaultData sampleVault(AppLanguage language) {
    VaultData vault;
    vault.settings.language = language;
    vault.settings.mailPollIntervalMinutes = 2;
    vault.imapAccounts = {ImapAccount{.id = "work",
                                      .label = "Work",
                                      .host = "imap.gmail.com",
                                      .port = 993,
                                      .username = "alex@gmail.com",
                                      .password = "abcd efgh ijkl mnop"},
                          ImapAccount{.id = "home",
                                      .label = "",
                                      .host = "imap.qq.com",
                                      .port = 993,
                                      .username = "10086@qq.com",
                                      .password = "x",
                                      .enabled = false,
                                      .lastError = "登录失败：用户名或授权码错误"},
                          ImapAccount{.id = "long",
                                      .label = "Shared support inbox of the operations team",
                                      .host = "imap.mail.example-hosting-provider.com",
                                      .port = 993,
                                      .username = "support-operations-team@example.com",
                                      .password = "y"}};
    // The rules show three states side by side: a valid pattern, one that cannot compile because
    // its parenthesis is never closed, and one switched off.
    vault.emailFilter = {
        .enabled = true,
        .otpOnly = true,
        .mode = EmailFilterMode::allow,
        .rules = {{.id = "r1", .field = EmailFilterField::from, .pattern = "github\\.com"},
                  {.id = "r2", .field = EmailFilterField::subject, .pattern = "(unclosed"},
                  {.id = "r3",
                   .field = EmailFilterField::body,
                   .pattern = "newsletter",
                   .enabled = false}}};
    vault.aiConfig = {.enabled = true,
                      .baseURL = "http://127.0.0.1:11434/v1",
                      .apiKey = "",
                      .model = "qwen2.5:7b",
                      .autoExtractOnSync = true};
    return vault;
}

// Two schemes times two languages give four passes, each with its own driver and two images, so a
// full run renders eight.
TEST(SettingsMailPagesRenderTest, RendersEachPageInBothLanguagesAndSchemes) {
    // Each image shows the pages at rest, not part way into a transition.
    Motion::setReduced(true);
    // An unset variable reads as an empty string. The pages are then still rendered and checked,
    // but no image is written.
    const QString docs = qEnvironmentVariable("TOVRIN_DOCS_DIR");
    // The palette belongs to the whole application, so it is kept here and put back after the
    // loops for tests that run later in the same process.
    const QPalette original = QApplication::palette();
    // A blinking text cursor would make the images depend on the moment of capture.
    gallery::stopCursorBlink();
    for (const bool dark : {false, true}) {
        // The scheme is set before the driver builds its view, so the widgets are created under
        // the right palette.
        QApplication::setPalette(testing::schemePalette(dark));
        for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
            const L10n l10n(language);
            SettingsPageDriver driver;
            driver.start(sampleVault(language), SettingsSection::mail);
            SettingsViewState& state = driver.view->state();
            // The result lines are written straight into the view state, so no mail server or AI
            // service is contacted. viewStateChanged then makes the widgets take them up.
            state.revealedImapAccountIds = {"work"};
            state.imapTestStatus = l10n.pick("✓ 连接成功 · 3 封邮件", "✓ Connected · 3 messages");
            state.filterAiPrompt = l10n.pick("只保留 GitHub 的验证码", "Only keep GitHub codes");
            state.filterAiStatus = "✓ " + l10n.pick("已生成 2 条规则", "Generated 2 rules");
            state.aiTestStatus = "✓ {\"ok\": true, \"reply\": \"connected\"}";
            driver.view->viewStateChanged();
            auto* mail = static_cast<SettingsMailPage*>(driver.view->page(SettingsSection::mail));
            FilterPreview& preview = *mail->filterCard()->preview();
            // The preview works in the background. Not running is also true before it has begun,
            // so a result is required as well.
            ASSERT_TRUE(driver.harness.waitUntil(
                [&] { return !preview.isRunning() && preview.result().has_value(); }));

            // A long name is cut at its tail and a long address in its middle.
            MailAccountRow& row = *mail->accountsCard()->row("long");
            // shownText() is the shortened string that is drawn, while text() keeps the full one.
            const QString shownName = row.nameLabel()->shownText();
            const QString shownAddress = row.addressLabel()->shownText();
            EXPECT_TRUE(shownName.endsWith(QChar(0x2026))) << shownName.toStdString();
            // Dropping the last character removes the ellipsis, and what is left must be the start
            // of the full name: "Shared sup…" becomes "Shared sup".
            EXPECT_TRUE(row.nameLabel()->text().startsWith(shownName.chopped(1)));
            EXPECT_TRUE(shownAddress.startsWith(QStringLiteral("support-")))
                << shownAddress.toStdString();
            // The middle cut keeps both ends, so the user name's beginning and the port stay
            // readable.
            EXPECT_TRUE(shownAddress.endsWith(QStringLiteral(".com:993")));
            EXPECT_TRUE(shownAddress.contains(QChar(0x2026)));
            for (SettingsLabel* label : {row.nameLabel(), row.addressLabel()}) {
                // The shortened text must also fit, measured in the label's own font against the
                // width inside its margins.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()),
                          label->contentsRect().width());
            }

            // Language and scheme are both part of the name, so the four passes do not overwrite
            // each other's files.
            const std::string name = std::string(rawValue(language)) + (dark ? "-dark" : "-light");
            for (const auto& [section, height] :
                 {std::pair{SettingsSection::mail, 1720}, std::pair{SettingsSection::ai, 560}}) {
                driver.view->selectSection(section);
                driver.view->resize(780, height);
                // Changing the section and the size can start animations, so they are finished
                // before the image is taken.
                gallery::finishAnimations(*driver.view);
                const QImage image = testing::renderWidget(*driver.view, 2);
                // An image without ink bounds is blank. This check runs even when no files are
                // written.
                ASSERT_TRUE(testing::inkBounds(image).has_value());
                if (!docs.isEmpty()) {
                    const QString file = QDir(docs).filePath(
                        QStringLiteral("settings-%1-%2.png")
                            .arg(section == SettingsSection::mail ? "mail" : "ai",
                                 QString::fromStdString(name)));
                    // save() returns false when, for example, the folder does not exist, and the
                    // test stops there with the path.
                    ASSERT_TRUE(image.save(file)) << file.toStdString();
                }
            }
        }
    }
    QApplication::setPalette(original);
    Motion::setReduced(false);
}

} // namespace
} // namespace tovrin
