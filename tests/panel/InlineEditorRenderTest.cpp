/*
 * Draws both inline editors in three states (empty, filled in, refused by Save) and checks that
 * the filled image differs from the empty one and that the error row really contains red. The test
 * parameter picks the dark or light palette. Each test opens its editor, takes a shot after each
 * state and hands the three images to write(), which joins them into one sheet if a folder is set.
 */
#include "DesignSystem/DesignPalette.hpp"
#include "EditorFixture.hpp"
#include "gallery/GalleryImage.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/EditorErrorRow.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/EditorSecretField.hpp"
#include "support/app/WidgetImage.hpp"

#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

// The editors as the panel shows them, empty, filled in and after a failed
// Save, in both schemes. With TOVRIN_RENDER_DIR set the images are written
// there (scripts/render-docs.sh puts them under docs/).
class InlineEditorRenderTest : public ::testing::TestWithParam<bool> {
protected:
    // The blink is stopped before the panel starts, so that a text cursor caught on or off doesn't
    // change an image. The palette goes on the view once the panel has started, followed by
    // another settle before the first shot.
    void SetUp() override {
        gallery::stopCursorBlink();
        panel.startEditors();
        panel.view().setPalette(schemePalette(dark()));
        panel.settle();
    }
    bool dark() const { return GetParam(); }
    // The view with the form scrolled so that `visible` shows.
    QImage shot(QWidget* visible = nullptr) {
        panel.settle();
        if (visible) {
            auto* scroll = panel.view().findChild<QScrollArea*>("formScroll");
            // Keeps a vertical margin of 6 around the widget, so it doesn't touch the edge of the
            // scroll area.
            scroll->ensureWidgetVisible(visible, 0, 6);
        }
        // Transitions and animations are brought to their end first; otherwise the image could
        // show a half-way state that differs from run to run.
        panel.view().finishTransitions();
        gallery::finishAnimations(panel.view());
        return renderWidget(panel.view(), 2);
    }
    // Counts the pixels of `widget` drawn in the scheme's red.
    int redPixels(QWidget& widget) {
        const QImage image = renderWidget(widget, 1);
        // The red comes from the widget's own palette, so the same count works in both schemes.
        const QColor red = DesignPalette::of(widget).red;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels with an alpha of 128 or less don't count, whatever their colour.
                count += pixel.alpha() > 128 && sameRgb(pixel, red, 30) ? 1 : 0;
            }
        }
        return count;
    }
    void write(const QString& name, const std::vector<QImage>& states) {
        const QByteArray folder = qgetenv("TOVRIN_RENDER_DIR");
        if (folder.isEmpty()) {
            return;
        }
        // The first image sets the cell size, so the states must be equally large and the list
        // must not be empty.
        const QSize one = states.front().size();
        const qreal ratio = states.front().devicePixelRatio();
        QImage sheet(one.width() * int(states.size()), one.height(),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(ratio);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        for (size_t index = 0; index < states.size(); ++index) {
            // The painter works in logical units because the sheet has a pixel ratio. With images
            // 800 pixels wide and a ratio of 2, the second is drawn at x = 400, which is device
            // pixel 800, right where the first ends.
            painter.drawImage(QPointF(index * one.width() / ratio, 0), states[index]);
        }
        // Painting has to end before the sheet is saved.
        painter.end();
        const QString path = QDir(QString::fromLocal8Bit(folder))
                                 .filePath(name + (dark() ? "-dark" : "-light") + ".png");
        EXPECT_TRUE(sheet.save(path)) << path.toStdString();
    }

    EditorFixture panel;
};

TEST_P(InlineEditorRenderTest, TotpEditor) {
    auto* editor = panel.openTotpEditor();
    ASSERT_NE(editor, nullptr);
    const QImage empty = shot();
    typeKeys(editor->issuerField(), "GitHub");
    typeKeys(editor->accountField(), "octocat@example.com");
    typeKeys(editor->secretField()->edit(), "JBFHX9CSUMMI2IFV");
    editor->digitsChips()->chip(1)->click();
    const QImage filled = shot(editor->secretField());
    // Neither 1 nor 8 belongs to the Base32 alphabet, so Save refuses this secret and the error
    // row appears.
    editor->secretField()->edit()->setText("18");
    editor->save();
    const QImage failed = shot(editor->errorRow());
    ASSERT_TRUE(editor->errorRow()->isVisible());
    EXPECT_GT(redPixels(*editor->errorRow()), 20);
    // An image without ink would mean that the empty form wasn't drawn at all, which the
    // comparison below couldn't tell.
    EXPECT_TRUE(inkBounds(empty).has_value());
    EXPECT_NE(empty, filled);
    write("editor-totp", {empty, filled, failed});
}

TEST_P(InlineEditorRenderTest, SecretEditor) {
    auto* editor = panel.openSecretEditor(std::nullopt, CredentialKind::login);
    ASSERT_NE(editor, nullptr);
    const QImage empty = shot();
    typeKeys(editor->nameField(), "github-work");
    typeKeys(editor->domainField(), "github.com");
    typeKeys(editor->usernameField(), "octocat@example.com");
    typeKeys(editor->valueField()->edit(), "correct horse");
    editor->policyChips()->chip(1)->click();
    const QImage filled = shot(editor->valueField());
    // A login needs a username, so clearing it makes Save fail while the other fields stay filled.
    editor->usernameField()->clear();
    editor->save();
    const QImage failed = shot(editor->errorRow());
    ASSERT_TRUE(editor->errorRow()->isVisible());
    EXPECT_GT(redPixels(*editor->errorRow()), 20);
    EXPECT_NE(empty, filled);
    write("editor-secret", {empty, filled, failed});
}

// The names replace the parameter's index, so a run reads for example
// Schemes/InlineEditorRenderTest.SecretEditor/dark.
INSTANTIATE_TEST_SUITE_P(Schemes, InlineEditorRenderTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace tovrin::testing
