#pragma once
// Reference-counted objects and their smart pointer. An object lives while any Ref (or a manual
// addRef) holds it; the count is atomic, so references may be taken and dropped on any thread.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <utility>

namespace tarq {

class RefCounted {
public:
    RefCounted() noexcept { live().fetch_add(1, std::memory_order_relaxed); }
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    // Both return the new count, as AddRef and Release do.
    std::uint32_t addRef() const noexcept {
        return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::uint32_t release() const noexcept {
        const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    // Takes a reference only while the object is still alive (count above zero), for holders of
    // a plain pointer such as a weak registration.
    bool tryAddRef() const noexcept {
        std::uint32_t count = refs_.load(std::memory_order_relaxed);
        while (count != 0)
            if (refs_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
                return true;
        return false;
    }
    std::uint32_t refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

    // Objects of this module still alive: a server may be unloaded only when none is left.
    static std::uint32_t liveObjects() noexcept { return live().load(std::memory_order_acquire); }

protected:
    virtual ~RefCounted() { live().fetch_sub(1, std::memory_order_acq_rel); }

private:
    static std::atomic<std::uint32_t>& live() noexcept {
        static std::atomic<std::uint32_t> count{0};
        return count;
    }

    mutable std::atomic<std::uint32_t> refs_{0};
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* p) : p_(p) {
        if (p_) p_->addRef();
    }
    Ref(const Ref& other) : Ref(other.p_) {}
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(Ref<U>&& other)
    noexcept : p_(other.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    // Takes over a reference the caller already holds.
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = Ref(); }
    // Hands the reference over to the caller, who must release it.
    T* detach() { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// The QueryInterface of this system: null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.get()));
}

}  // namespace tarq
