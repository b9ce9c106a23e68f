#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

// Where a component lies inside the subtree of a component's own object: the child indices
// down to its object and its index among that object's components of its type. A UI component
// copied by a clone uses it to point at the matching component of the copy (a button's image,
// a field's label) instead of at the original's.
struct SubtreeLink {
    std::vector<std::size_t> path;
    std::size_t index = 0;
    bool set = false;
};

template <class T>
SubtreeLink LinkInside(const SceneObject& root, const Handle<T>& target) {
    SubtreeLink link;
    T* t = target.Get();
    if (!t)
        return link;
    const SceneObject* o = &t->Object();
    std::vector<std::size_t> reversed;
    while (o && o != &root) {
        const SceneObject* parent = o->Parent();
        if (!parent)
            return link;  // outside the subtree: the reference stays as it is
        const auto children = parent->Children();
        std::size_t i = 0;
        while (i < children.size() && children[i] != o)
            ++i;
        reversed.push_back(i);
        o = parent;
    }
    if (!o)
        return link;
    const auto all = t->Object().template GetComponents<T>();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == t)
            link.index = i;
    }
    link.path.assign(reversed.rbegin(), reversed.rend());
    link.set = true;
    return link;
}

template <class T>
T* FollowLink(const SceneObject& root, const SubtreeLink& link) {
    const SceneObject* o = &root;
    for (std::size_t i : link.path) {
        const auto children = o->Children();
        if (i >= children.size())
            return nullptr;
        o = children[i];
    }
    const auto all = o->GetComponents<T>();
    return link.index < all.size() ? all[link.index] : nullptr;
}

// A handle to a component that, once copied by a clone, follows the link to its copy.
template <class T>
class LinkedHandle {
public:
    LinkedHandle() = default;
    // Records where the original's target lies inside `originalRoot`.
    void CopyFrom(const LinkedHandle& other, const SceneObject& originalRoot) {
        handle_ = other.handle_;
        link_ = LinkInside(originalRoot, other.handle_);
    }
    T* Get(const SceneObject& root) {
        if (link_.set) {
            handle_ = Handle<T>(FollowLink<T>(root, link_));
            link_.set = false;
        }
        return handle_.Get();
    }
    void Set(T* target) {
        handle_ = Handle<T>(target);
        link_.set = false;
    }

private:
    Handle<T> handle_;
    SubtreeLink link_;
};

}  // namespace engine::ui
