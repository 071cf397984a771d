#include "settings/SettingsGeneralPage.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "platform/LoginItemService.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPageHeaderView.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tovrin {

namespace {

constexpr std::array languageChoices{AppLanguage::system, AppLanguage::zh, AppLanguage::en};

// A switch's title from the text table, or a pair of this page's own.
std::function<std::string(const L10n&)> fromTable(std::string_view (L10n::*title)() const) {
    return [title](const L10n& text) { return std::string((text.*title)()); };
}
std::function<std::string(const L10n&)> picked(const char* zh, const char* en) {
    return [zh, en](const L10n& text) { return text.pick(zh, en); };
}

SettingsLabel* rowLabel(QWidget* parent) {
    return new SettingsLabel({}, DesignFont::system(12.5, QFont::Medium),
                             SettingsLabel::Tone::primary, parent);
}

// A text on the left and controls on the right, 10 apart.
QHBoxLayout* labelledRow(SettingsCardView& card, SettingsLabel* label) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(label);
    row->addStretch(1);
    row->addSpacing(8);
    card.body()->addLayout(row);
    return row;
}

QHBoxLayout* pillRow(QHBoxLayout* row) {
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    row->addLayout(pills);
    return pills;
}

} // namespace

SettingsGeneralPage::SettingsGeneralPage(SettingsView& view, QWidget* parent)
    : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_general"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);

    systemCard_ = new SettingsCardView(QStringLiteral("gearshape"), {}, this);
    systemCard_->setObjectName(QStringLiteral("generalSystemCard"));
    launchAtLogin_ = new SettingsToggleRow({}, false, systemCard_);
    launchAtLogin_->setObjectName(QStringLiteral("launchAtLoginRow"));
    connect(launchAtLogin_, &SettingsToggleRow::toggleRequested, this,
            &SettingsGeneralPage::setLaunchAtLogin);
    systemCard_->body()->addWidget(launchAtLogin_);
    systemCard_->body()->addWidget(new SettingsHairline(systemCard_));
    languageLabel_ = rowLabel(systemCard_);
    QHBoxLayout* languages = pillRow(labelledRow(*systemCard_, languageLabel_));
    for (std::size_t index = 0; index < languageChoices.size(); ++index) {
        const AppLanguage language = languageChoices[index];
        auto* pill = new SettingsOptionPillButton({}, false, false, 28, systemCard_);
        pill->setObjectName(QStringLiteral("languagePill_") +
                            QString::fromLatin1(rawValue(language).data()));
        connect(pill, &QAbstractButton::clicked, this, [this, language] { setLanguage(language); });
        languagePills_[index] = pill;
        languages->addWidget(pill);
    }
    column()->addWidget(systemCard_);

    alertsCard_ = new SettingsCardView(QStringLiteral("bell.badge"), {}, this);
    alertsCard_->setObjectName(QStringLiteral("generalAlertsCard"));
    addOption(*alertsCard_, &AppSettings::showNewOtpInMenuBar, fromTable(&L10n::flashNewCodeInTray),
              "showNewOtpInMenuBarRow");
    alertsCard_->body()->addWidget(new SettingsHairline(alertsCard_));
    addOption(*alertsCard_, &AppSettings::autoCopyNewEmailOtp,
              picked("新验证码自动复制", "Auto-copy new email code"), "autoCopyNewEmailOtpRow");
    alertsCard_->body()->addWidget(new SettingsHairline(alertsCard_));
    addOption(*alertsCard_, &AppSettings::notifyOnNewEmailOtp,
              picked("发送系统通知", "System notifications"), "notifyOnNewEmailOtpRow");
    alertsCard_->body()->addWidget(new SettingsHairline(alertsCard_));
    hotKey_ = addOption(*alertsCard_, &AppSettings::globalHotkeyEnabled,
                        fromTable(&L10n::globalShortcut), "globalHotkeyEnabledRow");
    column()->addWidget(alertsCard_);

    securityCard_ = new SettingsCardView(QStringLiteral("lock.shield"), {}, this);
    securityCard_->setObjectName(QStringLiteral("generalSecurityCard"));
    // The lock has its own rule for switching off.
    addOption(*securityCard_, &AppSettings::requireTouchID,
              fromTable(&L10n::requireAuthenticationToOpenPanel), "requireTouchIDRow",
              [this](bool value) { setRequireLock(value); });
    securityCard_->body()->addWidget(new SettingsHairline(securityCard_));
    clipboardLabel_ = rowLabel(securityCard_);
    QHBoxLayout* delays = pillRow(labelledRow(*securityCard_, clipboardLabel_));
    for (std::size_t index = 0; index < clipboardDelays.size(); ++index) {
        const std::int64_t seconds = clipboardDelays[index];
        auto* pill = new SettingsOptionPillButton({}, false, false, 28, securityCard_);
        pill->setObjectName(QStringLiteral("clipboardPill_%1").arg(seconds));
        connect(pill, &QAbstractButton::clicked, this,
                [this, seconds] { setClipboardDelay(seconds); });
        clipboardPills_[index] = pill;
        delays->addWidget(pill);
    }
    securityCard_->body()->addWidget(new SettingsHairline(securityCard_));
    cacheLabel_ = rowLabel(securityCard_);
    cacheLabel_->setObjectName(QStringLiteral("mailCacheLabel"));
    QHBoxLayout* cache = labelledRow(*securityCard_, cacheLabel_);
    clearCache_ = new SettingsPillButton({}, QStringLiteral("trash"),
                                         SettingsButtonVariant::destructive, 28, securityCard_);
    clearCache_->setObjectName(QStringLiteral("clearMailCacheButton"));
    connect(clearCache_, &QAbstractButton::clicked, this, &SettingsGeneralPage::clearCache);
    cache->addWidget(clearCache_);
    column()->addWidget(securityCard_);
    connect(&store(), &AppStore::hotKeyStateChanged, this, &SettingsGeneralPage::refreshHotKey);
    refresh();
}

SettingsToggleRow* SettingsGeneralPage::addOption(SettingsCardView& card, bool AppSettings::*field,
                                                  Title title, const char* objectName,
                                                  std::function<void(bool)> onToggle) {
    auto* row = new SettingsToggleRow({}, false, &card);
    row->setObjectName(QString::fromLatin1(objectName));
    if (!onToggle) {
        onToggle = [this, field](bool value) { setOption(field, value); };
    }
    connect(row, &SettingsToggleRow::toggleRequested, this, std::move(onToggle));
    card.body()->addWidget(row);
    options_.push_back({field, std::move(title), row});
    return row;
}

void SettingsGeneralPage::refresh() {
    const L10n text = l10n();
    const AppSettings& settings = store().vault().settings;
    header_->setTextIfChanged(qtText(text.general()));

    systemCard_->setTitle(pick("系统与语言", "System & Language"));
    launchAtLogin_->setTitle(pick("开机自启", "Launch at Login"));
    launchAtLogin_->setOn(state().launchAtLogin);
    languageLabel_->setTextIfChanged(qtText(text.language()));
    for (std::size_t index = 0; index < languageChoices.size(); ++index) {
        languagePills_[index]->setTitle(qtText(text.languageLabel(languageChoices[index])));
        languagePills_[index]->setSelected(languageChoices[index] == settings.language);
    }

    alertsCard_->setTitle(qtText(text.alertsAndHotkey()));
    securityCard_->setTitle(qtText(text.security()));
    for (const Option& option : options_) {
        option.row->setTitle(QString::fromStdString(option.title(text)));
        option.row->setOn(settings.*option.field);
    }

    refreshHotKey();

    clipboardLabel_->setTextIfChanged(pick("剪贴板自动清空", "Auto-clear clipboard"));
    for (std::size_t index = 0; index < clipboardDelays.size(); ++index) {
        const std::int64_t seconds = clipboardDelays[index];
        const QString title =
            seconds == 0
                ? pick("关闭", "Off")
                : (text.isEnglish() ? QStringLiteral("%1s") : QStringLiteral("%1 秒")).arg(seconds);
        clipboardPills_[index]->setTitle(title);
        clipboardPills_[index]->setSelected(seconds == settings.clipboardClearSeconds);
    }

    const auto cached = qint64(store().vault().emails.size());
    cacheLabel_->setTextIfChanged(text.isEnglish()
                                      ? QStringLiteral("%1 cached emails").arg(cached)
                                      : QStringLiteral("已缓存 %1 封邮件").arg(cached));
    clearCache_->setTitle(pick("清空缓存", "Clear Cache"));
    clearCache_->setEnabled(cached > 0);
}

// What the desktop made of the hot key, while it is on: the keys its portal
// reports (the user may have chosen others there), or why it cannot work.
void SettingsGeneralPage::refreshHotKey() {
    using Outcome = HotKeyGrab::Outcome;
    const std::optional<HotKeyGrab>& state = store().hotKeyState();
    QString detail;
    if (state) {
        switch (state->outcome) {
        case Outcome::grabbed:
            if (state->reach == HotKeyGrab::Reach::x11WindowsOnly) {
                detail = pick(
                    "此 Wayland 桌面不提供全局快捷键：Alt+Space 仅在 X11 程序的窗口有焦点时生效",
                    "This Wayland desktop offers no global shortcuts: Alt+Space works "
                    "only while a window of an X11 program has the focus");
            } else if (state->trigger) {
                detail = pick("桌面设定的按键：", "Keys set by the desktop: ") +
                         QString::fromStdString(*state->trigger);
            }
            break;
        case Outcome::pending:
            detail = pick("正在向桌面申请快捷键…", "Asking the desktop for the shortcut…");
            break;
        case Outcome::taken:
            detail = pick("Alt+Space 已被其他程序占用", "Alt+Space is taken by another program");
            break;
        case Outcome::refused:
            detail = pick("桌面拒绝了此快捷键", "The desktop refused the shortcut");
            break;
        case Outcome::unavailable:
            detail = pick("此桌面不支持全局快捷键", "This desktop offers no global shortcut");
            break;
        }
    }
    hotKey_->setDetail(detail);
}

void SettingsGeneralPage::pageShown() {
    refreshLaunchAtLogin();
}

void SettingsGeneralPage::refreshLaunchAtLogin() {
    state().launchAtLogin = view().loginItem().isEnabled();
    launchAtLogin_->setOn(state().launchAtLogin);
}

void SettingsGeneralPage::setLaunchAtLogin(bool enabled) {
    LoginItemService& item = view().loginItem();
    try {
        if (enabled) {
            item.registerItem();
        } else {
            item.unregisterItem();
        }
    } catch (const LoginItemError& error) {
        store().showToast(l10n().coreError(error.description()), ToastKind::failure);
    }
    // The switch shows what the entry is now, also after a refusal.
    refreshLaunchAtLogin();
}

void SettingsGeneralPage::setOption(bool AppSettings::*field, bool value) {
    if (!store().changeVault([&](VaultData& vault) { vault.settings.*field = value; }, false)) {
        return;
    }
    if (field == &AppSettings::globalHotkeyEnabled && store().onHotkeySettingChanged) {
        store().onHotkeySettingChanged(value);
    }
}

void SettingsGeneralPage::setRequireLock(bool enabled) {
    // The switch follows the vault: it moves only once the owner approved.
    store().revealGate().setLockRequired(enabled);
}

void SettingsGeneralPage::setLanguage(AppLanguage language) {
    store().changeVault([&](VaultData& vault) { vault.settings.language = language; }, false);
}

void SettingsGeneralPage::setClipboardDelay(std::int64_t seconds) {
    store().changeVault([&](VaultData& vault) { vault.settings.clipboardClearSeconds = seconds; },
                        false);
}

void SettingsGeneralPage::clearCache() {
    store().clearMailCache();
}

} // namespace tovrin
