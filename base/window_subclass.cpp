#include "base/window_subclass.h"

#include <iterator>
#include <memory>
#include <mutex>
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
    WNDPROC previous;               // the same, kept here too: reading a property is a trip to the server under Wine
    void* state;
    SubclassRelease release;
    bool ended;                     // ended below another procedure: passes messages on only
};
using Links = std::vector<Link>;

// The handlers running on this thread, innermost last, each with the
// procedure it passes messages on to: call_previous from inside a handler
// finds it here without reading the window's properties again.
struct Running {
    HWND window;
    WNDPROC handler;
    WNDPROC previous;
};
thread_local std::vector<Running> t_running;

// Marks a handler running for the span of one message.
class RunningScope {
public:
    RunningScope(HWND window, WNDPROC handler, WNDPROC previous) { t_running.push_back({window, handler, previous}); }
    ~RunningScope() { t_running.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// The links live in the window's property, but reading a property is a
// trip to the server under Wine, on every message: the links of the last
// windows handled are remembered here as well. Links are freed in one place,
// unhook, which forgets them first, so what is remembered is never stale.
struct RememberedLinks {
    HWND window = nullptr;
    Links* links = nullptr;
};
struct LinksMemory {
    std::mutex lock;
    RememberedLinks entries[16];
    unsigned next = 0;
};
LinksMemory& links_memory() {
    static LinksMemory memory;
    return memory;
}

void remember(HWND window, Links* links) {
    LinksMemory& memory = links_memory();
    std::lock_guard<std::mutex> guard(memory.lock);
    memory.entries[memory.next++ % std::size(memory.entries)] = {window, links};
}

void forget(const Links* links) {
    LinksMemory& memory = links_memory();
    std::lock_guard<std::mutex> guard(memory.lock);
    for (RememberedLinks& entry : memory.entries)
        if (entry.links == links) entry = {};
}

Links* links_of(HWND window) {
    {
        LinksMemory& memory = links_memory();
        std::lock_guard<std::mutex> guard(memory.lock);
        for (const RememberedLinks& entry : memory.entries)
            if (entry.window == window && entry.links) return entry.links;
    }
    Links* links = static_cast<Links*>(::GetPropA(window, kLinksProperty));
    if (links) remember(window, links);
    return links;
}

Link* find_link(HWND window, WNDPROC handler) {
    Links* links = links_of(window);
    if (!links) return nullptr;
    for (Link& link : *links)
        if (link.handler == handler) return &link;
    return nullptr;
}

WNDPROC previous_of(const Link& link) { return link.previous; }

bool on_top(HWND window, WNDPROC installed) {
    return ::GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(installed);
}

// Takes the subclassing off the window. Its place in the chain is given back
// only while it is on top: a procedure above it holds it as its predecessor
// and keeps calling it, so writing the window's procedure then would cut
// that one out.
void unhook(HWND window, const Link& link) {
    const WNDPROC previous = previous_of(link);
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
    if (!links->empty()) return;
    forget(links);
    std::unique_ptr<Links> owned(static_cast<Links*>(::RemovePropA(window, kLinksProperty)));
}

// Ends the subclassing and passes the message on: the final destroy, or
// the first message after an early end once the procedure is on top again.
LRESULT end_and_pass_on(HWND window, const Link& found, UINT message, WPARAM wparam, LPARAM lparam) {
    const Link link = found;  // the release may change the window's links
    const WNDPROC previous = previous_of(link);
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
    RunningScope running(window, handler, previous_of(*link));
    return handler(window, message, wparam, lparam);
}

}  // namespace detail

LRESULT call_previous(HWND window, WNDPROC handler, UINT message, WPARAM wparam, LPARAM lparam) {
    WNDPROC previous = nullptr;
    if (!t_running.empty() && t_running.back().window == window && t_running.back().handler == handler) {
        previous = t_running.back().previous;
    } else {
        const Link* link = find_link(window, handler);
        previous = link ? previous_of(*link) : nullptr;
    }
    return previous ? ::CallWindowProcA(previous, window, message, wparam, lparam)
                    : ::DefWindowProcA(window, message, wparam, lparam);
}

void* subclass_state(HWND window, WNDPROC handler) {
    const Link* link = find_link(window, handler);
    return link && !link->ended ? link->state : nullptr;
}

bool remove_subclass(HWND window, WNDPROC handler) {
    Link* link = find_link(window, handler);
    if (!link || link->ended) return false;
    const Link removed = *link;  // the release may change the window's links
    if (on_top(window, link->installed))
        unhook(window, removed);
    else
        link->ended = true;
    if (removed.release) removed.release(window, removed.state);
    return true;
}

}  // namespace win
