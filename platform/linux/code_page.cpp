// ANSI to UTF-16 conversion. The ANSI code page is Windows-1252: bytes
// 0x00-0x7F and 0xA0-0xFF are the Unicode code points of the same value;
// 0x80-0x9F follow the table below, where the five bytes that the code page
// leaves unassigned map to the C1 control of the same value, as on Windows.
#include "platform/code_page.h"

#include <cstring>
#include <limits>

namespace {

constexpr char16_t windows_1252_80_to_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t from_windows_1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return windows_1252_80_to_9f[byte - 0x80];
  return byte;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (CodePage != CP_ACP || (dwFlags & ~DWORD{MB_PRECOMPOSED}) != 0) return 0;
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0) return 0;
  if (cchWideChar > 0 && lpWideCharStr == nullptr) return 0;

  // Every byte is one UTF-16 unit, so the count is the input length.
  const std::size_t count = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : std::size_t(cbMultiByte);
  if (count > std::size_t(std::numeric_limits<int>::max())) return 0;
  if (cchWideChar == 0) return int(count);
  if (count > std::size_t(cchWideChar)) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    lpWideCharStr[i] = from_windows_1252(static_cast<unsigned char>(lpMultiByteStr[i]));
  }
  return int(count);
}
