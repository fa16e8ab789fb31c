// CBaseObject: the reference-counted base of every shared toolkit object (views, bitmaps, fonts,
// gradients, the UI description), with a notification hook; SharedPointer holds one reference.
// A new object holds one reference owned by its creator; forget() deletes at zero.
// UI thread only: the count is not atomic.
#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI {

enum CMessageResult : int32_t {
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

// Message identifiers are compared by pointer, never by text.
using IdStringPtr = const char*;

class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    virtual void remember() { ++nbReference; }
    virtual void forget()
    {
        if (--nbReference == 0)
            delete this;
    }
    int32_t getNbReference() const { return nbReference; }

    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }

private:
    int32_t nbReference{1};
};

// Holds one reference to a CBaseObject-derived object. Assigning a raw pointer remembers it;
// adopt() takes over a reference the caller already owns (a freshly created object).
template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    SharedPointer(T* object, bool rememberIt = true) : ptr(object)
    {
        if (ptr && rememberIt)
            ptr->remember();
    }
    SharedPointer(const SharedPointer& other) : SharedPointer(other.ptr) {}
    SharedPointer(SharedPointer&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U>
    SharedPointer(const SharedPointer<U>& other) : SharedPointer(other.get())
    {
    }
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(T* object)
    {
        if (object)
            object->remember();
        reset();
        ptr = object;
        return *this;
    }
    SharedPointer& operator=(const SharedPointer& other) { return *this = other.ptr; }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr = std::exchange(other.ptr, nullptr);
        }
        return *this;
    }

    static SharedPointer adopt(T* object) { return SharedPointer(object, false); }

    void reset()
    {
        if (T* old = std::exchange(ptr, nullptr))
            old->forget();
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }

private:
    T* ptr{nullptr};
};

// A shared pointer to a newly created object, taking over its creation reference.
template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return SharedPointer<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace VSTGUI
