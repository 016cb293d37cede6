#pragma once
// The C++20 coroutine names under std::, on every toolchain we build with. libstdc++ and
// newer libc++ ship <coroutine>; the web toolchain's libc++ 13 has only
// <experimental/coroutine>, while its clang 14 already looks up std::coroutine_traits
// first. Bringing the experimental names into std lets our code say std:: everywhere.
// clang 14 still recognises the traits as the experimental ones and warns that they are
// deprecated at every coroutine; the warning is about a toolchain we cannot upgrade, so
// it is silenced for the rest of the translation unit (a push/pop pair would not reach
// the coroutines that follow the include). A std::coroutine_traits class of our own is
// no way out: clang 14 rejects a mix of std and std::experimental coroutine names.
//
// Awaiters in this engine return void or bool from await_suspend, never a handle:
// symmetric transfer needs tail calls, which the web build does not enable.

#if __has_include(<coroutine>)
#include <coroutine>
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#if defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#error "No coroutine support: build with -std=c++20"
#endif
