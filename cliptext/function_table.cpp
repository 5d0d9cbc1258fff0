// The one export of libmod_cliptext: its function table.
#include "clipboard_functions.h"
#include "module_descriptor.h"

ORVEK_FUNCTIONS_EXPORTS(mod_cliptext) = {
    {"CLIPBOARD_READ", "", orvek::kReturnString, cliptext::CLIPBOARD_READ},
    {"CLIPBOARD_WRITE", "S", orvek::kReturnInteger, cliptext::CLIPBOARD_WRITE},
    ORVEK_FUNCTIONS_END,
};
