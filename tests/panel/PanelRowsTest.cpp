// The three rows alone: what they show in each state, what their menus offer
// and which closure each control reaches.
#include "DesignSystem/CountdownRing.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "PanelFixture.hpp"
#include "panel/EmailRowView.hpp"
#include "panel/LoginTotpPillView.hpp"
#include "panel/RevealedPlaintextStripView.hpp"
#include "panel/RowContextMenu.hpp"
#include "panel/SecretRowView.hpp"
#include "panel/TotpRowView.hpp"
#include "state/TotpTicker.hpp"
#include "support/app/WidgetImage.hpp"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::makeEmail;
using testing::makeKv;
using testing::makeLogin;
using testing::makeTotp;

const L10n english(AppLanguage::en);
constexpr int rowWidth = 336;

// The date is the same for each code whatever `remaining` says, so callers vary the digits and the
// seconds left and nothing else.
TotpCode code(std::string digits, std::int64_t remaining) {
    return {std::move(digits), remaining, 30, dateFromSeconds(1'767'225'630)};
}

// The entries of a menu as "objectName" (submenus as "name[...]"), in order.
std::vector<std::string> entries(const QMenu& menu) {
    // The separator is tested first, then the submenu, and the rest counts as a plain entry. An
    // action without an objectName adds an empty string, so it shows up as a difference in the
    // comparison instead of vanishing.
    std::vector<std::string> names;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            names.push_back("-");
        } else if (action->menu()) {
            std::string sub = action->objectName().toStdString() + "[";
            // The recursion puts a comma after each name, the last one included, so expected lists
            // must spell it: three policies come out as
            // "aiAccess[policy-deny,policy-prompt,policy-allow,]".
            for (const std::string& name : entries(*action->menu())) {
                sub += name + ",";
            }
            names.push_back(sub + "]");
        } else {
            names.push_back(action->objectName().toStdString());
        }
    }
    return names;
}

// findChild searches all levels by default, which is how entries inside submenus such as
// "policy-deny" are found from the top menu. It returns null when no action has the name.
QAction* entry(const QMenu& menu, const char* name) {
    return menu.findChild<QAction*>(QString::fromLatin1(name));
}

QImage render(QWidget& widget) {
    // A new QImage has uninitialised pixels, so it is filled with the window colour before the
    // widget paints, in case the widget leaves parts untouched. The image has the widget's size
    // and a pixel ratio of 1, so widget coordinates can be used directly as areas for
    // pixelsNear().
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image);
    return image;
}

// Pixels in `area` whose colour is near `color` (antialiasing blends edges).
int pixelsNear(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // bottom() and right() of a QRect are inclusive, hence `<=`: a 16 pixel wide area starting at
    // x 48 runs to 63.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel must differ by less than 40, so against a red of 200 a pixel with 239
            // can count and one with 240 can't. All three channels must pass.
            if (std::abs(pixel.red() - color.red()) < 40 &&
                std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40) {
                ++count;
            }
        }
    }
    return count;
}

// Logs the calls of the row closures as text in one list, so a test checks which closure ran, with
// what argument, in what order and that no other one did. The closures capture `this`, so a
// Recorder has to stay at its address and alive for as long as a row may call them.
struct Recorder {
    std::vector<std::string> calls;
    TotpRowActions totp() {
        TotpRowActions a;
        a.onHoverControl = [this](const QString& id, bool on) {
            calls.push_back("hover:" + id.toStdString() + (on ? "+" : "-"));
        };
        a.onCopyCode = [this](const std::string& c) { calls.push_back("copyCode:" + c); };
        a.onCopyAiCommand = [this] { calls.push_back("copyAiCommand"); };
        a.onCopySecret = [this] { calls.push_back("copySecret"); };
        a.onToggleReveal = [this] { calls.push_back("toggleReveal"); };
        a.onToggleFavorite = [this] { calls.push_back("toggleFavorite"); };
        a.onEdit = [this] { calls.push_back("edit"); };
        // The menu entry that leads here is named "copyOtpauthUri" while the call is logged as
        // "copyUri", so lists of entries and lists of calls are not interchangeable.
        a.onCopyUri = [this] { calls.push_back("copyUri"); };
        a.onDelete = [this] { calls.push_back("delete"); };
        return a;
    }
    EmailRowActions email() {
        EmailRowActions a;
        a.onCopyCode = [this](const std::string& c) { calls.push_back("copyCode:" + c); };
        a.onOpenLink = [this](const QUrl& url) {
            calls.push_back("openLink:" + url.toString().toStdString());
        };
        a.onCopyLink = [this](const std::string& l) { calls.push_back("copyLink:" + l); };
        a.onReextract = [this] { calls.push_back("reextract"); };
        a.onDelete = [this] { calls.push_back("delete"); };
        return a;
    }
    SecretRowActions secret() {
        SecretRowActions a;
        // Reached in two ways: by activating the row's main area, and through the copyPassword
        // entry of a login's menu.
        a.onCopyPrimary = [this] { calls.push_back("copyPrimary"); };
        a.onCopyUsername = [this] { calls.push_back("copyUsername"); };
        a.onCopyLoginTotp = [this](const std::string& c) { calls.push_back("copyLoginTotp:" + c); };
        a.onCopyAiCommand = [this] { calls.push_back("copyAiCommand"); };
        // Reference and label are joined with a bar, so the copy from a login's password entry
        // ends in "|Password" and that of a key-value item in "|Reference".
        a.onCopyReference = [this](const std::string& r, const std::string& l) {
            calls.push_back("copyReference:" + r + "|" + l);
        };
        a.onToggleReveal = [this] { calls.push_back("toggleReveal"); };
        a.onUpdatePolicy = [this](AiAccessPolicy p) {
            calls.push_back("policy:" + std::string(rawValue(p)));
        };
        a.onToggleFavorite = [this] { calls.push_back("toggleFavorite"); };
        a.onEdit = [this] { calls.push_back("edit"); };
        a.onDelete = [this] { calls.push_back("delete"); };
        return a;
    }
};

TEST(RowContextMenuTest, TheDeleteEntryIsDrawnInRedAndTheOthersAreNot) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        TotpTicker ticker;
        TotpRowView row(ticker);
        // The closures stay empty because the menu is only drawn here and no entry is triggered.
        row.bind({.item = makeTotp("gh", "GitHub")}, english, {});
        RowContextMenu menu;
        menu.setPalette(testing::schemePalette(dark));
        row.fillContextMenu(menu);
        // The menu is never popped up, so it gets its size by hand; actionGeometry() and the
        // rendered image then refer to the same layout.
        menu.resize(menu.sizeHint());
        QAction* remove = entry(menu, "delete");
        // A fatal check, since the pointer goes on into actionGeometry().
        ASSERT_NE(remove, nullptr);
        const QImage image = testing::renderWidget(menu);
        // The colour is looked up in the menu's own palette, after setPalette(), so it is the red
        // of the scheme under test in both rounds.
        const QColor red = DesignPalette::of(menu.palette()).red;
        // More than 10 near-red pixels are asked for rather than an exact number, since the count
        // depends on how the glyphs are drawn. The edit entry must have none, which shows that
        // neither the background nor the normal text colour passes as red.
        EXPECT_GT(pixelsNear(image, menu.actionGeometry(remove), red), 10);
        EXPECT_EQ(pixelsNear(image, menu.actionGeometry(entry(menu, "edit")), red), 0);
    }
}

// ---- TOTP row ----

class TotpRowTest : public ::testing::Test {
protected:
    TotpRowTest() : row(ticker) {
        row.resize(rowWidth, TotpRowView::heightFor(item, false, rowWidth));
    }

    void bind(TotpRowView::Inputs inputs) {
        // heightFor() takes the shown share of the strip, and the flag converts to it: false
        // becomes 0, the base height, and true becomes 1, fully open. The height must be worked
        // out before `inputs` is moved into the row.
        row.resize(rowWidth,
                   TotpRowView::heightFor(inputs.item, inputs.isSecretRevealed, rowWidth));
        row.bind(std::move(inputs), english, recorder.totp());
    }
    // The map given to the ticker is built anew on each call, so std::nullopt hands over an empty
    // one, and that is how a test takes the code away.
    void setCode(std::optional<TotpCode> value) {
        TotpCodeMap codes;
        if (value) {
            codes[item.id] = *value;
        }
        ticker.setTotpCodes(codes);
    }
    void clickMain() { QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(60, row.height() / 2)); }

    // Members are built in the order they are declared: the row takes the ticker in its
    // constructor, and the fixture's constructor body reads `item`. Both must therefore be
    // complete first.
    TotpTicker ticker;
    TotpItem item = makeTotp("gh", "GitHub", "octo@example.com");
    TotpRowView row;
    Recorder recorder;
};

TEST_F(TotpRowTest, trailingFollowsTheTickerAndTheCopiedState) {
    struct Case {
        const char* name;
        std::optional<TotpCode> code;
        bool copied;
        TotpCodeTrailingView::Content content;
        bool ringShown;
    };
    // The second case has a code and a copied state at once, to pin which of them wins. Its code
    // equals that of the first case, so the copied state alone makes the difference.
    const Case cases[] = {
        {"code", code("123456", 12), false, TotpCodeTrailingView::Content::code, true},
        {"copiedWinsOverTheCode", code("123456", 12), true, TotpCodeTrailingView::Content::copied,
         false},
        {"noCode", std::nullopt, false, TotpCodeTrailingView::Content::nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCode(c.code);
        bind({.item = item,
              .copied = c.copied ? std::optional(CopyTargetKind::totpCode) : std::nullopt});
        EXPECT_EQ(row.trailing().content(), c.content);
        // The row itself is never shown in these tests, so isVisible() would be false for each
        // child. isVisibleTo(&row) tells whether the child would appear if the row were shown.
        EXPECT_EQ(row.trailing().ring()->isVisibleTo(&row), c.ringShown);
    }
}

TEST_F(TotpRowTest, aClickCopiesThePlainCodeOfThatMomentAndNothingWithoutOne) {
    setCode(code("12345678", 20));
    bind({.item = item});
    setCode(code("87654321", 19)); // the step turned after the last bind
    clickMain();
    setCode(std::nullopt);
    clickMain();
    // Two clicks leave one entry: the second found the ticker empty. A row that kept the code of
    // its last bind would have logged 12345678 instead.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"copyCode:87654321"});
}

TEST_F(TotpRowTest, theCodeAndRingTurnRedAtFiveSecondsAndTheRingFollowsEachTick) {
    const DesignPalette palette = DesignPalette::of(row);
    struct Case {
        std::int64_t remaining;
        bool red;
    };
    // The two cases sit on either side of the limit: 6 seconds must still be in the accent colour
    // and 5 must already be red.
    for (const Case c : {Case{6, false}, Case{5, true}}) {
        SCOPED_TRACE(c.remaining);
        setCode(code("123456", c.remaining));
        bind({.item = item});
        EXPECT_EQ(row.trailing().ring()->remainingSeconds(), c.remaining);
        const QImage image = render(row);
        // With a row width of 336 this covers x 186 to 285 and y 8 to 38, so it stops 50 pixels
        // short of the right edge.
        const QRect codeArea(rowWidth - 150, 8, 100, 31);
        // Each count is turned into a yes or no and compared with the expected colour. At 5
        // seconds red must pass 20 pixels and accent must not; at 6 seconds it is the other way
        // round.
        EXPECT_EQ(pixelsNear(image, codeArea, palette.red) > 20, c.red);
        EXPECT_EQ(pixelsNear(image, codeArea, palette.accent) > 20, !c.red);
    }
    // A tick reaches the ring without a new bind.
    setCode(code("123456", 4));
    EXPECT_EQ(row.trailing().ring()->remainingSeconds(), 4);
}

TEST_F(TotpRowTest, aPinnedItemShowsTheStarAndItsMenuSaysUnpin) {
    const DesignPalette palette = DesignPalette::of(row);
    const QRect titleStart(48, 8, 16, 16);
    bind({.item = item});
    // The unpinned row is the control: without orange in this area beforehand, the orange found
    // after pinning must come from the star.
    EXPECT_EQ(pixelsNear(render(row), titleStart, palette.orange), 0);
    // A copy is changed, so the fixture's own item stays unpinned.
    TotpItem pinned = item;
    pinned.favorite = true;
    bind({.item = pinned});
    EXPECT_GT(pixelsNear(render(row), titleStart, palette.orange), 5);
    QMenu menu;
    row.fillContextMenu(menu);
    EXPECT_EQ(entry(menu, "toggleFavorite")->text(), "Unpin");
}

TEST_F(TotpRowTest, menuEntriesPerState) {
    struct Case {
        const char* name;
        std::optional<TotpCode> code;
        bool revealed;
        std::vector<std::string> entries;
        const char* revealTitle;
    };
    // The two lists differ in copyCode alone, which is offered just when the ticker holds a code
    // for the item. The other entries keep their order.
    const std::vector<std::string> withCode = {"copyAiCommand",  "copyCode", "toggleReveal",   "-",
                                               "toggleFavorite", "edit",     "copyOtpauthUri", "-",
                                               "delete"};
    const std::vector<std::string> withoutCode = {
        "copyAiCommand", "toggleReveal",   "-", "toggleFavorite",
        "edit",          "copyOtpauthUri", "-", "delete"};
    const Case cases[] = {
        {"hiddenWithCode", code("123456", 20), false, withCode, "Reveal Secret"},
        {"revealedWithoutCode", std::nullopt, true, withoutCode, "Hide Secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCode(c.code);
        bind({.item = item, .isSecretRevealed = c.revealed});
        // A new menu for each case, so the compared list holds the entries of a single fill.
        QMenu menu;
        row.fillContextMenu(menu);
        EXPECT_EQ(entries(menu), c.entries);
        EXPECT_EQ(entry(menu, "toggleReveal")->text(), c.revealTitle);
    }
    // Each entry reaches its own closure; Copy Code passes the code it showed.
    setCode(code("123456", 20));
    bind({.item = item});
    QMenu menu;
    row.fillContextMenu(menu);
    for (const char* name : {"copyAiCommand", "copyCode", "toggleReveal", "toggleFavorite", "edit",
                             "copyOtpauthUri", "delete"}) {
        entry(menu, name)->trigger();
    }
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"copyAiCommand", "copyCode:123456", "toggleReveal",
                                        "toggleFavorite", "edit", "copyUri", "delete"}));
}

TEST_F(TotpRowTest, aRevealedSecretShowsItsStripWhoseButtonsDoNotCopyTheCode) {
    // The code has to be there: without one, a click that went through to the main area would copy
    // nothing and the test would not notice.
    setCode(code("123456", 20));
    bind({.item = item, .isSecretRevealed = true});
    ASSERT_NE(row.strip(), nullptr);
    EXPECT_TRUE(row.strip()->isVisibleTo(&row));
    EXPECT_EQ(row.strip()->value().toStdString(), item.secret);
    EXPECT_GT(row.height(), PanelRowBase::baseHeight());
    QTest::mouseClick(row.strip()->copyButton(), Qt::LeftButton);
    QTest::mouseClick(row.strip()->hideButton(), Qt::LeftButton);
    // Exactly two calls, so neither click also logged a copyCode.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"copySecret", "toggleReveal"}));

    // The strip is hidden again by a bind without the flag. The widget is still there, as strip()
    // is dereferenced below.
    bind({.item = item});
    EXPECT_FALSE(row.strip()->isVisibleTo(&row));
}

TEST_F(TotpRowTest, theTerminalButtonIsOpaqueWhenSelectedAndGreenWhenCopied) {
    RowMiniIconButton* terminal = row.terminalButton();
    bind({.item = item});
    // Each change of state may start a transition, so it is run to its end before the opacity is
    // compared with an exact value.
    terminal->finishTransitions();
    EXPECT_DOUBLE_EQ(terminal->restingOpacity(), RowMiniIconButton::idleOpacity);
    bind({.item = item, .isSelected = true});
    terminal->finishTransitions();
    EXPECT_DOUBLE_EQ(terminal->restingOpacity(), 1.0);
    EXPECT_TRUE(row.isSelected());
    // A copied command marks this button, whereas a copied code is shown by the trailing view; the
    // target kind decides which of them answers.
    bind({.item = item, .copied = CopyTargetKind::totpAiCommand});
    EXPECT_EQ(terminal->symbol(), "checkmark");
    EXPECT_TRUE(terminal->isHighlighted());
    // The click goes to the centre of the button's face, not of the widget. It must still log a
    // copy, so the check mark doesn't block a second one.
    QTest::mouseClick(terminal, Qt::LeftButton, {}, terminal->faceRect().center().toPoint());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"copyAiCommand"});
}

// ---- e-mail row ----

class EmailRowTest : public ::testing::Test {
protected:
    // heightFor() takes no argument here: an e-mail row has one height whatever it shows, so
    // bind() below doesn't resize it as the other two fixtures do.
    EmailRowTest() { row.resize(rowWidth, EmailRowView::heightFor()); }
    void bind(EmailOtpRecord record, bool extracting = false, bool copied = false, bool ai = true) {
        row.bind({.email = std::move(record),
                  .isExtracting = extracting,
                  .copied = copied ? std::optional(CopyTargetKind::emailCode) : std::nullopt,
                  .isAiConfigured = ai,
                  .now = now},
                 english, recorder.email());
    }

    // The row is handed this fixed moment through its inputs, so the tests don't depend on the
    // clock of the machine.
    Date now = dateFromSeconds(1'767'225'600);
    EmailRowView row;
    Recorder recorder;
};

TEST_F(EmailRowTest, trailingElementClickAndMenuFollowCodeAndLink) {
    using Trailing = EmailRowView::Trailing;
    struct Case {
        const char* name;
        std::optional<std::string> code;
        std::optional<std::string> link;
        bool extracting;
        bool copied;
        bool ai;
        Trailing trailing;
        bool linkButton;
        std::vector<std::string> menu;
        std::vector<std::string> clickCalls;
    };
    const std::string link = "https://example.com/login?t=1";
    // The expected menus follow three independent rules: copyCode appears with a code, openLink
    // and copyLink appear with a link, and reextract appears when AI is configured, which linkOnly
    // alone is not. A click prefers the code to the link and does nothing when both are missing.
    // The spinner wins over the copied mark, but neither stops the click from copying.
    const Case cases[] = {
        {"codeAndLink",
         "482913",
         link,
         false,
         false,
         true,
         Trailing::codePill,
         true,
         {"copyCode", "openLink", "copyLink", "reextract", "-", "delete"},
         {"copyCode:482913"}},
        {"linkOnly",
         std::nullopt,
         link,
         false,
         false,
         false,
         Trailing::linkPill,
         true,
         {"openLink", "copyLink", "-", "delete"},
         {"openLink:" + link}},
        {"nothing",
         std::nullopt,
         std::nullopt,
         false,
         false,
         true,
         Trailing::nothing,
         false,
         {"reextract", "-", "delete"},
         {}},
        {"extractingWinsOverCopied",
         "482913",
         std::nullopt,
         true,
         true,
         true,
         Trailing::spinner,
         false,
         {"copyCode", "reextract", "-", "delete"},
         {"copyCode:482913"}},
        {"copied",
         "482913",
         std::nullopt,
         false,
         true,
         true,
         Trailing::copied,
         false,
         {"copyCode", "reextract", "-", "delete"},
         {"copyCode:482913"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one row and one recorder, so calls of the case before would otherwise
        // count here.
        recorder.calls.clear();
        // The case name doubles as the mail's id, so each bind brings a different mail to the row.
        bind(makeEmail(c.name, "example.com", c.code, c.link, now), c.extracting, c.copied, c.ai);
        EXPECT_EQ(row.trailing(), c.trailing);
        EXPECT_EQ(row.linkButton()->isVisibleTo(&row), c.linkButton);
        QMenu menu;
        row.fillContextMenu(menu);
        EXPECT_EQ(entries(menu), c.menu);
        row.activateMain();
        EXPECT_EQ(recorder.calls, c.clickCalls);
    }
}

TEST_F(EmailRowTest, onlyWebLinksWithAHostAreOffered) {
    // A link with a space may be refused or accepted; the test is content with both, as long as an
    // accepted one still points to example.com.
    EXPECT_TRUE(EmailRowView::linkUrl("https://example.com/a b").has_value() == false ||
                EmailRowView::linkUrl("https://example.com/a b")->host() == "example.com");
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https:///path",
                            "mailto:a@example.com", "ftp://example.com/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(EmailRowView::linkUrl(std::string(bad)).has_value());
    }
    // The scheme is matched without regard to case, and the host comes back in lower case.
    const auto good = EmailRowView::linkUrl(std::string("HTTPS://Example.com/magic?x=1"));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->host(), "example.com");
}

TEST_F(EmailRowTest, theAgeOfAMail) {
    struct Case {
        double elapsed;
        const char* english;
        const char* chinese;
    };
    // The values sit on the edges where the unit changes, and whole units are rounded down: 59.9
    // seconds is still "Now", 3599 seconds is 59 minutes, and 86399 seconds is 23 hours, not 24. A
    // negative age stands for a mail dated after `now`, 30 seconds ahead here, and counts as "Now"
    // too.
    const Case cases[] = {{0, "Now", "刚刚"},
                          {59.9, "Now", "刚刚"},
                          {-30, "Now", "刚刚"},
                          {60, "1m ago", "1分钟前"},
                          {3599, "59m ago", "59分钟前"},
                          {3600, "1h ago", "1小时前"},
                          {86399, "23h ago", "23小时前"}};
    const L10n chinese(AppLanguage::zh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The age is a double, and a chrono duration with a floating count doesn't convert
        // implicitly to one with an integer count, hence the explicit cast.
        const Date received = now - std::chrono::duration_cast<Date::duration>(
                                        std::chrono::duration<double>(c.elapsed));
        EXPECT_EQ(EmailRowView::relativeTimeText(received, now, english), c.english);
        EXPECT_EQ(EmailRowView::relativeTimeText(received, now, chinese), c.chinese);
    }
    // From a day on, the local date and time in both languages.
    const std::string dated = EmailRowView::relativeTimeText(now - 86400s, now, english);
    // Just the shape is checked, 11 characters with a dash at index 2, because the local time
    // depends on the machine's time zone. The sample text is what a zone eight hours ahead of UTC
    // would give.
    EXPECT_EQ(dated.size(), std::string("12-31 08:00").size());
    EXPECT_EQ(dated[2], '-');
    EXPECT_EQ(dated, EmailRowView::relativeTimeText(now - 86400s, now, chinese));
}

// ---- credential row ----

class SecretRowTest : public ::testing::Test {
protected:
    SecretRowTest() : row(ticker) { row.resize(rowWidth, PanelRowBase::baseHeight()); }
    // As in the TOTP fixture, the height is read from `inputs` before they are moved into the row.
    void bind(SecretRowView::Inputs inputs) {
        row.resize(rowWidth, SecretRowView::heightFor(inputs.secret, inputs.isRevealed, rowWidth));
        row.bind(std::move(inputs), english, recorder.secret());
    }
    // Login codes go into the ticker through a call of their own and are keyed by the secret's id.
    // Each call passes a new map, so a code set earlier for another id is not carried over.
    void setCode(const std::string& id, std::optional<TotpCode> value) {
        TotpCodeMap codes;
        if (value) {
            codes[id] = *value;
        }
        ticker.setSecretTotpCodes(codes);
    }

    TotpTicker ticker;
    SecretRowView row;
    Recorder recorder;
};

TEST_F(SecretRowTest, controlsAndTrailingPerKindAndCopiedState) {
    using Trailing = SecretRowView::Trailing;
    const SecretItem login = makeLogin("l", "Mail", "me@example.com", "pw", "JBFHX9CSUMMI2IFV");
    const SecretItem kv = makeKv("k", "Token", "sk-abcdefghijkl");
    struct Case {
        const char* name;
        SecretRowView::Inputs inputs;
        bool pill;
        bool username;
        Trailing trailing;
    };
    // Set once for all cases and under the login's id alone; the key-value item has a different id
    // and therefore no code.
    setCode("l", code("654321", 20));
    // Copying a password, user name or code replaces the login's controls with the matching mark.
    // Copying the AI command leaves the controls where they are and the trailing part empty. A
    // key-value item shows its masked value there until it is revealed.
    const Case cases[] = {
        {"login", {.secret = login}, true, true, Trailing::nothing},
        {"loginPasswordCopied",
         {.secret = login, .copied = CopyTargetKind::secretValue},
         false,
         false,
         Trailing::primaryCopied},
        {"loginUsernameCopied",
         {.secret = login, .copied = CopyTargetKind::secretUsername},
         false,
         false,
         Trailing::userCopied},
        {"loginTotpCopied",
         {.secret = login, .copied = CopyTargetKind::secretTotpCode},
         false,
         false,
         Trailing::totpCopied},
        {"loginCommandCopiedKeepsControls",
         {.secret = login, .copied = CopyTargetKind::secretAiCommand},
         true,
         true,
         Trailing::nothing},
        {"kv", {.secret = kv}, false, false, Trailing::maskedValue},
        {"kvRevealed", {.secret = kv, .isRevealed = true}, false, false, Trailing::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bind(c.inputs);
        EXPECT_EQ(row.totpPill()->isVisibleTo(&row), c.pill);
        EXPECT_EQ(row.usernameButton()->isVisibleTo(&row), c.username);
        EXPECT_EQ(row.trailing(), c.trailing);
    }
    // Without a code in the ticker the pill goes, and comes back with one.
    bind({.secret = login});
    // No bind happens between these changes, so the pill must follow the ticker itself.
    setCode("l", std::nullopt);
    EXPECT_FALSE(row.totpPill()->isVisibleTo(&row));
    setCode("l", code("111222", 20));
    EXPECT_TRUE(row.totpPill()->isVisibleTo(&row));
    // The pill lies in the row but has its own closure: its click logs the current code, 111222,
    // and no copyPrimary. That call comes from activateMain() alone.
    row.totpPill()->click();
    row.activateMain();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"copyLoginTotp:111222", "copyPrimary"}));
}

TEST_F(SecretRowTest, menuEntriesPerKind) {
    struct Case {
        const char* name;
        SecretItem secret;
        bool withCode;
        bool revealed;
        std::vector<std::string> entries;
    };
    // Login and key-value items offer the same policy submenu, so its expected text is shared. It
    // uses the form entries() produces, with the comma before the closing bracket.
    const std::string policies = "aiAccess[policy-deny,policy-prompt,policy-allow,]";
    // loginBare has an empty user name, which removes copyUsername while referenceUsername stays
    // in the submenu. A key-value item has a single reference, so its copyReference is a plain
    // entry and not a submenu, and it offers copyValue in place of copyPassword.
    const Case cases[] = {
        {"loginWithEverything",
         makeLogin("l", "Mail", "me", "pw", "JBFHX9CSUMMI2IFV"),
         true,
         false,
         {"copyAiCommand", "toggleReveal", "-", "copyPassword", "copyUsername", "copyTotp",
          "copyReference[referencePassword,referenceUsername,referenceTotp,]", policies, "-",
          "toggleFavorite", "edit", "-", "delete"}},
        // A TOTP secret without a current code: no Copy TOTP, but its reference.
        {"loginBare",
         makeLogin("b", "Bare", "", "pw", "JBFHX9CSUMMI2IFV"),
         false,
         true,
         {"copyAiCommand", "toggleReveal", "-", "copyPassword",
          "copyReference[referencePassword,referenceUsername,referenceTotp,]", policies, "-",
          "toggleFavorite", "edit", "-", "delete"}},
        {"kv",
         makeKv("k", "Token", "v"),
         false,
         false,
         {"copyAiCommand", "toggleReveal", "-", "copyValue", "copyReference", policies, "-",
          "toggleFavorite", "edit", "-", "delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty case matters as much as the other: it clears the code the case before left in
        // the ticker.
        setCode(c.secret.id, c.withCode ? std::optional(code("654321", 20)) : std::nullopt);
        bind({.secret = c.secret, .isRevealed = c.revealed});
        QMenu menu;
        row.fillContextMenu(menu);
        EXPECT_EQ(entries(menu), c.entries);
        // The titles are shorter than those of the TOTP row, which says "Reveal Secret" and "Hide
        // Secret" for an entry of the same name.
        EXPECT_EQ(entry(menu, "toggleReveal")->text(), c.revealed ? "Hide" : "Reveal");
    }
}

TEST_F(SecretRowTest, menuEntriesReachTheirClosures) {
    SecretItem login = makeLogin("l", "Mail", "me", "pw", "JBFHX9CSUMMI2IFV");
    // makeLogin() already uses this policy; it is set here because the check mark and the
    // "policy:prompt" call below depend on it.
    login.aiPolicy = AiAccessPolicy::prompt;
    setCode("l", code("654321", 20));
    bind({.secret = login});
    QMenu menu;
    row.fillContextMenu(menu);
    // Only the current policy carries the check mark; choosing it still calls.
    EXPECT_TRUE(entry(menu, "policy-deny")->icon().isNull());
    EXPECT_FALSE(entry(menu, "policy-prompt")->icon().isNull());
    for (const char* name :
         {"copyPassword", "copyUsername", "copyTotp", "referencePassword", "referenceUsername",
          "referenceTotp", "policy-prompt", "policy-allow"}) {
        // Entries of the submenus are triggered straight from the top menu, as entry() searches
        // below it too.
        entry(menu, name)->trigger();
    }
    // The calls must come in the order of the triggers. copyPassword arrives as copyPrimary, and
    // the references are taken from the item itself, so this test fixes which reference goes with
    // which label but not how a reference is written.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{
                                  "copyPrimary", "copyUsername", "copyLoginTotp:654321",
                                  "copyReference:" + login.passwordReferenceURI() + "|Password",
                                  "copyReference:" + login.usernameReferenceURI() + "|Username",
                                  "copyReference:" + login.totpReferenceURI() + "|TOTP",
                                  "policy:prompt", "policy:allow"}));

    // The same row and recorder go on with a key-value item, so the login's calls are dropped
    // first.
    recorder.calls.clear();
    const SecretItem kv = makeKv("k", "Token", "v");
    bind({.secret = kv});
    QMenu kvMenu;
    row.fillContextMenu(kvMenu);
    // For this kind the name belongs to the entry that copies, while for a login it is the name of
    // the submenu.
    entry(kvMenu, "copyReference")->trigger();
    EXPECT_EQ(recorder.calls,
              std::vector<std::string>{"copyReference:" + kv.referenceURI() + "|Reference"});
}

} // namespace
} // namespace tovrin
