// The speech interface the voice module drives: the shared recognition
// context, its dictation grammar, recognition results and the context's voice.
#pragma once

#include <cstdint>

#include "com.h"

// {47206204-5ECA-11D2-960F-00C04F8EE628}
inline constexpr CLSID CLSID_SpSharedRecoContext = {0x47206204, 0x5ECA, 0x11D2,
                                                    {0x96, 0x0F, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0x28}};
// {F740A62F-7C15-489E-8234-940A33D9272D}
inline constexpr IID IID_ISpRecoContext = {0xF740A62F, 0x7C15, 0x489E,
                                           {0x82, 0x34, 0x94, 0x0A, 0x33, 0xD9, 0x27, 0x2D}};

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr ULONG SP_GETWHOLEPHRASE = 0xFFFFFFFFu;

enum SPEVENTENUM : uint16_t { SPEI_RECOGNITION = 38 };
// The two bits the speech API sets in every interest mask to check it.
inline constexpr uint64_t SPFEI_FLAGCHECK = (1ull << 30) | (1ull << 33);
constexpr uint64_t SPFEI(unsigned event) { return (1ull << event) | SPFEI_FLAGCHECK; }

enum SPEVENTLPARAMTYPE : uint16_t {
    SPET_LPARAM_IS_UNDEFINED = 0,
    SPET_LPARAM_IS_TOKEN = 1,
    SPET_LPARAM_IS_OBJECT = 2,
    SPET_LPARAM_IS_POINTER = 3,
    SPET_LPARAM_IS_STRING = 4,
};

struct SPEVENT {
    uint16_t eEventId;
    uint16_t elParamType;
    ULONG ulStreamNum;
    uint64_t ullAudioStreamOffset;
    uintptr_t wParam;
    intptr_t lParam;
};

enum SPAUDIOOPTIONS { SPAO_NONE = 0, SPAO_RETAIN_AUDIO = 1 };
enum SPLOADOPTIONS { SPLO_STATIC = 0, SPLO_DYNAMIC = 1 };
enum SPRULESTATE { SPRS_INACTIVE = 0, SPRS_ACTIVE = 1 };
enum SPEAKFLAGS : DWORD { SPF_DEFAULT = 0, SPF_ASYNC = 1, SPF_PURGEBEFORESPEAK = 2 };

class ORVEK_SPEECH_API ISpVoice : public IUnknown {
public:
    // Queues the text; with SPF_ASYNC the call returns at once and texts are
    // spoken in the order they were queued.
    virtual HRESULT Speak(const char16_t* text, DWORD flags, ULONG* stream_number) = 0;
};

class ORVEK_SPEECH_API ISpRecoResult : public IUnknown {
public:
    // The text is allocated with CoTaskMemAlloc; the caller frees it.
    virtual HRESULT GetText(ULONG first_element, ULONG element_count, BOOL replace, char16_t** text,
                            uint8_t* display_attributes) = 0;
};

class ORVEK_SPEECH_API ISpRecoGrammar : public IUnknown {
public:
    virtual HRESULT LoadDictation(const char16_t* topic, SPLOADOPTIONS options) = 0;
    virtual HRESULT SetDictationState(SPRULESTATE state) = 0;
};

class ORVEK_SPEECH_API ISpRecoContext : public IUnknown {
public:
    virtual HRESULT GetVoice(ISpVoice** voice) = 0;
    virtual HRESULT SetNotifyWin32Event() = 0;
    virtual HRESULT SetInterest(uint64_t interest, uint64_t queued_interest) = 0;
    virtual HRESULT SetAudioOptions(SPAUDIOOPTIONS options, const GUID* format, const void* wave_format) = 0;
    virtual HRESULT CreateGrammar(uint64_t grammar_id, ISpRecoGrammar** grammar) = 0;
    // S_OK when events were fetched, S_FALSE when fewer than asked were queued.
    virtual HRESULT GetEvents(ULONG count, SPEVENT* events, ULONG* fetched) = 0;
    // S_OK once an event of interest is queued, S_FALSE when the time ran out,
    // E_ABORT once AbortWait was called.
    virtual HRESULT WaitForNotifyEvent(DWORD milliseconds) = 0;
    // Ends the present and every later WaitForNotifyEvent at once, so that a
    // thread blocked on the context can be stopped without a phrase.
    virtual HRESULT AbortWait() = 0;
};
