// Runs work on a thread of its own with a stack of a given size: the host
// calls the exports on threads whose stack may be no larger than 1 MB.
#ifndef TESTS_FORMULA_ENGINE_THREAD_STACK_H
#define TESTS_FORMULA_ENGINE_THREAD_STACK_H

#include <cstddef>
#include <functional>

// The stack of the host's threads, the Windows default. The sanitizers' red
// zones make every frame several times larger: there the threads get more.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t test_thread_stack_size = 8u << 20;
#else
inline constexpr std::size_t test_thread_stack_size = 1u << 20;
#endif

// Runs work and waits for it; the thread's stack holds stack_size bytes.
void run_with_stack(std::size_t stack_size, const std::function<void()>& work);

#endif  // TESTS_FORMULA_ENGINE_THREAD_STACK_H
