/*
 * Gives the voice module the COM calls it makes: a per-thread apartment counter gates
 * CoCreateInstance, which builds only the shared recognition context, and the task allocator wraps
 * malloc and free.
 */
#include "com.h"

#include <cstdlib>

#include "reco_context.h"
#include "sapi.h"

namespace {

// Balanced per thread: every successful CoInitialize adds one, every
// CoUninitialize takes one away.
thread_local int apartment_depth = 0;

}  // namespace

HRESULT CoInitialize(void* reserved) {
    if (reserved != nullptr) return E_INVALIDARG;
    // The post-increment tests the old count, so the first call gets S_OK and later ones S_FALSE.
    return apartment_depth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // Calls beyond zero are ignored, so the count never goes negative.
    if (apartment_depth > 0) --apartment_depth;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD class_context, const IID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (apartment_depth == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr || (class_context & CLSCTX_ALL) == 0) return E_INVALIDARG;
    if (!(clsid == CLSID_SpSharedRecoContext)) return REGDB_E_CLASSNOTREG;
    if (!(iid == IID_ISpRecoContext)) return E_NOINTERFACE;
    ISpRecoContext* context = nullptr;
    const HRESULT result = orvek::speech::create_shared_reco_context(&context);
    *object = context;
    return result;
}

// Zero becomes one byte, so the result does not depend on what malloc(0) returns.
void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(void* memory) { std::free(memory); }
