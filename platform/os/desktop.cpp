#include "platform/os/desktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace os {
namespace {

bool isOnline() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return false;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next)
        if ((entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK)) return true;
    return false;
}

bool isRemoteSession() { return std::getenv("SSH_CONNECTION") || std::getenv("XRDP_SESSION"); }

class X11 {
public:
    bool activate(const std::function<bool(const TopLevelWindow&)>& wanted) {
        if (xcb_connection_has_error(connection_.get())) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        const std::string windows = property(root, "_NET_CLIENT_LIST");
        for (size_t at = 0; at + sizeof(xcb_window_t) <= windows.size(); at += sizeof(xcb_window_t)) {
            xcb_window_t window = 0;
            std::memcpy(&window, windows.data() + at, sizeof window);
            if (!wanted({.caption = property(window, "_NET_WM_NAME"), .ofThisProgram = isOfThisProgram(window)}))
                continue;
            requestActivation(root, window);
            return true;
        }
        return false;
    }

private:
    template <class T>
    static auto owned(T* reply) {
        return std::unique_ptr<T, void (*)(void*)>(reply, std::free);
    }

    xcb_atom_t atom(std::string_view name) {
        const auto cookie = xcb_intern_atom(connection_.get(), 0, uint16_t(name.size()), name.data());
        const auto reply = owned(xcb_intern_atom_reply(connection_.get(), cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::string property(xcb_window_t window, std::string_view name) {
        const auto cookie = xcb_get_property(connection_.get(), 0, window, atom(name), XCB_ATOM_ANY, 0, 4096);
        const auto reply = owned(xcb_get_property_reply(connection_.get(), cookie, nullptr));
        if (!reply) return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                size_t(xcb_get_property_value_length(reply.get()))};
    }

    /// By the process that the window names, which is only known for a window of this machine.
    bool isOfThisProgram(xcb_window_t window) {
        const std::string id = property(window, "_NET_WM_PID");
        uint32_t process = 0;
        if (id.size() != sizeof process) return false;
        std::memcpy(&process, id.data(), sizeof process);
        std::error_code error;
        return std::filesystem::equivalent("/proc/" + std::to_string(process) + "/exe", "/proc/self/exe", error);
    }

    void requestActivation(xcb_window_t root, xcb_window_t window) {
        constexpr uint32_t onBehalfOfTheUser = 2;
        xcb_client_message_event_t message = {
            .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = window, .type = atom("_NET_ACTIVE_WINDOW")};
        message.data.data32[0] = onBehalfOfTheUser;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const auto cookie =
            xcb_send_event_checked(connection_.get(), 0, root, mask, reinterpret_cast<const char*>(&message));
        owned(xcb_request_check(connection_.get(), cookie));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_{xcb_connect(nullptr, nullptr),
                                                                             xcb_disconnect};
};

}  // namespace

Desktop& desktop() {
    static Desktop probes{isOnline, isRemoteSession, [](const auto& wanted) { return X11().activate(wanted); }};
    return probes;
}

}  // namespace os
