#include "tests/formula_engine/thread_stack.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

#ifdef _WIN32
DWORD WINAPI run_work(void* work) {
#else
void* run_work(void* work) {
#endif
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

void run_with_stack(std::size_t stack_size, const std::function<void()>& work) {
  void* argument = const_cast<std::function<void()>*>(&work);
#ifdef _WIN32
  HANDLE thread = CreateThread(nullptr, stack_size, run_work, argument, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) throw std::runtime_error("CreateThread failed");
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread;
  const int failed = pthread_create(&thread, &attributes, run_work, argument);
  pthread_attr_destroy(&attributes);
  if (failed) throw std::runtime_error("pthread_create failed");
  pthread_join(thread, nullptr);
#endif
}
