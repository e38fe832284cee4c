// Conversion of ANSI text into UTF-16 (MultiByteToWideChar).
//
// On Windows the system's own. On Linux the project's own with the same
// signature and results, taking the ANSI code page to be Windows-1252.
#ifndef PLATFORM_CODE_PAGE_H
#define PLATFORM_CODE_PAGE_H

#include "kstr_platform_types.h"

#if !defined(_WIN32)

#define CP_ACP 0
#define MB_PRECOMPOSED 0x00000001

// Converts `cbMultiByte` bytes of `lpMultiByteStr` (-1: up to and including
// its NUL) of code page CP_ACP. With `cchWideChar` 0 answers the number of
// UTF-16 units the conversion yields; otherwise writes them to
// `lpWideCharStr` and answers their number, or 0 when they do not fit.
// Answers 0 for invalid arguments, other code pages or flags.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);

#endif

#endif  // PLATFORM_CODE_PAGE_H
