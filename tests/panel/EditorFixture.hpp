#pragma once

#include "PanelFixture.hpp"
#include "panel/EditorCaption.hpp"
#include "panel/EditorErrorRow.hpp"
#include "panel/InlineSecretEditorView.hpp"
#include "panel/InlineTotpEditorView.hpp"

#include <QString>

class QAbstractButton;
class QWidget;

namespace tovrin::testing {

// The panel with the real inline editors behind its editor seam.
class EditorFixture : public PanelFixture {
public:
    using PanelFixture::PanelFixture;

    // Starts the panel on `vault` (English unless it says otherwise).
    void startEditors(VaultData vault = englishVault());
    // The same on whatever the test left in the data folder.
    void startEditorsOnDisk();
    // Opens the editor `modal` asks for and returns it; null when the panel
    // shows another kind.
    InlineTotpEditorView* openTotpEditor(std::optional<TotpItem> item = std::nullopt);
    InlineSecretEditorView* openSecretEditor(std::optional<SecretItem> item, CredentialKind kind);
    // The editor the panel shows now, if any.
    QWidget* shownEditor();
    void click(QAbstractButton* button);
};

// Types `text` into `widget` one key press at a time, each event carrying
// its character, as a keyboard layout that produces it would.
void typeKeys(QWidget* widget, const QString& text);
// Commits `text` through the input method, as a pinyin candidate would be.
void commitThroughInputMethod(QWidget* widget, const QString& text);
// Pastes `text` at the cursor, as the clipboard's paste does.
void paste(QWidget* lineEdit, const QString& text);

} // namespace tovrin::testing
