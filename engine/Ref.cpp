#include "engine/Ref.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/AutoreleasePool.h"

namespace engine {

namespace {
Ref::DestroyHook g_destroyHook = nullptr;
}

Ref::Ref() = default;

Ref::Ref(const Ref&) : _referenceCount(1), _pooledCount(0), _scheduled(false) {}

Ref& Ref::operator=(const Ref&) {
    return *this;
}

Ref::~Ref() {
#ifndef NDEBUG
    // Deleting an object the pool still holds would free it twice.
    if (_pooledCount > 0) {
        std::fprintf(stderr, "engine: deleting an object still held by the release pool\n");
        std::abort();
    }
#endif
    if (_scheduled && g_destroyHook) g_destroyHook(this);
}

void Ref::setDestroyHook(DestroyHook hook) {
    g_destroyHook = hook;
}

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

void Ref::releaseDeferred() {
    if (_referenceCount > 1) {
        --_referenceCount;
        return;
    }
    AutoreleasePool::getInstance().addObject(this);
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    ++object->_pooledCount;
    _objects.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return object->_pooledCount > 0;
}

void AutoreleasePool::drain() {
    if (_draining) return;
    _draining = true;
    // Releases may autorelease new objects; those are drained in this pass
    // too, because they were created by work that belongs to this frame.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* obj : batch) {
            --obj->_pooledCount;
            obj->release();
        }
    }
    _draining = false;
}

}  // namespace engine
