/*
 * Chooses the recogniser's input: the path in ORVEK_SPEECH_INPUT when it is set and non-empty,
 * otherwise the default capture device.
 */
#include "audio_input.h"

#include <cstdlib>

namespace orvek::speech {

std::unique_ptr<AudioInput> open_audio_input(std::string& error) {
    const char* path = std::getenv("ORVEK_SPEECH_INPUT");
    if (path != nullptr && *path != '\0') return open_file_input(path, error);
    return open_device_input(error);
}

}  // namespace orvek::speech
