#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The deferred-release pool. The director drains it once at the end of every
// frame; tests drain it at teardown. Objects autoreleased while draining
// (by destructors) are released in the same drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _draining = false;
};

}  // namespace engine
