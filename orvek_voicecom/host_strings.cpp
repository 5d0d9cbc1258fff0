#include "host_strings.h"

#include <type_traits>

#include "platform/speech/library_loading.h"

namespace voicecom {

const char kEmptyText[] = "";

namespace {

// Calls the runtime function `name` of type Function, or gives `missing`.
template <typename Function, typename Result, typename... Args>
Result call_runtime(const char* name, Result missing, Args... args) {
    HMODULE library = LoadLibraryA(kRuntimeLibrary);
    if (library == nullptr) return missing;
    Result result = missing;
    if (FARPROC function = GetProcAddress(library, name)) {
        if constexpr (std::is_void_v<std::invoke_result_t<Function, Args...>>) {
            reinterpret_cast<Function>(function)(args...);
        } else {
            result = static_cast<Result>(reinterpret_cast<Function>(function)(args...));
        }
    }
    FreeLibrary(library);
    return result;
}

}  // namespace

const char* host_string_get(StringId id) {
    return call_runtime<decltype(&string_get)>("string_get", kEmptyText, id);
}

void host_string_discard(StringId id) { call_runtime<decltype(&string_discard)>("string_discard", 0, id); }

StringId host_string_new(const char* text) {
    return call_runtime<decltype(&string_new)>("string_new", StringId{0}, text);
}

// The stand-in's string_concat gives no value; the result is then 0, which
// no caller looks at.
int32_t host_string_concat(StringId id, const char* text) {
    return call_runtime<decltype(&string_concat)>("string_concat", int32_t{0}, id, text);
}

void host_string_use(StringId id) { call_runtime<decltype(&string_use)>("string_use", 0, id); }

}  // namespace voicecom
