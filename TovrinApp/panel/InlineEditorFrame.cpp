/*
 * Builds the frame around an inline editor and runs the actions that need consent. The constructor
 * stacks header, scroll area and Save button; a subclass then fills the layout it gets from
 * `form()` and ends with `finishForm()`. Save clicks reach the subclass's `save()`, which reports
 * problems through `setErrorText()`. Revealing or copying a masked secret waits on the store's
 * reveal gate, and the callbacks are written so that the answer may come after the editor is gone.
 */
#include "panel/InlineEditorFrame.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "panel/EditorCaption.hpp"
#include "panel/EditorErrorRow.hpp"
#include "panel/PanelText.hpp"
#include "state/AppStore.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tovrin {

// `errorRow_` starts without a parent and gets one when `finishForm()` adds it to the form, so a
// subclass has to make that call while it builds itself.
InlineEditorFrame::InlineEditorFrame(AppStore& store, const QString& objectName, int formSpacing,
                                     QWidget* parent)
    : QWidget(parent), store_(store),
      title_(new EditorCaption(DesignFont::system(13.5, QFont::DemiBold), true, this)),
      cancelButton_(new OtpSecondaryPillButton(
          QString(), OtpSecondaryPillButton::Style{8, 24, 10, false, false}, this)),
      root_(new QVBoxLayout(this)), scroll_(new QScrollArea(this)), form_(nullptr),
      errorRow_(new EditorErrorRow),
      saveButton_(new OtpPrimaryPillButton(QString(), OtpPrimaryPillButton::Style{10, 34, 14, true},
                                           this)) {
    setObjectName(objectName);
    title_->setObjectName("editorTitle");
    cancelButton_->setObjectName("cancelButton");
    // Without a focus policy, a click here leaves the keyboard focus in the field being edited.
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    saveButton_->setObjectName("saveButton");
    saveButton_->setFocusPolicy(Qt::NoFocus);
    const L10n texts = store.l10n();
    cancelButton_->setText(qtText(texts.cancel()));
    cancelButton_->setAccessibleName(qtText(texts.cancel()));
    saveButton_->setText(qtText(texts.save()));
    saveButton_->setAccessibleName(qtText(texts.save()));

    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(cancelButton_, 0, Qt::AlignVCenter);
    root_->addLayout(header);

    auto* content = new QWidget;
    content->setObjectName("form");
    form_ = new QVBoxLayout(content);
    form_->setContentsMargins(0, 2, 0, 6);
    form_->setSpacing(formSpacing);
    scroll_->setObjectName("formScroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars hidden nothing shows that the form goes on below, which is why
    // `setErrorText()` scrolls to its row.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    // The form shows the card behind it.
    scroll_->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    root_->addWidget(scroll_, 1);
    root_->addWidget(saveButton_);

    connect(cancelButton_, &QAbstractButton::clicked, this, &InlineEditorFrame::cancel);
    // `save()` is pure virtual here; the call is made at the click, when the subclass is fully
    // built.
    connect(saveButton_, &QAbstractButton::clicked, this, [this] { save(); });
}

void InlineEditorFrame::addAboveForm(QWidget* widget) {
    // With the header at index 0 and the scroll area at 1, the widget takes 1 and the scroll area
    // moves to 2; repeated calls keep their order.
    root_->insertWidget(root_->indexOf(scroll_), widget);
}

void InlineEditorFrame::finishForm() {
    form_->addWidget(errorRow_);
    // The stretch takes the spare height, so the rows stay at the top; a row added after this
    // would land below the gap.
    form_->addStretch(1);
}

QString InlineEditorFrame::errorText() const {
    return errorRow_->text();
}

void InlineEditorFrame::setErrorText(const std::string& text) {
    errorRow_->setText(qtText(text));
    // An empty text clears the message and must not move the form.
    if (!text.empty()) {
        scrollIntoView(errorRow_);
    }
}

void InlineEditorFrame::scrollIntoView(QWidget* widget) {
    // A row that has just appeared has no place yet: lay the form out and let
    // the scroll area take the form's new height before asking where it is.
    scroll_->widget()->layout()->activate();
    // Delivers the pending layout requests now rather than on the next pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    scroll_->ensureWidgetVisible(widget, 0, 6);
}

void InlineEditorFrame::setTitleTexts(const std::string& title) {
    title_->setText(qtText(title));
}

void InlineEditorFrame::cancel() {
    store_.setActiveModal(ActiveModal::none());
}

void InlineEditorFrame::revealAfterConsent(std::function<void()> approved) {
    // Becomes null when the editor is destroyed, so `approved` may use the editor without a check
    // of its own.
    QPointer<InlineEditorFrame> self(this);
    store_.revealGate().authenticateForReveal([self, approved = std::move(approved)](bool granted) {
        if (granted && self) {
            approved();
        }
    });
}

void InlineEditorFrame::copySecret(QLineEdit* field, bool revealed, const std::string& label) {
    // The lambda holds the store and its own copy of the label, not `this`, because it may run
    // after the editor is destroyed.
    AppStore& store = store_;
    auto copy = [&store, label](const QString& text) {
        store.clipboard().copy(text.toStdString(), std::nullopt, label, AutoClear::afterDelay);
    };
    if (revealed) {
        copy(field->text());
        return;
    }
    // Follows the field while consent is asked, so that a copy answered
    // after the editor closed still has the text it held last.
    auto last = std::make_shared<QString>(field->text());
    // `field` is also the context object, so the connection ends with it, and `last` then keeps
    // the final text.
    auto follow = std::make_shared<QMetaObject::Connection>(connect(
        field, &QLineEdit::textChanged, field, [last](const QString& text) { *last = text; }));
    store_.revealGate().authenticateForReveal([copy, last, follow](bool granted) {
        // Ends the tracking whether consent was given or not; otherwise each refused copy would
        // leave one more connection on the field.
        QObject::disconnect(*follow);
        if (granted) {
            copy(*last);
        }
    });
}

} // namespace tovrin
