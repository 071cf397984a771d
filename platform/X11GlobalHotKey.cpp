/*
 * Holds Alt+Space as a global hot key and runs a callback when it is pressed. grab() asks the
 * server for the space bar's key code and the modifier layout, then grabs the key under four
 * modifier states. Qt hands native events to nativeEventFilter(), which picks out the grabbed
 * combination and queues the callback on the event loop. The grab's key code and masks are kept
 * for matching events and for undoing the grab, so release() has to run before they change.
 * grabbed_ gates both the filter and release().
 */
#include "platform/X11GlobalHotKey.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb_keysyms.h>

namespace tovrin {
namespace {

constexpr xcb_keysym_t spaceKeysym = 0x0020;
constexpr xcb_keysym_t altLeftKeysym = 0xffe9;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;
// The eight modifier bits of a key event's state; the rest are buttons.
constexpr std::uint16_t modifierBits = 0x00ff;

// xcb allocates replies with malloc, so they have to go back through free, not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct KeySymbols {
    xcb_key_symbols_t* symbols;
    explicit KeySymbols(xcb_connection_t* connection)
        : symbols(xcb_key_symbols_alloc(connection)) {}
    ~KeySymbols() { xcb_key_symbols_free(symbols); }

    std::vector<xcb_keycode_t> keycodes(xcb_keysym_t keysym) const {
        std::vector<xcb_keycode_t> result;
        if (symbols == nullptr) {
            return result;
        }
        XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        // The array ends at XCB_NO_SYMBOL; a null array, for a symbol no key carries, gives an
        // empty list.
        for (const xcb_keycode_t* code = codes.get(); code != nullptr && *code != XCB_NO_SYMBOL;
             ++code) {
            result.push_back(*code);
        }
        return result;
    }
};

} // namespace

X11GlobalHotKey::X11GlobalHotKey(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {
    // Needs a living QCoreApplication. Events reach the filter from here on, but it ignores them
    // until grabbed_ is set.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotKey::~X11GlobalHotKey() {
    // Sends ungrab requests if a grab is held, so the connection must still be open here.
    release();
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

xcb_keycode_t X11GlobalHotKey::spaceKeycode() const {
    const auto codes = KeySymbols(connection_).keycodes(spaceKeysym);
    // 0 serves as "not found"; grab() turns it into an unavailable outcome.
    return codes.empty() ? 0 : codes.front();
}

// Alt and Num Lock sit on Mod1 and Mod2 on nearly every layout, but the
// server's modifier map is what decides.
X11GlobalHotKey::Masks X11GlobalHotKey::readModifierMasks() const {
    Masks masks;
    const KeySymbols symbols(connection_);
    const auto altCodes = symbols.keycodes(altLeftKeysym);
    const auto numLockCodes = symbols.keycodes(numLockKeysym);
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply) {
        // Without a reply the defaults stand: Mod1 for Alt, Mod2 for Num Lock.
        return masks;
    }
    const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    auto holds = [](const std::vector<xcb_keycode_t>& codes, xcb_keycode_t code) {
        // Unused slots in the modifier map hold 0, which must not match.
        return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < perModifier; ++slot) {
            // The map is eight rows of perModifier codes. With 4 per row, slot 0 of modifier 3
            // (Mod1) is entry 12, and its bit is 1 << 3 = 0x08.
            const xcb_keycode_t code = map[modifier * perModifier + slot];
            const auto bit = static_cast<std::uint16_t>(1u << modifier);
            if (holds(altCodes, code)) {
                masks.alt = bit;
            }
            if (holds(numLockCodes, code)) {
                masks.numLock = bit;
            }
        }
    }
    return masks;
}

std::array<std::uint16_t, 4> X11GlobalHotKey::modifierVariants() const {
    // With Alt on 0x08 and Num Lock on 0x10, the variants are 0x08, 0x0a, 0x18 and 0x1a.
    const auto lock = std::uint16_t(XCB_MOD_MASK_LOCK);
    return {masks_.alt, std::uint16_t(masks_.alt | lock),
            std::uint16_t(masks_.alt | masks_.numLock),
            std::uint16_t(masks_.alt | masks_.numLock | lock)};
}

HotKeyGrab X11GlobalHotKey::grab(std::function<void()> onPressed) {
    // Drops an earlier grab while keycode_ and masks_ still describe it; after they are
    // overwritten the old key could no longer be ungrabbed.
    release();
    onPressed_ = std::move(onPressed);
    keycode_ = spaceKeycode();
    if (keycode_ == 0) {
        return {HotKeyGrab::Outcome::unavailable, "no key code for the space bar"};
    }
    masks_ = readModifierMasks();
    const auto variants = modifierVariants();
    std::array<xcb_void_cookie_t, 4> cookies{};
    for (std::size_t i = 0; i < variants.size(); ++i) {
        cookies[i] = xcb_grab_key_checked(connection_, 1, root_, variants[i], keycode_,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::optional<std::uint8_t> errorCode;
    for (const auto& cookie : cookies) {
        // A null result means the grab succeeded. The requests all went out before the first
        // check, and the first error found decides the outcome.
        XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        if (error && !errorCode) {
            errorCode = error->error_code;
        }
    }
    // Set even after an error, because release() does nothing while this is false and the variants
    // that succeeded must be undone.
    grabbed_ = true;
    if (!errorCode) {
        return {HotKeyGrab::Outcome::grabbed};
    }
    // Keep nothing half-grabbed: a partial grab would fire only with some
    // lock keys on.
    release();
    // The server answers BadAccess when another client already holds the same combination.
    if (*errorCode == XCB_ACCESS) {
        return {HotKeyGrab::Outcome::taken, "BadAccess"};
    }
    return {HotKeyGrab::Outcome::unavailable, "X error " + std::to_string(*errorCode)};
}

void X11GlobalHotKey::ungrabVariants() {
    for (const auto modifiers : modifierVariants()) {
        xcb_ungrab_key(connection_, keycode_, root_, modifiers);
    }
    // Ungrabbing awaits no reply, so the requests could otherwise linger in the output buffer.
    xcb_flush(connection_);
}

void X11GlobalHotKey::release() {
    if (!grabbed_) {
        return;
    }
    grabbed_ = false;
    ungrabVariants();
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Only under this event type does message point to an xcb event, which the casts below rely
    // on.
    if (!grabbed_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit flags an event sent by a client and is not part of the type.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Lock keys are masked out before comparing: state 0x1a with Num Lock on 0x10 leaves 0x08,
    // plain Alt.
    const std::uint16_t modifiers =
        key->state & modifierBits & ~(XCB_MOD_MASK_LOCK | masks_.numLock);
    if (key->event != root_ || key->detail != keycode_ || modifiers != masks_.alt) {
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        lastReleaseTime_ = key->time;
        return true;
    }
    // A release at time 5000 followed by a press at 5000 is auto-repeat: it is swallowed without
    // running the callback.
    if (key->time == lastReleaseTime_) {
        return true;
    }
    // Later on the event loop, so that the callback may grab or release.
    QTimer::singleShot(0, &context_, [this] {
        // Checked again because release() may have run since the press was queued.
        if (grabbed_ && onPressed_) {
            onPressed_();
        }
    });
    return true;
}

} // namespace tovrin
