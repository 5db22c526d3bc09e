#pragma once

#include <utility>

namespace dbengine {

/// Runs an action that must not throw when the scope is left, on any path.
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

/// Gives a variable another value until the scope is left.
template <class T>
class ScopedValue {
public:
    template <class U>
    ScopedValue(T& variable, U&& value)
        : variable_(variable), previous_(std::exchange(variable, std::forward<U>(value))) {}
    ~ScopedValue() { variable_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T previous_;
};

}  // namespace dbengine
