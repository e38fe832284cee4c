// A shared library with its own copy of the platform layer, as Tessary and
// Vandor have: the tests hand automation strings and safe arrays across the
// two copies in both directions.
#include "kstr_export.h"
#include "platform/automation.h"

// Redimensions the array to `count` elements and stores `bytes` as its
// first element.
KSTR_API HRESULT peer_cut_and_put(SAFEARRAY* array, ULONG count, const char* bytes, UINT length) {
  SAFEARRAYBOUND bound{count, 0};
  if (HRESULT redimensioned = SafeArrayRedim(array, &bound); FAILED(redimensioned)) return redimensioned;
  BSTR text = SysAllocStringByteLen(bytes, length);
  LONG first = 0;
  const HRESULT stored = SafeArrayPutElement(array, &first, text);
  SysFreeString(text);
  return stored;
}

KSTR_API BSTR peer_allocate(const char* bytes, UINT length) { return SysAllocStringByteLen(bytes, length); }

KSTR_API void peer_free(BSTR bstr) { SysFreeString(bstr); }
