// Ownership of one COM interface pointer.
#pragma once

namespace win {

// Releases the interface it holds exactly once. Filled through out() by the
// call that hands out the interface.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { if (pointer_) pointer_->Release(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface** out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace win
