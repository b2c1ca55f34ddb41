/*
 * Installs an application-wide X event filter that watches for the WM_DELETE_WINDOW client message
 * aimed at one window. It calls a callback for that message, then lets Qt handle the event as
 * usual.
 */
#include "close_request_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vanta {
namespace {

std::uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    // A failed request gives no reply, so the atom stays XCB_ATOM_NONE; the reply is freed either
    // way.
    const std::uint32_t atom = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

CloseRequestWatch::CloseRequestWatch(QWidget& window, std::function<void()> onRequest)
    : window_(&window), onRequest_(std::move(onRequest))
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    protocolsAtom_ = internAtom(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = internAtom(connection, "WM_DELETE_WINDOW");
    // Without an X connection or either atom, no filter is installed, so no request is ever heard.
    if (protocolsAtom_ != XCB_ATOM_NONE && deleteWindowAtom_ != XCB_ATOM_NONE)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr || !window_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type only marks an event sent by another client, which is how a
    // close request arrives; masking it keeps those events.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocolsAtom_ || client->data.data32[0] != deleteWindowAtom_)
        return false;
    // Close requests for other windows pass through untouched.
    if (client->window != static_cast<xcb_window_t>(window_->internalWinId()))
        return false;
    onRequest_();
    // Qt takes it up as ever.
    return false;
}

} // namespace vanta
