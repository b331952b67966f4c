#include "base/window_subclass.h"

#include <memory>
#include <string>
#include <vector>

namespace win {

namespace {

// The subclassings of one window, kept on the window itself.
const char kLinksProperty[] = "HwSubclassLinks";

struct Link {
    WNDPROC handler;                // names the subclassing
    WNDPROC installed;              // subclass_proc<handler>
    std::string previous_property;  // holds the procedure it replaced
    WNDPROC previous;               // that procedure, as put there
    void* state;
    SubclassRelease release;
    bool ended;                     // ended below another procedure: passes messages on only
};
using Links = std::vector<Link>;

Links* links_of(HWND window) { return static_cast<Links*>(::GetPropA(window, kLinksProperty)); }

// A handler running on this thread, innermost first. Its own calls of
// subclass_state and call_previous find what they need here instead of
// looking the window's links up again (a window property costs a round
// trip to the server under Wine, and most messages pass on).
struct Running {
    HWND window;
    WNDPROC handler;
    WNDPROC previous;
    void* state;
    bool ended;  // the subclassing ended while its handler ran
    Running* outer;
};
thread_local Running* t_running = nullptr;

Running* running(HWND window, WNDPROC handler) {
    for (Running* r = t_running; r; r = r->outer)
        if (r->window == window && r->handler == handler) return r;
    return nullptr;
}

void mark_ended(HWND window, WNDPROC handler) {
    for (Running* r = t_running; r; r = r->outer)
        if (r->window == window && r->handler == handler) r->ended = true;
}

Link* find_link(HWND window, WNDPROC handler) {
    Links* links = links_of(window);
    if (!links) return nullptr;
    for (Link& link : *links)
        if (link.handler == handler) return &link;
    return nullptr;
}

bool on_top(HWND window, WNDPROC installed) {
    return ::GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(installed);
}

// Takes the subclassing off the window. Its place in the chain is given back
// only while it is on top: a procedure above it holds it as its predecessor
// and keeps calling it, so writing the window's procedure then would cut
// that one out.
void unhook(HWND window, const Link& link) {
    mark_ended(window, link.handler);
    const WNDPROC previous = link.previous;
    if (previous && on_top(window, link.installed))
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    ::RemovePropA(window, link.previous_property.c_str());
    Links* links = links_of(window);
    if (!links) return;
    for (auto it = links->begin(); it != links->end(); ++it) {
        if (it->handler == link.handler) {
            links->erase(it);
            break;
        }
    }
    if (links->empty()) std::unique_ptr<Links> owned(static_cast<Links*>(::RemovePropA(window, kLinksProperty)));
}

// Ends the subclassing and passes the message on: the final destroy, or
// the first message after an early end once the procedure is on top again.
LRESULT end_and_pass_on(HWND window, const Link& found, UINT message, WPARAM wparam, LPARAM lparam) {
    const Link link = found;  // the release may change the window's links
    const WNDPROC previous = link.previous;
    unhook(window, link);
    if (!link.ended && link.release) link.release(window, link.state);
    return previous ? ::CallWindowProcA(previous, window, message, wparam, lparam)
                    : ::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

namespace detail {

bool install_subclass(HWND window, WNDPROC installed, WNDPROC handler, const char* previous_property, void* state,
                      SubclassRelease release) {
    if (!::IsWindow(window) || !previous_property || !handler) return false;
    if (find_link(window, handler) || ::GetPropA(window, previous_property) || on_top(window, installed))
        return false;
    const LONG_PTR previous = ::GetWindowLongPtrA(window, GWLP_WNDPROC);
    if (!previous || !::SetPropA(window, previous_property, reinterpret_cast<HANDLE>(previous))) return false;

    Links* links = links_of(window);
    if (!links) {
        auto owned = std::make_unique<Links>();
        if (!::SetPropA(window, kLinksProperty, owned.get())) {
            ::RemovePropA(window, previous_property);
            return false;
        }
        links = owned.release();
    }
    links->push_back({handler, installed, previous_property, reinterpret_cast<WNDPROC>(previous), state, release,
                      false});

    if (::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(installed)) != previous) {
        const Link added = links->back();
        unhook(window, added);  // not on the window: only the bookkeeping goes
        return false;
    }
    return true;
}

LRESULT dispatch_subclass(HWND window, WNDPROC installed, WNDPROC handler, UINT message, WPARAM wparam,
                          LPARAM lparam) {
    const Link* link = find_link(window, handler);
    if (!link) return ::DefWindowProcA(window, message, wparam, lparam);
    if (message == WM_NCDESTROY || (link->ended && on_top(window, installed)))
        return end_and_pass_on(window, *link, message, wparam, lparam);
    if (link->ended) return call_previous(window, handler, message, wparam, lparam);
    Running now{window, handler, link->previous, link->state, false, t_running};
    struct Leave {
        Running& now;
        ~Leave() { t_running = now.outer; }
    } leave{now};
    t_running = &now;
    return handler(window, message, wparam, lparam);
}

}  // namespace detail

LRESULT call_previous(HWND window, WNDPROC handler, UINT message, WPARAM wparam, LPARAM lparam) {
    // A running handler passes on to the procedure it replaced even after it
    // ended its own subclassing: the message in hand is still owed to it.
    WNDPROC previous = nullptr;
    if (const Running* r = running(window, handler)) {
        previous = r->previous;
    } else if (const Link* link = find_link(window, handler)) {
        previous = link->previous;
    }
    return previous ? ::CallWindowProcA(previous, window, message, wparam, lparam)
                    : ::DefWindowProcA(window, message, wparam, lparam);
}

void* subclass_state(HWND window, WNDPROC handler) {
    if (const Running* r = running(window, handler); r && !r->ended) return r->state;
    const Link* link = find_link(window, handler);
    return link && !link->ended ? link->state : nullptr;
}

bool remove_subclass(HWND window, WNDPROC handler) {
    Link* link = find_link(window, handler);
    if (!link || link->ended) return false;
    const Link removed = *link;  // the release may change the window's links
    if (on_top(window, link->installed)) {
        unhook(window, removed);
    } else {
        link->ended = true;
        mark_ended(window, handler);
    }
    if (removed.release) removed.release(window, removed.state);
    return true;
}

}  // namespace win
