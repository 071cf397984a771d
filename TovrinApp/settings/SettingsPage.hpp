#pragma once

#include "core/text/L10n.hpp"

#include <QString>
#include <QWidget>
#include <string_view>

class QVBoxLayout;

namespace tovrin {

class AppStore;
class SettingsLabel;
class SettingsView;
struct SettingsViewState;

// One page of the settings window's detail area. A page builds its widgets
// once; `refresh` brings them up to date in place from the store and the
// view state (the view calls it on every change of the vault and after
// `SettingsView::viewStateChanged`). Pages stack their elements in `column()`,
// leading-aligned: cards come with the room for their shadow, so card faces
// end up 16 apart; an element that is not a card (a banner, a note) takes
// `SettingsCardView::shadowMargin` as its left and right margins to line up.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(SettingsView& view, QWidget* parent = nullptr);

    virtual void refresh() = 0;
    // Each time the page comes on screen (its section is selected, or the
    // window opens on it).
    virtual void pageShown() {}

protected:
    SettingsView& view() const { return view_; }
    AppStore& store() const;
    SettingsViewState& state() const;
    // The text table of the vault's language at this moment.
    L10n l10n() const;
    QString pick(std::string_view zh, std::string_view en) const;
    QVBoxLayout* column() const { return column_; }

    // A warning line for under an address field, hidden at first.
    static SettingsLabel* addressWarning(QWidget* parent);
    // Shows `text` on it while `address` is plain http to another machine
    // (a password or key sent there travels unencrypted), else hides it.
    static void showAddressWarning(SettingsLabel* warning, const std::string& address,
                                   std::string_view text);

private:
    SettingsView& view_;
    QVBoxLayout* column_;
};

// A text of the core or the text table as Qt's string.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace tovrin
