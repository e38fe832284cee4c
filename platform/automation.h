// OLE Automation strings (BSTR) and safe arrays.
//
// On Windows these are the system's own (OLEAUT32). On Linux the functions
// below, with the same names, signatures and results, are the project's own
// (platform/linux/): a BSTR points at 16-bit characters that are preceded by
// their 32-bit byte length and followed by a zero character; a SAFEARRAY is
// opaque and holds VT_BSTR or VT_I4 elements. Every block comes from the C
// heap in one fixed layout, so any copy of this layer in a process (a test
// program and a library each link their own) can release what another
// allocated.
#ifndef PLATFORM_AUTOMATION_H
#define PLATFORM_AUTOMATION_H

#include "kstr_platform_types.h"

#if !defined(_WIN32)

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_I4 = 3,
  VT_BSTR = 8,
};

#define S_OK ((HRESULT)0)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// A new string holding the characters of `psz` up to its zero; null for a
// null `psz` or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// A new string of `ui` characters copied from `strIn`; a null `strIn` gives
// `ui` zero characters.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// A new string holding the `len` bytes at `psz` unconverted (zero bytes for
// a null `psz`), followed by a zero character.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// The length in characters (byte length / 2) and in bytes; 0 for null.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
// Releases a string; null is ignored.
void SysFreeString(BSTR bstrString);

// A new array of `cDims` dimensions; rgsabound[0] bounds dimension 1.
// Null for an unsupported element type, no dimensions or no memory.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
// New bounds for the last dimension: elements beyond the new bound are
// released, new elements start empty.
HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);
// Copies the element at rgIndices (one index per dimension, dimension 1
// first) to *pv; a BSTR element is handed out as a new copy.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// Stores an element: for VT_BSTR `pv` is the BSTR itself, of which the array
// keeps its own copy; for VT_I4 it points at the value. The previous element
// is released.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
UINT SafeArrayGetDim(SAFEARRAY* psa);
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Releases the array and its BSTR elements; null is ignored.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);

#endif

#endif  // PLATFORM_AUTOMATION_H
