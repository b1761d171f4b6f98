#pragma once

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkXmlValueCodec.h"

namespace engine {
class Node;
}

// What an integer property needs of its rolling display; the display is an
// engine node, and this keeps the property itself free of the scene graph.
class RkRollingDisplay {
public:
    // Starts (true) or ends (false) the stepping toward the parked target.
    virtual void setValue(bool rolling) = 0;
    virtual bool isRolling() const = 0;
    // Leaves the host node, forgets the property and gives back the
    // property's reference.
    virtual void detachFromProperty() = 0;

protected:
    ~RkRollingDisplay() = default;
};

// A value that lives in one attribute of an element of a loaded document.
// Every read parses the attribute again, every write goes straight into the
// document, and every change is raised as RkAutoDataEvent<T> on the
// property's own source.
//
// T is int, int64_t, float, double, bool, std::string or RkStringStruct
// for attribute values, or a data row class for an object property: one
// bound to a whole element (no attribute), whose row is built on the first
// getObject().
template <class T>
class RkDataPropertyTemplate {
public:
    RkDataPropertyTemplate() = default;
    RkDataPropertyTemplate(const RkDataPropertyTemplate&) = delete;
    RkDataPropertyTemplate& operator=(const RkDataPropertyTemplate&) = delete;
    ~RkDataPropertyTemplate();

    // Binds to one attribute of element (the owner row does this in init()).
    // Binding anew drops a row object built over the previous element.
    void bind(tinyxml2::XMLElement* element, const char* attName = "");
    tinyxml2::XMLElement* getXmlElement() const { return _element; }

    T get() const;
    std::string getString() const { return getCString(); }
    // The attribute's text without a copy; "" when absent or unbound.
    const char* getCString() const {
        const char* text = RkXmlValue::attributeText(_element, _attName.c_str());
        return text ? text : "";
    }

    void set(const T& v);
    // int: writes and raises whether a roll is on or not (a roll's own step).
    void setValue(int v);

    // Object properties: the row over the bound element, built once.
    T* getObject();

    // int: the rolling display that steps the shown value toward a new one.
    void createUtil(engine::Node* hostNode);
    void utilRelease();
    void updateData(float seconds);
    bool hasUtil() const { return _util != nullptr; }

    RkEventHandlerBase& getEventHandler() { return _event; }
    template <class Target>
    RkEvent* addEvent(Target* target, void (Target::*handler)(engine::Ref*)) {
        return _event.addEvent(target, handler);
    }
    void removeEvent(RkEvent* handle) { _event.removeEvent(handle); }
    void releaseEvent(engine::Ref* target) { _event.releaseEvent(target); }

private:
    void write(const T& v) {
        if (!_element || _attName.empty()) return;
        RkXmlValueCodec<T>::write(_element, _attName.c_str(), v);
        RkAutoDataEvent<T> event(v);
        _event.raiseEvent(&event);
    }
    void dropObject();

    RkEventHandlerBase _event;
    std::string _attName;
    tinyxml2::XMLElement* _element = nullptr;
    T* _object = nullptr;
    RkRollingDisplay* _util = nullptr;
    // The value a roll is heading for; read while parked, whatever it is
    // (0 included: money spent down to nothing must read as nothing).
    int _target = 0;
    bool _parked = false;
};

template <class T>
RkDataPropertyTemplate<T>::~RkDataPropertyTemplate() {
    dropObject();
    if (_util) _util->detachFromProperty();
}

template <class T>
void RkDataPropertyTemplate<T>::dropObject() {
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        if (_object) _object->release();
        _object = nullptr;
    }
}

template <class T>
void RkDataPropertyTemplate<T>::bind(tinyxml2::XMLElement* element, const char* attName) {
    if (element != _element) dropObject();
    _element = element;
    _attName = attName ? attName : "";
}

template <class T>
T RkDataPropertyTemplate<T>::get() const {
    if constexpr (std::is_same<T, int>::value) {
        if (_util && _parked) return _target;
    }
    return RkXmlValueCodec<T>::read(RkXmlValue::attributeText(_element, _attName.c_str()));
}

template <class T>
void RkDataPropertyTemplate<T>::set(const T& v) {
    if constexpr (std::is_same<T, int>::value) {
        if (_util) {
            _target = v;
            _parked = true;
            _util->setValue(true);
            return;
        }
    }
    write(v);
}

template <class T>
void RkDataPropertyTemplate<T>::setValue(int v) {
    static_assert(std::is_same<T, int>::value, "setValue is the integer roll step");
    write(v);
}

template <class T>
T* RkDataPropertyTemplate<T>::getObject() {
    if (!_element) return nullptr;
    if (!_object) {
        _object = new T();
        _object->parseByXML(_element);
        _object->init();
    }
    return _object;
}

template <class T>
void RkDataPropertyTemplate<T>::utilRelease() {
    static_assert(std::is_same<T, int>::value, "only integer properties roll");
    if (!_util) return;
    // Taken off first so a handler of the final change reads the attribute
    // and may even attach a new display.
    RkRollingDisplay* util = _util;
    _util = nullptr;
    int target = _target;
    _target = 0;
    _parked = false;
    bool rolling = util->isRolling();
    util->setValue(false);
    if (rolling) write(target);
    util->detachFromProperty();
}

template <class T>
void RkDataPropertyTemplate<T>::updateData(float) {
    static_assert(std::is_same<T, int>::value, "only integer properties roll");
    if (!_util) return;
    long long current =
        RkXmlValueCodec<int>::read(RkXmlValue::attributeText(_element, _attName.c_str()));
    long long target = _target;
    size_t digits = std::max(std::to_string(current).size(), std::to_string(target).size());
    // Units first, then tens, then hundreds: the lowest differing digit
    // moves one step toward the target.
    long long power = 1;
    for (size_t i = 0; i < digits; ++i, power *= 10) {
        if ((current / power) % 10 != (target / power) % 10) {
            setValue(static_cast<int>(current < target ? current + power : current - power));
            return;
        }
    }
    _util->setValue(false);
}

// Built with the engine's node in RkDataPropertyTemplateUtil.cpp.
template <>
void RkDataPropertyTemplate<int>::createUtil(engine::Node* hostNode);
