#include "settings/FilterLiveTest.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "core/mail/EmailFilterEvaluation.hpp"
#include "core/mail/RegexOtpResult.hpp"
#include "settings/CompactLabeledField.hpp"
#include "settings/FilterSampleTest.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

// A short text on a tinted shape: the regex code chip (accent on a rounded
// rectangle), the link (plain), and the verdict capsule (green or red).
class FilterLiveTest::Chip : public QLabel {
public:
    enum class Kind { code, link, allow, block };

    explicit Chip(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

    void setKind(Kind kind) {
        if (kind == kind_ && hasKind_) {
            return;
        }
        kind_ = kind;
        hasKind_ = true;
        switch (kind) {
        case Kind::code:
            setFont(DesignFont::monospaced(11, QFont::DemiBold));
            setContentsMargins(6, 1, 6, 1);
            break;
        case Kind::link:
            setFont(DesignFont::monospaced(10.5));
            setContentsMargins(0, 0, 0, 0);
            break;
        case Kind::allow:
        case Kind::block:
            setFont(DesignFont::system(10.5, QFont::DemiBold));
            setContentsMargins(8, 3, 8, 3);
            break;
        }
        applyColors();
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const DesignPalette palette = DesignPalette::of(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (kind_ == Kind::code) {
            SurfaceShape::roundedRect(5).fill(
                painter, rect(),
                DesignPalette::withOpacity(palette.accent, palette.byScheme(0.2, 0.12)));
        } else if (kind_ != Kind::link) {
            const QColor tint = kind_ == Kind::allow ? palette.green : palette.red;
            const SurfaceShape capsule = SurfaceShape::capsule();
            capsule.fill(painter, rect(),
                         DesignPalette::withOpacity(tint, palette.byScheme(0.18, 0.11)));
            capsule.strokeInside(painter, rect(),
                                 DesignPalette::withOpacity(tint, palette.byScheme(0.35, 0.24)),
                                 0.6);
        }
        painter.end();
        QLabel::paintEvent(event);
    }

    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !applying_) {
            applyColors();
        }
    }

private:
    void applyColors() {
        const DesignPalette palette = DesignPalette::of(*this);
        QColor color = palette.secondary;
        if (kind_ == Kind::code) {
            color = palette.accent;
        } else if (kind_ == Kind::allow) {
            color = palette.isDark ? palette.green : DesignPalette::rgb(0.1, 0.56, 0.26);
        } else if (kind_ == Kind::block) {
            color = palette.isDark ? DesignPalette::rgb(1.0, 0.42, 0.42)
                                   : DesignPalette::rgb(0.78, 0.16, 0.16);
        }
        QPalette colors = this->palette();
        if (colors.color(QPalette::WindowText) != color) {
            applying_ = true;
            colors.setColor(QPalette::WindowText, color);
            setPalette(colors);
            applying_ = false;
        }
    }

    Kind kind_ = Kind::code;
    bool hasKind_ = false;
    bool applying_ = false;
};

FilterLiveTest::FilterLiveTest(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("filterLiveTest"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(9);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    caption_ = new SettingsLabel({}, DesignFont::system(11.5, QFont::DemiBold),
                                 SettingsLabel::Tone::secondary, this);
    header->addWidget(caption_);
    regexCaption_ = new SettingsLabel({}, DesignFont::system(10.5, QFont::Medium),
                                      SettingsLabel::Tone::secondary, this);
    header->addWidget(regexCaption_);
    finding_ = new Chip(this);
    finding_->setObjectName(QStringLiteral("filterRegexFinding"));
    header->addWidget(finding_);
    header->addStretch(1);
    header->addSpacing(8);
    verdict_ = new Chip(this);
    verdict_->setObjectName(QStringLiteral("filterVerdict"));
    header->addWidget(verdict_);
    stack->addLayout(header);

    const auto bind = [this](SettingsTextFieldBox* field, std::string SettingsViewState::*member) {
        connect(field, &SettingsTextFieldBox::textEdited, this,
                [this, member](const QString& text) {
                    view_.state().*member = text.toStdString();
                    view_.viewStateChanged();
                });
    };
    from_ = new SettingsTextFieldBox(QStringLiteral("noreply@github.com"));
    from_->setObjectName(QStringLiteral("filterSampleFrom"));
    bind(from_, &SettingsViewState::filterSampleFrom);
    subject_ = new SettingsTextFieldBox(QStringLiteral("Your verification code"));
    subject_->setObjectName(QStringLiteral("filterSampleSubject"));
    bind(subject_, &SettingsViewState::filterSampleSubject);
    body_ = new SettingsTextFieldBox(QStringLiteral("Your code is 849201"));
    body_->setObjectName(QStringLiteral("filterSampleBody"));
    bind(body_, &SettingsViewState::filterSampleBody);
    fromCaption_ = new CompactLabeledField({}, from_, this);
    subjectCaption_ = new CompactLabeledField({}, subject_, this);
    bodyCaption_ = new CompactLabeledField({}, body_, this);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    first->setAlignment(Qt::AlignBottom);
    first->addWidget(fromCaption_, 1);
    first->addWidget(subjectCaption_, 1);
    stack->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(bodyCaption_, 1);
    aiTest_ = new SettingsPillButton({}, QStringLiteral("sparkles"),
                                     SettingsButtonVariant::secondary, 30, this);
    aiTest_->setObjectName(QStringLiteral("filterAiTestButton"));
    connect(aiTest_, &QAbstractButton::clicked, this, &FilterLiveTest::runAiTest);
    second->addWidget(aiTest_, 0, Qt::AlignBottom);
    stack->addLayout(second);

    banner_ = new SettingsStatusBanner({}, this);
    banner_->setObjectName(QStringLiteral("filterAiTestBanner"));
    stack->addWidget(banner_);
}

QLabel* FilterLiveTest::regexFinding() const {
    return finding_;
}

QLabel* FilterLiveTest::verdict() const {
    return verdict_;
}

void FilterLiveTest::refresh(const RegexOtpResult* regex, const EmailFilterEvaluation* evaluation) {
    const L10n l10n = view_.store().l10n();
    const SettingsViewState& state = view_.state();
    caption_->setTextIfChanged(qtText(l10n.pick("在线测试", "Live Test")));
    regexCaption_->setTextIfChanged(qtText(l10n.pick("正则", "Regex")));
    const bool hasCode = regex && regex->otpCode;
    const bool hasLink = regex && !hasCode && regex->magicLink;
    regexCaption_->setVisible(hasCode);
    finding_->setVisible(hasCode || hasLink);
    if (hasCode || hasLink) {
        finding_->setKind(hasCode ? Chip::Kind::code : Chip::Kind::link);
        const QString text = qtText(hasCode ? *regex->otpCode : *regex->magicLink);
        // A link is cut in the middle, so the verdict keeps its room.
        const QString shown =
            hasCode ? text : finding_->fontMetrics().elidedText(text, Qt::ElideMiddle, 260);
        if (shown != finding_->text()) {
            finding_->setText(shown);
        }
        finding_->setToolTip(text);
    }
    verdict_->setVisible(evaluation != nullptr);
    if (evaluation) {
        verdict_->setKind(evaluation->accepted ? Chip::Kind::allow : Chip::Kind::block);
        const QString text = evaluation->accepted ? qtText(l10n.pick("放行", "Allow"))
                                                  : qtText(l10n.pick("拦截", "Block"));
        if (text != verdict_->text()) {
            verdict_->setText(text);
        }
    }

    fromCaption_->setLabel(qtText(l10n.pick("发件人", "From")));
    subjectCaption_->setLabel(qtText(l10n.pick("主题", "Subject")));
    bodyCaption_->setLabel(qtText(l10n.pick("正文", "Body")));
    from_->setText(qtText(state.filterSampleFrom));
    subject_->setText(qtText(state.filterSampleSubject));
    body_->setText(qtText(state.filterSampleBody));
    aiTest_->setTitle(state.isTestingFilterAI ? qtText(l10n.pick("提取中…", "Testing…"))
                                              : qtText(l10n.pick("AI 测试提取", "Test with AI")));
    aiTest_->setEnabled(!state.isTestingFilterAI &&
                        (!state.filterSampleSubject.empty() || !state.filterSampleBody.empty()));
    banner_->setVisible(state.filterAiTestStatus.has_value());
    if (state.filterAiTestStatus) {
        banner_->setMessage(qtText(*state.filterAiTestStatus));
    }
}

void FilterLiveTest::runAiTest() {
    SettingsViewState& state = view_.state();
    if (state.isTestingFilterAI ||
        (state.filterSampleSubject.empty() && state.filterSampleBody.empty())) {
        return;
    }
    state.isTestingFilterAI = true;
    state.filterAiTestStatus.reset();
    view_.viewStateChanged();
    const std::string domain = FilterSampleTest::senderDomain(state.filterSampleFrom);
    view_.store().connectionTests().extractSample(
        state.filterSampleFrom, domain, state.filterSampleSubject, state.filterSampleBody, this,
        [this, domain](BackgroundOutcome<AIEmailExtraction> outcome) {
            SettingsViewState& state = view_.state();
            state.filterAiTestStatus =
                outcome.value
                    ? FilterSampleTest::status(*outcome.value, domain, view_.store().l10n())
                    : "✗ " + outcome.error;
            state.isTestingFilterAI = false;
            view_.viewStateChanged();
        });
}

} // namespace tovrin
