#pragma once

#include <any>
#include <unordered_map>

#include "engine/core/Application.h"

namespace engine {

// Values of ProcessValue variables, one set per application.
class ProcessValues : public Module {
public:
    explicit ProcessValues(Application&) {}
    std::unordered_map<const void*, std::any> values;
};

// A static variable whose value lives in the current application, so that it starts afresh
// with every new application (a new process, or a new test). Reads and writes like a T.
template <class T>
class ProcessValue {
public:
    ProcessValue(T initial = T{}) : initial_(std::move(initial)) {}
    ProcessValue(const ProcessValue&) = delete;
    ProcessValue& operator=(const ProcessValue&) = delete;

    T& Get() const {
        auto& values = Application::Current().Get<ProcessValues>().values;
        auto it = values.find(this);
        if (it == values.end())
            it = values.emplace(this, std::any(initial_)).first;
        return *std::any_cast<T>(&it->second);
    }
    operator T&() const { return Get(); }
    ProcessValue& operator=(T value) {
        Get() = std::move(value);
        return *this;
    }
    T* operator->() const { return &Get(); }

private:
    T initial_;
};

}  // namespace engine
