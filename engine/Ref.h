#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object. A new object
// starts with a count of 1; `autorelease()` hands that reference to the
// pool, which drops it at the end of the current frame.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    // Drops a reference without letting the object die now: the last
    // reference goes to the release pool, so the death waits for the end of
    // the frame. Dispatchers use it after a callback; parents on removal.
    void releaseDeferred();

    unsigned int getReferenceCount() const { return _referenceCount; }
    bool isInAutoreleasePool() const { return _pooledCount > 0; }

    // Set by the scheduler when the object becomes a timer target, so that
    // destroying it can detach its timers without a search for every object.
    void markScheduled() { _scheduled = true; }

    // Called from ~Ref for objects that were ever scheduled.
    using DestroyHook = void (*)(Ref*);
    static void setDestroyHook(DestroyHook hook);

protected:
    Ref();
    // A copy is a new object with its own count.
    Ref(const Ref&);
    Ref& operator=(const Ref&);

private:
    friend class AutoreleasePool;
    unsigned int _referenceCount = 1;
    unsigned int _pooledCount = 0;
    bool _scheduled = false;
};

// The creator idiom: allocate, construct, run `init()`, hand the object to
// the deferred-release pool. A failed `init()` deletes the object.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* obj = new T(static_cast<Args&&>(args)...);
    if (!obj->init()) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Hands a new object's first reference to the pool and gives it back typed,
// for creators whose object has no `init()` step.
template <class T>
T* autoreleased(T* obj) {
    obj->autorelease();
    return obj;
}

// Keeps a reference for its lifetime; used by dispatchers so that a callee
// may remove itself from inside its own callback.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    RefPtr& operator=(RefPtr o) {
        T* t = _p;
        _p = o._p;
        o._p = t;
        return *this;
    }
    ~RefPtr() { reset(); }
    void reset() {
        if (_p) {
            T* p = _p;
            _p = nullptr;
            p->release();
        }
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }

private:
    T* _p = nullptr;
};

}  // namespace engine
