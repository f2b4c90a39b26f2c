#include "composition/X11StartupNotification.hpp"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ovra {

QByteArray X11StartupNotification::removeMessage(const QString& startupId) {
    QByteArray quoted;
    for (const char c : startupId.toUtf8()) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return QByteArrayLiteral("remove: ID=\"") + quoted + '"';
}

namespace {
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}
}  // namespace

void X11StartupNotification::send(xcb_connection_t* connection, xcb_screen_t* screen, const QString& startupId) {
    if (!connection || !screen || startupId.isEmpty()) return;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return;
    // The messages name a window of the sender's own.
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    // The text with its terminating zero, in pieces of 20 bytes.
    QByteArray message = removeMessage(startupId);
    message.append('\0');
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = offset == 0 ? begin : more;
        const qsizetype length = std::min<qsizetype>(20, message.size() - offset);
        std::memcpy(event.data.data8, message.constData() + offset, std::size_t(length));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, window);
    // A round trip: the server has taken every message before the caller
    // goes on, which may be to close the connection and quit.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void X11StartupNotification::complete(const QString& startupId) {
    if (startupId.isEmpty()) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    send(connection, screen, startupId);
}

}  // namespace ovra
