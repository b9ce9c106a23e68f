#pragma once

#include <memory>

namespace engine {

// Base of everything the engine can destroy while others still refer to it (scene objects,
// components, textures). A Handle to it tests empty once it has been destroyed.
class LiveObject {
public:
    LiveObject() = default;
    LiveObject(const LiveObject&) : alive_(std::make_shared<bool>(true)) {}
    LiveObject& operator=(const LiveObject&) { return *this; }
    virtual ~LiveObject() { *alive_ = false; }

    bool IsAlive() const { return *alive_; }

protected:
    // Marks the object dead for every handle; the memory may go later.
    void MarkDestroyed() { *alive_ = false; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A non-owning reference that tests empty once its object has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : object_(object) {
        if (object)
            alive_ = static_cast<const LiveObject*>(object)->alive_;
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : object_(other.Get()), alive_(other.alive_) {
        if (!other)
            *this = Handle();
    }

    T* Get() const { return (alive_ && *alive_) ? object_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { *this = Handle(); }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    template <class U>
    friend class Handle;
    T* object_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
