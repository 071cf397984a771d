// Hot key to the panel's first painted frame, seen from outside the program
// as another X client sees it:
//   tovrin-frame-watch [OPENINGS [CLASS]]    (20, tovrin-app; on its display)
// Each opening presses Alt+Space with xdotool (XTEST, as a keyboard would).
// The clock starts when the watcher receives the raw press of Space (XInput 2
// raw events reach every client that asks on the root window, the program's
// grab notwithstanding) and stops when it receives the first damage report
// (DAMAGE extension: one per drawing request that reached the window) after
// which the card's area has been drawn over and its pixels, read back with
// GetImage, are mostly those of the settled panel (read again once the
// entrance has finished). "Drawn over" counts the pixels the window's shape
// lets through: without a compositor the panel's window is cut to the card's
// rounded corners. Both ends are events from the same server to the
// same client, so its delivery delay falls out, as long as the watcher reads
// each as it comes: it waits on the connection rather than polling, and asks
// for real-time scheduling, which a loaded machine would otherwise deny it
// (without it, both ends of a short opening are read together after a wait,
// and the opening reads as shorter than it was). Escape closes the panel
// between openings.
// TOVRIN_FRAME_WATCH_TRACE=1 lists every drawing of each opening with its
// likeness to the settled panel.
//
// The panel is the program's top-level window of 368 x 444, which it makes
// at its pre-warm; the watcher waits for it. Xvfb runs no compositing
// manager, so the window is the card alone, without its shadow's margin.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t panelWidth = 368;
constexpr std::uint16_t panelHeight = 444;
// The card: the whole panel window.
constexpr xcb_rectangle_t card{0, 0, panelWidth, panelHeight};
// The card's middle, where the list or the empty state sits: what a frame
// must show to count as the panel.
constexpr xcb_rectangle_t probe{40, 114, 288, 240};
// A drawn frame shows the panel when this share of the probe's pixels is
// within `tolerance` of the settled panel's. The server's own fill when the
// window is mapped matches next to nothing; the entrance's first frame,
// drawn 3 % smaller and 5 px higher, about 80 %.
constexpr double sameShare = 0.5;
constexpr int tolerance = 24;
constexpr std::uint32_t spaceKeysym = 0x20;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Runs xdotool with `keys` and does not wait for it: the watcher must read
// its events meanwhile.
pid_t pressKeys(const char* keys) {
    char program[] = "xdotool";
    char command[] = "key";
    std::string argument(keys);
    char* argv[] = {program, command, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot run xdotool\n");
        std::exit(1);
    }
    return pid;
}

void reap(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
}

// Which pixels of the card, of those the window's shape lets through, have
// been drawn over. The server clips each drawing to the shape and reports
// what is left of it, band by band: a rounded card comes back as a run of
// thin rectangles along its corners.
class Coverage {
public:
    explicit Coverage(const std::vector<xcb_rectangle_t>& shape) {
        for (const xcb_rectangle_t& area : shape) {
            mark(area, Pixel::wanted);
        }
        left_ = std::size_t(std::count(pixels_.begin(), pixels_.end(), Pixel::wanted));
    }
    void add(const xcb_rectangle_t& area) { mark(area, Pixel::drawn); }
    bool complete() const { return left_ == 0; }

private:
    enum class Pixel : std::uint8_t { outside, wanted, drawn };

    void mark(const xcb_rectangle_t& area, Pixel to) {
        const int left = std::max<int>(area.x, 0);
        const int top = std::max<int>(area.y, 0);
        const int right = std::min<int>(area.x + area.width, card.width);
        const int bottom = std::min<int>(area.y + area.height, card.height);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                Pixel& pixel = pixels_[std::size_t(y * card.width + x)];
                if (to == Pixel::wanted && pixel == Pixel::outside) {
                    pixel = Pixel::wanted;
                } else if (to == Pixel::drawn && pixel == Pixel::wanted) {
                    pixel = Pixel::drawn;
                    --left_;
                }
            }
        }
    }

    std::vector<Pixel> pixels_ =
        std::vector<Pixel>(std::size_t(card.width) * card.height, Pixel::outside);
    std::size_t left_ = 0;
};

class Watcher {
public:
    Watcher() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            fail("cannot connect to the X display");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const auto* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        const auto* input = xcb_get_extension_data(connection_, &xcb_input_id);
        const auto* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
        if (damage == nullptr || !damage->present || input == nullptr || !input->present ||
            shape == nullptr || !shape->present) {
            fail("the X server lacks DAMAGE, XInput or SHAPE");
        }
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        inputOpcode_ = input->major_opcode;
        reply(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
        reply(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, spaceKeysym);
        space_ = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);

        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } rawKeys{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        xcb_input_xi_select_events(connection_, root_, 1, &rawKeys.head);
        xcb_flush(connection_);
    }
    ~Watcher() { xcb_disconnect(connection_); }

    // The program's panel window, once it exists.
    void findPanel(const std::string& windowClass) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            if (auto window = panelWindow(windowClass)) {
                panel_ = *window;
                const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection_, panel_, XCB_CW_EVENT_MASK, &events);
                xcb_damage_create(connection_, xcb_generate_id(connection_), panel_,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection_);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        fail("no panel window of " + windowClass);
    }

    struct Opening {
        double toMap = 0;
        double toFrame = 0;
    };

    Opening open() {
        if (viewable()) {
            fail("the panel is already open");
        }
        struct Drawn {
            Clock::time_point at;
            std::vector<std::uint32_t> pixels;
        };
        std::vector<Drawn> drawn;
        std::optional<Clock::time_point> pressed;
        std::optional<Clock::time_point> mapped;
        Coverage coverage(shapeRectangles());
        const pid_t keys = pressKeys("alt+space");
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        // Reads until the card is drawn over and the entrance is surely done.
        std::optional<Clock::time_point> settleAt;
        while (!settleAt || Clock::now() < *settleAt) {
            if (Clock::now() > deadline) {
                fail("the panel did not open within 5 s");
            }
            auto event = reply(xcb_poll_for_event(connection_));
            if (!event) {
                if (xcb_connection_has_error(connection_) != 0) {
                    fail("the X connection broke");
                }
                pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
                ::poll(&connection, 1, 1);
                continue;
            }
            const Clock::time_point now = Clock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_GE_GENERIC) {
                const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event.get());
                const auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event.get());
                if (generic->extension == inputOpcode_ &&
                    generic->event_type == XCB_INPUT_RAW_KEY_PRESS && raw->detail == space_ &&
                    !pressed) {
                    pressed = now;
                }
            } else if (type == XCB_MAP_NOTIFY && pressed && !mapped) {
                mapped = now;
            } else if (type == damageEvent_ && pressed) {
                const auto* notice = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                coverage.add(notice->area);
                if (coverage.complete()) {
                    drawn.push_back({now, probePixels()});
                    if (!settleAt) {
                        settleAt = now + std::chrono::milliseconds(600);
                    }
                }
            }
        }
        reap(keys);
        if (!pressed || !mapped || drawn.empty()) {
            fail("no key press, map or drawing seen");
        }
        const std::vector<std::uint32_t> settled = probePixels();
        if (std::getenv("TOVRIN_FRAME_WATCH_TRACE") != nullptr) {
            std::printf("  map %.1f ms;", milliseconds(*mapped - *pressed));
            for (const Drawn& frame : drawn) {
                std::printf(" %.1f ms (%.0f %%)", milliseconds(frame.at - *pressed),
                            100 * similarity(frame.pixels, settled));
            }
            std::printf("\n");
        }
        const auto first = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& frame) {
            return similarity(frame.pixels, settled) >= sameShare;
        });
        if (first == drawn.end()) {
            fail("no drawn frame looked like the settled panel");
        }
        close();
        return {milliseconds(*mapped - *pressed), milliseconds(first->at - *pressed)};
    }

private:
    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "tovrin-frame-watch: %s\n", why.c_str());
        std::exit(1);
    }

    std::optional<xcb_window_t> panelWindow(const std::string& windowClass) {
        auto tree =
            reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            const xcb_window_t window = children[index];
            auto property = reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                nullptr));
            auto geometry = reply(xcb_get_geometry_reply(
                connection_, xcb_get_geometry(connection_, window), nullptr));
            if (!property || !geometry) {
                continue;
            }
            const std::string name(static_cast<const char*>(xcb_get_property_value(property.get())),
                                   std::size_t(xcb_get_property_value_length(property.get())));
            if (name.c_str() == windowClass && geometry->width == panelWidth &&
                geometry->height == panelHeight) {
                return window;
            }
        }
        return std::nullopt;
    }

    // The panel's bounding shape, in window coordinates; an unshaped window
    // answers with its whole rectangle.
    std::vector<xcb_rectangle_t> shapeRectangles() {
        auto shape = reply(xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, panel_, XCB_SHAPE_SK_BOUNDING),
            nullptr));
        if (!shape) {
            fail("cannot read the panel's shape");
        }
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
        return {rectangles, rectangles + xcb_shape_get_rectangles_rectangles_length(shape.get())};
    }

    bool viewable() {
        auto attributes = reply(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, panel_), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::vector<std::uint32_t> probePixels() {
        auto image = reply(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, panel_,
                                              probe.x, probe.y, probe.width, probe.height, ~0u),
                                nullptr));
        std::vector<std::uint32_t> pixels(std::size_t(probe.width) * probe.height);
        if (image && std::size_t(xcb_get_image_data_length(image.get())) >= pixels.size() * 4) {
            std::memcpy(pixels.data(), xcb_get_image_data(image.get()), pixels.size() * 4);
        }
        return pixels;
    }

    static double similarity(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
        std::size_t same = 0;
        for (std::size_t index = 0; index < a.size(); ++index) {
            bool close = true;
            for (int shift : {0, 8, 16}) {
                const int difference =
                    int((a[index] >> shift) & 0xff) - int((b[index] >> shift) & 0xff);
                close = close && std::abs(difference) <= tolerance;
            }
            same += close ? 1 : 0;
        }
        return a.empty() ? 0 : double(same) / double(a.size());
    }

    void close() {
        reap(pressKeys("Escape"));
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (viewable()) {
            if (Clock::now() > deadline) {
                fail("the panel did not close on Escape");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Lets the closing finish before the next press.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        while (auto event = reply(xcb_poll_for_event(connection_))) {
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t panel_ = XCB_NONE;
    std::uint8_t damageEvent_ = 0;
    std::uint8_t inputOpcode_ = 0;
    xcb_keycode_t space_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // xdotool, started for each press, runs at normal priority.
    const sched_param lowest{sched_get_priority_min(SCHED_FIFO)};
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &lowest) != 0) {
        std::printf("(no real-time scheduling for the watcher: under load, times read low)\n");
    }
    Watcher watcher;
    watcher.findPanel(argc > 2 ? argv[2] : "tovrin-app");
    std::vector<double> frames;
    for (int index = 0; index < openings; ++index) {
        const auto opening = watcher.open();
        if (index == 0) {
            std::printf("first opening: key to map %.1f ms, key to first painted frame %.1f ms\n",
                        opening.toMap, opening.toFrame);
        }
        frames.push_back(opening.toFrame);
    }
    std::vector<double> later(frames.begin() + 1, frames.end());
    if (!later.empty()) {
        std::sort(later.begin(), later.end());
        std::printf("later openings (%zu): key to first painted frame median %.1f ms, "
                    "min %.1f ms, max %.1f ms\n",
                    later.size(), later[later.size() / 2], later.front(), later.back());
    }
    return 0;
}
