// Safe arrays on the C heap, in one fixed layout so that any copy of this
// layer in the process can work on an array that another copy made.
//
// The elements lie in one block, dimension 1 varying fastest, so the last
// dimension varies slowest and redimensioning it only cuts or extends the
// block's end.
#include "platform/automation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

struct tagSAFEARRAY {
  VARTYPE vt;
  UINT dims;
  std::size_t element_size;
  void* data;
  SAFEARRAYBOUND* bounds;  // bounds[d] bounds dimension d + 1; they follow the header
};

namespace {

// Arrays larger than this are refused, as a 32-bit process would have to.
constexpr std::uint64_t max_data_bytes = std::numeric_limits<std::int32_t>::max();

std::size_t element_size_of(VARTYPE vt) {
  switch (vt) {
    case VT_I4:
      return sizeof(LONG);
    case VT_BSTR:
      return sizeof(BSTR);
    default:
      return 0;
  }
}

std::uint64_t cell_count(const SAFEARRAY& array) {
  std::uint64_t cells = 1;
  for (UINT d = 0; d < array.dims; ++d) cells *= array.bounds[d].cElements;
  return cells;
}

// Whether the data of `dims` bounds stays within max_data_bytes; `cells`
// receives their cell count. Each factor stays below 2^32 and the running
// product below 2^31, so the product never overflows.
bool fits(const SAFEARRAYBOUND* bounds, UINT dims, std::size_t element_size, std::uint64_t& cells) {
  cells = 1;
  for (UINT d = 0; d < dims; ++d) {
    cells *= bounds[d].cElements;
    if (cells > max_data_bytes / element_size) return false;
  }
  return true;
}

BSTR* bstr_cells(const SAFEARRAY& array) { return static_cast<BSTR*>(array.data); }

void release_cells(SAFEARRAY& array, std::uint64_t from, std::uint64_t to) {
  if (array.vt != VT_BSTR) return;
  for (std::uint64_t i = from; i < to; ++i) {
    SysFreeString(bstr_cells(array)[i]);
    bstr_cells(array)[i] = nullptr;
  }
}

// The cell of the element at `indices`, or an error for indices outside the
// bounds.
HRESULT locate(const SAFEARRAY& array, const LONG* indices, void*& cell) {
  std::uint64_t offset = 0;
  std::uint64_t stride = 1;
  for (UINT d = 0; d < array.dims; ++d) {
    const std::int64_t position = std::int64_t{indices[d]} - array.bounds[d].lLbound;
    if (position < 0 || position >= std::int64_t{array.bounds[d].cElements}) return DISP_E_BADINDEX;
    offset += std::uint64_t(position) * stride;
    stride *= array.bounds[d].cElements;
  }
  cell = static_cast<unsigned char*>(array.data) + offset * array.element_size;
  return S_OK;
}

BSTR copy_of(BSTR bstr) { return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bstr), SysStringByteLen(bstr)); }

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  const std::size_t element_size = element_size_of(vt);
  std::uint64_t cells;
  if (element_size == 0 || cDims == 0 || rgsabound == nullptr) return nullptr;
  if (cDims > 0xFFFF || !fits(rgsabound, cDims, element_size, cells)) return nullptr;

  static_assert(sizeof(SAFEARRAY) % alignof(SAFEARRAYBOUND) == 0);
  auto* array = static_cast<SAFEARRAY*>(std::malloc(sizeof(SAFEARRAY) + cDims * sizeof(SAFEARRAYBOUND)));
  if (array == nullptr) return nullptr;
  array->bounds = reinterpret_cast<SAFEARRAYBOUND*>(array + 1);
  array->vt = vt;
  array->dims = cDims;
  array->element_size = element_size;
  array->data = cells == 0 ? nullptr : std::calloc(cells, element_size);
  if (cells != 0 && array->data == nullptr) {
    std::free(array);
    return nullptr;
  }
  std::memcpy(array->bounds, rgsabound, cDims * sizeof(SAFEARRAYBOUND));
  return array;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
  if (psa == nullptr || psaboundNew == nullptr) return E_INVALIDARG;
  SAFEARRAYBOUND& last = psa->bounds[psa->dims - 1];
  const SAFEARRAYBOUND previous = last;
  const std::uint64_t old_cells = cell_count(*psa);
  std::uint64_t new_cells;
  last = *psaboundNew;
  if (!fits(psa->bounds, psa->dims, psa->element_size, new_cells)) {
    last = previous;
    return E_OUTOFMEMORY;
  }

  if (new_cells == 0) {
    release_cells(*psa, 0, old_cells);
    std::free(psa->data);
    psa->data = nullptr;
  } else if (new_cells < old_cells) {
    release_cells(*psa, new_cells, old_cells);
    // Shrinking in place cannot fail; a block that stays larger is harmless.
    if (void* smaller = std::realloc(psa->data, new_cells * psa->element_size)) psa->data = smaller;
  } else if (new_cells > old_cells) {
    void* larger = std::realloc(psa->data, new_cells * psa->element_size);
    if (larger == nullptr) {
      last = previous;
      return E_OUTOFMEMORY;
    }
    psa->data = larger;
    std::memset(static_cast<unsigned char*>(larger) + old_cells * psa->element_size, 0,
                (new_cells - old_cells) * psa->element_size);
  }
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr || pv == nullptr) return E_INVALIDARG;
  void* cell;
  if (HRESULT located = locate(*psa, rgIndices, cell); FAILED(located)) return located;
  if (psa->vt == VT_BSTR) {
    BSTR element;
    std::memcpy(&element, cell, sizeof element);
    BSTR copy = nullptr;
    if (element != nullptr && (copy = copy_of(element)) == nullptr) return E_OUTOFMEMORY;
    std::memcpy(pv, &copy, sizeof copy);
  } else {
    std::memcpy(pv, cell, psa->element_size);
  }
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr) return E_INVALIDARG;
  void* cell;
  if (HRESULT located = locate(*psa, rgIndices, cell); FAILED(located)) return located;
  if (psa->vt == VT_BSTR) {
    // A null string is stored as an empty one, as the system does.
    BSTR copy = copy_of(static_cast<BSTR>(pv));
    if (copy == nullptr) return E_OUTOFMEMORY;
    BSTR previous;
    std::memcpy(&previous, cell, sizeof previous);
    SysFreeString(previous);
    std::memcpy(cell, &copy, sizeof copy);
  } else {
    if (pv == nullptr) return E_INVALIDARG;
    std::memcpy(cell, pv, psa->element_size);
  }
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->dims; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (psa == nullptr || plLbound == nullptr) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->dims) return DISP_E_BADINDEX;
  *plLbound = psa->bounds[nDim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (psa == nullptr || plUbound == nullptr) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->dims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->bounds[nDim - 1];
  // The upper bound wraps like the system's 32-bit arithmetic does.
  *plUbound = static_cast<LONG>(static_cast<ULONG>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (psa == nullptr || pvt == nullptr) return E_INVALIDARG;
  *pvt = psa->vt;
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  release_cells(*psa, 0, cell_count(*psa));
  std::free(psa->data);
  std::free(psa);
  return S_OK;
}
