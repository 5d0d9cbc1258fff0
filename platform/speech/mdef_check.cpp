#include "mdef_check.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orvek::speech {

namespace {

// The counts that follow the format description, in the file's order.
enum Count { kCiPhones, kPhones, kEmitStates, kCiSenones, kSenones, kMatrices, kSequences, kContext, kTreeNodes,
             kSilence, kCountCount };

// The file's own integers: written in the writer's byte order, which its
// magic tells ("BMDF" read back as "FDMB" when the orders differ).
class Reader {
public:
    Reader(const std::string& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool int32_at(uint64_t at, int64_t& value) const {
        if (at + 4 > bytes_.size()) return false;
        uint32_t raw = 0;
        std::memcpy(&raw, bytes_.data() + at, 4);
        value = static_cast<int32_t>(swapped_ ? __builtin_bswap32(raw) : raw);
        return true;
    }

private:
    const std::string& bytes_;
    bool swapped_;
};

}  // namespace

std::optional<std::string> binary_mdef_problem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 4) return std::nullopt;  // not binary: the text reader's business
    const bool swapped = bytes.compare(0, 4, "FDMB") == 0;
    if (!swapped && bytes.compare(0, 4, "BMDF") != 0) return std::nullopt;
    const Reader reader(bytes, swapped);

    // Magic, version, the description's length, the description, the counts.
    int64_t description = 0;
    if (!reader.int32_at(8, description) || description < 0) return "cut short in its header";
    const uint64_t counts_at = 12 + static_cast<uint64_t>(description);
    int64_t count[kCountCount];
    for (int i = 0; i < kCountCount; ++i) {
        if (!reader.int32_at(counts_at + 4 * i, count[i])) return "cut short in its header";
        if (count[i] < 0) return "a negative count in its header";
    }
    // The phone names, each ending with a zero, padded to a multiple of 4.
    uint64_t at = counts_at + 4 * kCountCount;
    for (int64_t name = 0; name < count[kCiPhones]; ++name) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos) return "cut short in its phone names";
        at = end + 1;
    }
    at = (at + 3) / 4 * 4;
    // The context tree (8 bytes a node), the phones (12 bytes each), and the
    // senone sequences: 16-bit senones, as many per sequence as a phone has
    // emitting states (or, when that varies, a length byte per sequence first).
    const uint64_t needed = at + 8 * uint64_t(count[kTreeNodes]) + 12 * uint64_t(count[kPhones]) +
                            (count[kEmitStates] > 0 ? 2 * uint64_t(count[kSequences]) * uint64_t(count[kEmitStates])
                                                    : uint64_t(count[kSequences]));
    if (bytes.size() < needed) {
        return "cut short: " + std::to_string(bytes.size()) + " bytes where its header needs at least " +
               std::to_string(needed);
    }
    return std::nullopt;
}

}  // namespace orvek::speech
