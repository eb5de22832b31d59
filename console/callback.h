#pragma once
// A callable passed for the length of one call: a lambda with its captures,
// a function object or a function, held by reference (no copy, no heap).
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace console {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f) {  // NOLINT: converts implicitly like a function pointer
        using Target = std::remove_reference_t<F>;
        if constexpr (std::is_function_v<Target>) {
            target_.function = f;
            call_ = [](Target_ t, Args... a) -> R { return t.function(std::forward<Args>(a)...); };
        } else {
            target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = [](Target_ t, Args... a) -> R {
                return std::invoke(*static_cast<Target*>(t.object), std::forward<Args>(a)...);
            };
        }
    }

    R operator()(Args... a) const { return call_(target_, std::forward<Args>(a)...); }

private:
    union Target_ {
        void* object;
        R (*function)(Args...);
    };
    Target_ target_{};
    R (*call_)(Target_, Args...) = nullptr;
};

}  // namespace console
