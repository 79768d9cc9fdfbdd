// libFuzzer target: any bytes in any chunking keep the parser's invariants (MIDIParserInvariants.h).
//
// The input is a list of chunks, each a header byte h followed by its bytes:
//   h < 0xFF:  a chunk of the next h bytes;
//   h == 0xFF: two bytes b and n, a chunk of the data byte b & 7F repeated (n & 7F) * 16384 times,
//              so that short inputs can reach the 1 MiB limit of an open system-exclusive
//              message. Repeated chunks stop once their total passes 1 MiB + 16 KiB: just enough
//              to overflow that limit, small enough that thousands of inputs run each second.

#include <cstdio>
#include <cstdlib>

#include "MIDIParserInvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using torvane::MIDIParser;
    using torvane::testing::Bytes;
    std::vector<Bytes> chunks;
    std::size_t at = 0;
    std::size_t repeated = 0;
    while (at < size) {
        const std::uint8_t header = data[at++];
        if (header == 0xFF) {
            if (size - at < 2) break;
            const std::size_t length = static_cast<std::size_t>(data[at + 1] & 0x7F) * 16384;
            repeated += length;
            if (repeated <= MIDIParser::maxSysExSize + 16384)
                chunks.emplace_back(length, static_cast<std::uint8_t>(data[at] & 0x7F));
            at += 2;
        } else {
            const std::size_t length = std::min<std::size_t>(header, size - at);
            chunks.emplace_back(data + at, data + at + length);
            at += length;
        }
    }
    const std::string fault = torvane::testing::checkParse(chunks);
    if (!fault.empty()) {
        std::fprintf(stderr, "parser invariant broken: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
