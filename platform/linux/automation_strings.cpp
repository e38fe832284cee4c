// Automation strings on the C heap. One block per string:
//
//   [uint32 byte length][the bytes][two zero bytes]
//                        ^ the BSTR
//
// The BSTR points just behind the length, so any copy of this layer (or any
// code that knows the layout) finds the length and the block's start.
#include "platform/automation.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/linux/automation_census.h"

namespace {

constexpr std::size_t length_size = sizeof(std::uint32_t);
constexpr std::size_t terminator_size = sizeof(OLECHAR);

std::atomic<std::int64_t> live_string_count{0};

unsigned char* block_of(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - length_size; }

// A string of `byte_length` bytes, all zero; null when it cannot be made.
BSTR allocate(std::uint64_t byte_length) {
  if (byte_length > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  auto* block = static_cast<unsigned char*>(std::calloc(1, length_size + byte_length + terminator_size));
  if (block == nullptr) return nullptr;
  const auto stored_length = static_cast<std::uint32_t>(byte_length);
  std::memcpy(block, &stored_length, length_size);
  live_string_count.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<BSTR>(block + length_size);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  UINT length = 0;
  while (psz[length] != 0) ++length;
  return SysAllocStringLen(psz, length);
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  BSTR bstr = allocate(std::uint64_t{ui} * sizeof(OLECHAR));
  if (bstr != nullptr && strIn != nullptr) std::memcpy(bstr, strIn, std::size_t{ui} * sizeof(OLECHAR));
  return bstr;
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) {
  BSTR bstr = allocate(len);
  if (bstr != nullptr && psz != nullptr) std::memcpy(bstr, psz, len);
  return bstr;
}

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  std::uint32_t byte_length;
  std::memcpy(&byte_length, block_of(bstr), length_size);
  return byte_length;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

void SysFreeString(BSTR bstrString) {
  if (bstrString == nullptr) return;
  live_string_count.fetch_sub(1, std::memory_order_relaxed);
  std::free(block_of(bstrString));
}

std::int64_t automation_census::live_strings() { return live_string_count.load(std::memory_order_relaxed); }
