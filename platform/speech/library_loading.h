// Library loading by file name, as the voice module binds the runtime.
#pragma once

#include "com.h"

using HMODULE = void*;
using FARPROC = void (*)();

// Looked for as the dynamic linker looks for a library given by bare name;
// a library the process already holds is found by its name.
ORVEK_SPEECH_API HMODULE LoadLibraryA(const char* file_name);
ORVEK_SPEECH_API FARPROC GetProcAddress(HMODULE library, const char* name);
ORVEK_SPEECH_API BOOL FreeLibrary(HMODULE library);
