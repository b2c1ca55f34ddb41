// A virtual X display for the end-to-end runs, and clients that treat the
// console's windows as the desktop does: one finds the window of a process and
// asks it to paint a damaged patch again, which only the window's own thread
// does; one asks a window to close, as its close box does.
#pragma once

#include "platform/process.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The atom the X server knows `name` by; XCB_ATOM_NONE when it cannot say.
inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// Xvfb on a display it picks itself (-displayfd), ended with the object.
class VirtualDisplay {
public:
    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        server_ = platform::Process::start(
            "/usr/bin/Xvfb", {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
            {std::nullopt, true});
        ::close(fds[1]);
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
        char c = 0;
        while (server_ && ::poll(&pfd, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        name_ = ":" + number;
        return true;
    }
    ~VirtualDisplay()
    {
        if (server_) {
            server_->terminate(SIGTERM);
            server_->wait();
        }
    }
    const std::string& name() const { return name_; }

private:
    std::optional<platform::Process> server_;
    std::string name_;
};

// Does what a window moved across the console's window does: paints over a
// patch of it and has the X server report the patch exposed. Only the
// window's own thread paints it back.
class WindowProbe {
public:
    explicit WindowProbe(const std::string& display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        pidAtom_ = atom("_NET_WM_PID");
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {kTrace};
        xcb_create_gc(connection_, gc_, root_, XCB_GC_FOREGROUND, values);
        ok_ = screen->root_depth == 24;
    }
    ~WindowProbe() { xcb_disconnect(connection_); }
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;

    bool ok() const { return ok_; }

    // A shown top-level window of process `pid`, or 0.
    xcb_window_t windowOf(pid_t pid)
    {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (tree == nullptr)
            return 0;
        xcb_window_t found = 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
            const xcb_window_t w = children[i];
            auto* attributes =
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (viewable && cardinal(w, pidAtom_) == static_cast<std::uint32_t>(pid))
                found = w;
        }
        std::free(tree);
        return found;
    }

    // Leaves a trace on a patch of `window` and reports the patch exposed.
    void smear(xcb_window_t window)
    {
        const xcb_rectangle_t patch{kX, kY, kSize, kSize};
        xcb_poly_fill_rectangle(connection_, window, gc_, 1, &patch);
        xcb_clear_area(connection_, 1, window, kX, kY, kSize, kSize);
        xcb_flush(connection_);
    }

    // True once the window has painted the patch back.
    bool repainted(xcb_window_t window)
    {
        auto* image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, kX + kSize / 2, kY + kSize / 2, 1, 1, ~0u),
            nullptr);
        if (image == nullptr)
            return false;
        std::uint32_t pixel = 0;
        if (xcb_get_image_data_length(image) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(image), 4);
        std::free(image);
        return (pixel & 0xffffff) != kTrace;
    }

private:
    static constexpr std::uint32_t kTrace = 0xff00ff;
    static constexpr std::int16_t kX = 20;
    static constexpr std::int16_t kY = 120;
    static constexpr std::uint16_t kSize = 40;

    xcb_atom_t atom(const char* name) { return internAtom(connection_, name); }
    std::uint32_t cardinal(xcb_window_t window, xcb_atom_t property)
    {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::uint32_t value = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&value, xcb_get_property_value(reply), 4);
        std::free(reply);
        return value;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    bool ok_ = false;
};

// A second client of the X server, as the desktop is: it asks a window to
// close the way a close box does (WM_DELETE_WINDOW). Talks to the display
// DISPLAY names.
class Desktop {
public:
    Desktop() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Desktop() { xcb_disconnect(connection_); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Waits until the server has taken the request: a client that hangs up
        // right after sending may lose what the server had not read yet, and
        // the close would never reach the window.
        std::free(xcb_request_check(connection_, xcb_send_event_checked(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                                        reinterpret_cast<const char*>(&message))));
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(connection_, name); }

    xcb_connection_t* connection_;
};

} // namespace e2e
