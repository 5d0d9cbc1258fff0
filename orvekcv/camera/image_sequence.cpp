/*
 * Reads a numbered image sequence picture by picture, as the frames of a camera. Opening parses
 * the pattern once into a literal prefix, a zero-pad width and a literal suffix, and file_name
 * joins them around a number. Reading follows next_ upward until a number names no file, then
 * starts over at the lowest existing number from 0 to 4, so the sequence loops. The first picture
 * decoded fixes the size that every later picture is scaled to.
 */
#include "camera/image_sequence.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace orvekcv {

namespace {

// Sequences may start at any number up to this one, as video tools allow.
constexpr int kLastFirstNumber = 4;

struct Conversion {
    size_t start = 0;  // the "%"
    size_t end = 0;    // one past the "d"
    int width = 0;
};

// The one integer conversion of a pattern, if the pattern has exactly one
// and no other conversion.
std::optional<Conversion> integer_conversion(const std::string& name) {
    std::optional<Conversion> found;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') continue;
        if (i + 1 < name.size() && name[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int width = 0;
        // Digits stop counting once the width reaches 100, so a longer run leaves a digit where
        // the "d" must stand and the pattern is rejected; the width cannot overflow either.
        while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])) && width < 100) {
            width = width * 10 + (name[j] - '0');
            ++j;
        }
        if (j >= name.size() || name[j] != 'd' || found) return std::nullopt;
        // For "frame_%03d.png" this gives start 6, end 10 and width 3.
        found = Conversion{i, j + 1, width};
        i = j;
    }
    return found;
}

// Literal text of a pattern, each "%%" read as "%".
std::string unescaped(std::string_view text) {
    std::string literal;
    for (size_t i = 0; i < text.size(); ++i) {
        literal += text[i];
        // "a%%b" becomes "a%b".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return literal;
}

bool exists(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

bool is_sequence_pattern(const std::string& name) { return integer_conversion(name).has_value(); }

std::string ImageSequence::file_name(int number) const {
    std::string digits = std::to_string(number);
    // With width 3, number 7 gives "007"; a number longer than the width keeps all its digits.
    if (static_cast<int>(digits.size()) < width_) digits.insert(0, width_ - digits.size(), '0');
    return prefix_ + digits + suffix_;
}

std::unique_ptr<ImageSequence> ImageSequence::open(const std::string& pattern) {
    const std::optional<Conversion> conversion = integer_conversion(pattern);
    if (!conversion) return nullptr;
    const std::string_view text(pattern);
    std::unique_ptr<ImageSequence> sequence(new ImageSequence(unescaped(text.substr(0, conversion->start)),
                                                              conversion->width,
                                                              unescaped(text.substr(conversion->end))));
    if (!sequence->start_over()) return nullptr;
    return sequence;
}

// A gap in the numbering ends a pass over the sequence just as its last picture would.
bool ImageSequence::find_next() { return exists(file_name(next_)) || start_over(); }

bool ImageSequence::start_over() {
    for (int first = 0; first <= kLastFirstNumber; ++first) {
        if (exists(file_name(first))) {
            next_ = first;
            return true;
        }
    }
    return false;
}

bool ImageSequence::read(cv::Mat& frame) {
    if (!find_next()) return false;
    // next_ moves on before decoding, so a picture that cannot be read is passed over on the next
    // call.
    cv::Mat picture = cv::imread(file_name(next_++), cv::IMREAD_COLOR);
    if (picture.empty()) return false;  // unreadable: the next call goes on with the next number
    if (size_.empty()) size_ = picture.size();
    if (picture.size() == size_) {
        frame = std::move(picture);
    } else {
        cv::resize(picture, frame, size_, 0.0, 0.0, cv::INTER_AREA);
    }
    return true;
}

bool ImageSequence::skip() {
    if (!find_next()) return false;
    ++next_;
    return true;
}

}  // namespace orvekcv
