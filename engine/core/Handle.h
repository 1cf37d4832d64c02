#pragma once
#include <memory>

namespace engine {

class SceneObject;

// A reference to a scene object that knows whether the object still exists. An object whose
// destruction is pending still exists until the end of the frame.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: a reference is made from an object freely
    ObjectRef(std::nullptr_t) {}     // NOLINT

    bool alive() const { return !ptr_.expired(); }
    explicit operator bool() const { return alive(); }
    SceneObject* get() const { return ptr_.expired() ? nullptr : raw_; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const SceneObject* o) const { return get() == o; }

private:
    std::weak_ptr<SceneObject> ptr_;
    SceneObject* raw_ = nullptr;
};

}  // namespace engine

namespace engine {

// A reference to a component that, like ObjectRef, turns null once the component's object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) { *this = component; }  // NOLINT: made from a component freely
    Ref& operator=(T* component);
    T* get() const { return object_.alive() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* c) const { return get() == c; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace engine
