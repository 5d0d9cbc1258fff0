// The six exports of orvek_voicecom besides the hooks' code: function table,
// globals text and fixup table, and the modules it needs.
#include "voice_functions.h"
#include "voice_state.h"

ORVEK_FUNCTIONS_EXPORTS(orvek_voicecom) = {
    {"VOICE_SPEAK_TEXT", "S", orvek::kReturnHandle, voicecom::VOICE_SPEAK_TEXT},
    {"VOICE_GET_TEXT", "", orvek::kReturnString, voicecom::VOICE_GET_TEXT},
    ORVEK_FUNCTIONS_END,
};

ORVEK_GLOBALS_DEF(orvek_voicecom) = "INT VOICE_TEXT_FOUND = 0; \nINT INIT_VOICE = 0; \n";

ORVEK_GLOBALS_FIXUP(orvek_voicecom) = {
    {"VOICE_TEXT_FOUND", nullptr, -1, -1},
    {"INIT_VOICE", nullptr, -1, -1},
    ORVEK_FIXUP_END,
};

ORVEK_MODULES_DEPENDENCY(orvek_voicecom) = {"liborvsdl", "mod_orvtext", nullptr};
