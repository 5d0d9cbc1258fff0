// The COM library operations the voice module calls: apartment set-up and
// tear-down, class creation, reference counting and the task allocator.
// Objects are reference counted; each successful CoInitialize on a thread
// must be balanced by one CoUninitialize on that thread.
#pragma once

#include <cstdint>

#define ORVEK_SPEECH_API __attribute__((visibility("default")))

using HRESULT = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using BOOL = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

inline bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline bool FAILED(HRESULT result) { return result < 0; }

struct GUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

class ORVEK_SPEECH_API IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// S_OK on the thread's first call, S_FALSE when the thread had already
// initialised COM; a failure only on a bad argument.
ORVEK_SPEECH_API HRESULT CoInitialize(void* reserved);
ORVEK_SPEECH_API void CoUninitialize();
// Fails with CO_E_NOTINITIALIZED on a thread that has not initialised COM,
// REGDB_E_CLASSNOTREG when the class is not installed.
ORVEK_SPEECH_API HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD class_context, const IID& iid,
                                          void** object);
ORVEK_SPEECH_API void* CoTaskMemAlloc(std::size_t size);
ORVEK_SPEECH_API void CoTaskMemFree(void* memory);
