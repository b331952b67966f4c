#include "base/window_subclass.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace win {

namespace {

// The subclassings of one window, kept on the window itself.
const char kLinksProperty[] = "HwSubclassLinks";

struct Link;

// A few instructions of executable memory that call the subclassing's entry
// with its link in place of the window handle, as ATL's window thunks do:
// the procedure put on the window then knows its link without reading the
// window's property, a trip to the server under Wine on every message.
class LinkThunk {
public:
    LinkThunk() = default;
    ~LinkThunk() { reset(); }
    LinkThunk(const LinkThunk&) = delete;
    LinkThunk& operator=(const LinkThunk&) = delete;

    // Empty when no executable memory can be had: the link then goes on
    // the window as its handler's subclass_proc and is looked up by property.
    bool make(Link* link, WNDPROC entry);
    WNDPROC proc() const { return reinterpret_cast<WNDPROC>(code_); }
    void reset();

private:
    unsigned char* code_ = nullptr;
};

struct Link {
    WNDPROC handler;                // names the subclassing
    WNDPROC installed;              // what was put on the window: the thunk, else subclass_proc<handler>
    std::string previous_property;  // holds the procedure it replaced
    WNDPROC previous;               // that procedure, as put there
    void* state;
    SubclassRelease release;
    bool ended;                     // ended below another procedure: passes messages on only
    HWND window;
    LinkThunk thunk;
};
// Each link stays where it was made: its thunk points at it.
using Links = std::vector<std::unique_ptr<Link>>;

// The process's heap of executable memory for the thunks (an allocator, not
// per-window state); null where it cannot be made.
HANDLE thunk_heap() {
    static const HANDLE heap = ::HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0);
    return heap;
}

bool LinkThunk::make(Link* link, WNDPROC entry) {
    reset();
    HANDLE heap = thunk_heap();
    if (!heap) return false;
#if defined(_M_X64) || defined(__x86_64__)
    // mov rcx, link; mov rax, entry; jmp rax
    unsigned char code[22] = {0x48, 0xB9, 0, 0, 0, 0, 0, 0, 0, 0, 0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    const std::uint64_t link_value = reinterpret_cast<std::uintptr_t>(link);
    const std::uint64_t entry_value = reinterpret_cast<std::uintptr_t>(entry);
    std::memcpy(code + 2, &link_value, 8);
    std::memcpy(code + 12, &entry_value, 8);
#elif defined(_M_IX86) || defined(__i386__)
    // mov dword ptr [esp+4], link; jmp entry (the handle is the first of the
    // window procedure's stack arguments)
    unsigned char code[13] = {0xC7, 0x44, 0x24, 0x04, 0, 0, 0, 0, 0xE9, 0, 0, 0, 0};
    const std::uint32_t link_value = reinterpret_cast<std::uintptr_t>(link);
    std::memcpy(code + 4, &link_value, 4);
#endif
#if defined(_M_X64) || defined(__x86_64__) || defined(_M_IX86) || defined(__i386__)
    auto* memory = static_cast<unsigned char*>(::HeapAlloc(heap, 0, sizeof code));
    if (!memory) return false;
#if defined(_M_IX86) || defined(__i386__)
    const std::int32_t jump = std::int32_t(reinterpret_cast<std::uintptr_t>(entry) -
                                           (reinterpret_cast<std::uintptr_t>(memory) + sizeof code));
    std::memcpy(code + 9, &jump, 4);
#endif
    std::memcpy(memory, code, sizeof code);
    ::FlushInstructionCache(::GetCurrentProcess(), memory, sizeof code);
    code_ = memory;
    return true;
#else
    (void)link;
    (void)entry;
    return false;  // no thunk for this processor: the property lookup serves
#endif
}

void LinkThunk::reset() {
    if (code_) ::HeapFree(thunk_heap(), 0, code_);
    code_ = nullptr;
}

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

Link* find_in(Links* links, WNDPROC handler) {
    if (!links) return nullptr;
    for (const std::unique_ptr<Link>& link : *links)
        if (link->handler == handler) return link.get();
    return nullptr;
}

Link* find_link(HWND window, WNDPROC handler) { return find_in(links_of(window), handler); }

bool on_top(HWND window, WNDPROC installed) {
    return ::GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(installed);
}

// Takes the subclassing off the window. Its place in the chain is given back
// only while it is on top: a procedure above it holds it as its predecessor
// and keeps calling it, so writing the window's procedure then would cut
// that one out.
// Frees the link (and its thunk) with it: nothing may call the thunk after,
// which holds once it is off the window, or at the final destroy.
void unhook(HWND window, WNDPROC handler) {
    mark_ended(window, handler);
    Links* links = links_of(window);
    if (!links) return;
    for (auto it = links->begin(); it != links->end(); ++it) {
        const Link& link = **it;
        if (link.handler != handler) continue;
        if (link.previous && on_top(window, link.installed))
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
        ::RemovePropA(window, link.previous_property.c_str());
        links->erase(it);
        break;
    }
    if (links->empty()) std::unique_ptr<Links> owned(static_cast<Links*>(::RemovePropA(window, kLinksProperty)));
}

// Ends the subclassing and passes the message on: the final destroy, or
// the first message after an early end once the procedure is on top again.
LRESULT end_and_pass_on(HWND window, const Link& found, UINT message, WPARAM wparam, LPARAM lparam) {
    // Copied first: unhook frees the link, and the release may change the window's links.
    const WNDPROC handler = found.handler, previous = found.previous;
    const bool ended = found.ended;
    void* const state = found.state;
    const SubclassRelease release = found.release;
    unhook(window, handler);
    if (!ended && release) release(window, state);
    return previous ? ::CallWindowProcW(previous, window, message, wparam, lparam)
                    : ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT dispatch_link(Link& link, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = link.window;
    const WNDPROC handler = link.handler;
    if (message == WM_NCDESTROY || (link.ended && on_top(window, link.installed)))
        return end_and_pass_on(window, link, message, wparam, lparam);
    if (link.ended) return call_previous(window, handler, message, wparam, lparam);
    Running now{window, handler, link.previous, link.state, false, t_running};
    struct Leave {
        Running& now;
        ~Leave() { t_running = now.outer; }
    } leave{now};
    t_running = &now;
    return handler(window, message, wparam, lparam);
}

// Where every thunk goes: its link comes in the place of the window handle.
LRESULT CALLBACK thunk_entry(HWND link, UINT message, WPARAM wparam, LPARAM lparam) {
    return dispatch_link(*reinterpret_cast<Link*>(link), message, wparam, lparam);
}

}  // namespace

namespace detail {

bool install_subclass(HWND window, WNDPROC installed, WNDPROC handler, const char* previous_property, void* state,
                      SubclassRelease release) {
    if (!::IsWindow(window) || !previous_property || !handler) return false;
    // The window's links are read once: each read is a server request under Wine.
    Links* links = links_of(window);
    if (find_in(links, handler) || ::GetPropA(window, previous_property) || on_top(window, installed)) return false;
    const LONG_PTR previous = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (!previous || !::SetPropA(window, previous_property, reinterpret_cast<HANDLE>(previous))) return false;

    if (!links) {
        auto owned = std::make_unique<Links>();
        if (!::SetPropA(window, kLinksProperty, owned.get())) {
            ::RemovePropA(window, previous_property);
            return false;
        }
        links = owned.release();
    }
    auto link = std::make_unique<Link>();
    link->handler = handler;
    link->installed = installed;
    link->previous_property = previous_property;
    link->previous = reinterpret_cast<WNDPROC>(previous);
    link->state = state;
    link->release = release;
    link->ended = false;
    link->window = window;
    if (link->thunk.make(link.get(), thunk_entry)) link->installed = link->thunk.proc();
    const WNDPROC put = link->installed;
    links->push_back(std::move(link));

    if (::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(put)) != previous) {
        unhook(window, handler);  // not on the window: only the bookkeeping goes
        return false;
    }
    return true;
}

LRESULT dispatch_subclass(HWND window, WNDPROC handler, UINT message, WPARAM wparam, LPARAM lparam) {
    Link* link = find_link(window, handler);
    if (!link) return ::DefWindowProcW(window, message, wparam, lparam);
    return dispatch_link(*link, message, wparam, lparam);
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
    return previous ? ::CallWindowProcW(previous, window, message, wparam, lparam)
                    : ::DefWindowProcW(window, message, wparam, lparam);
}

void* subclass_state(HWND window, WNDPROC handler) {
    if (const Running* r = running(window, handler); r && !r->ended) return r->state;
    const Link* link = find_link(window, handler);
    return link && !link->ended ? link->state : nullptr;
}

bool remove_subclass(HWND window, WNDPROC handler) {
    Link* link = find_link(window, handler);
    if (!link || link->ended) return false;
    // Copied first: unhook frees the link, and the release may change the window's links.
    void* const state = link->state;
    const SubclassRelease release = link->release;
    if (on_top(window, link->installed)) {
        unhook(window, handler);
    } else {
        link->ended = true;
        mark_ended(window, handler);
    }
    if (release) release(window, state);
    return true;
}

}  // namespace win
