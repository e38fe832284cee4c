// The Windows data types that cross the export boundary: automation strings
// (BSTR), safe arrays and the integer types of the Windows API.
//
// On Windows these are the system's own. Elsewhere they come from the
// project's platform layer (platform/), which implements the same services
// with the same semantics: a BSTR points at 16-bit characters preceded by
// their 32-bit byte length; a SAFEARRAY is opaque and handled only through
// the SafeArray* functions.
#ifndef KSTR_PLATFORM_TYPES_H
#define KSTR_PLATFORM_TYPES_H

#if defined(_WIN32)

#include <windows.h>

// After windows.h, whose types it uses.
#include <oleauto.h>

#else

#include <stdint.h>

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t USHORT;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uintptr_t ULONG_PTR;
typedef int32_t HRESULT;
typedef uint16_t VARTYPE;
typedef char16_t WCHAR;
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const OLECHAR* LPCOLESTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef struct tagSAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
} SAFEARRAYBOUND;

typedef struct tagSAFEARRAY SAFEARRAY;

#endif

#endif  // KSTR_PLATFORM_TYPES_H
