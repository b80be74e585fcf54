// Synthesises the audio of the compiled-in clips and writes what links it into the
// program: one raw 16-bit file per clip and ClipAudio.cpp, whose assembler block
// includes those files as they are (no text conversion, so the build stays quick).
//
// Usage: make_clip_audio OUTPUT_FOLDER
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ClipRecipes.h"

namespace {

// A stream that failed to open ignores the write and stays failed, so the one test at the end also
// covers a path that can't be opened.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string rawSamples(const std::vector<std::int16_t>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t sample : samples) {
        // Going through the unsigned type gives the two's complement bits, written low byte first:
        // -2 is 0xFFFE and becomes FE FF.
        const auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<char>(value & 0xff));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

// The path as an assembler string: quotes and backslashes escaped.
std::string quoted(const std::filesystem::path& path) {
    // The text is read twice, first as a C++ string literal and then by the assembler, so it is
    // escaped for both. A quote in the path is written as three backslashes and a quote; C++
    // leaves one backslash and the quote, and the assembler leaves the quote.
    std::string out = "\\\"";
    for (char c : path.generic_string()) {
        if (c == '"' || c == '\\') out += "\\\\\\";
        out += c;
    }
    return out + "\\\"";
}

// Builds the C++ text in three parts that must agree on the labels: the assembler block, the
// extern declarations and the lookup by name. Clip names become part of identifiers, so they may
// hold only characters allowed there.
std::string source(const std::vector<clips_tool::ClipRecipes::Clip>& clips, const std::filesystem::path& folder) {
    std::ostringstream out;
    out << "// Written by make_clip_audio: the samples of the compiled-in clips, included into the\n"
           "// program's read-only data from the raw files beside this one.\n"
           "#include \"clips/ClipAudio.h\"\n\n"
           "asm(\"\\t.section .rodata.clip_audio,\\\"a\\\",@progbits\\n\"\n";
    for (const auto& clip : clips) {
        out << "    \"\\t.balign 16\\n\"\n"
            << "    \"clip_audio_" << clip.name << ":\\n\"\n"
            << "    \"\\t.incbin " << quoted(folder / (clip.name + ".pcm")) << "\\n\"\n";
    }
    out << "    \"\\t.previous\\n\");\n\n";
    // C linkage keeps the declared names unmangled, so they match the assembler labels.
    out << "extern \"C\" {\n";
    for (const auto& clip : clips) out << "extern const std::int16_t clip_audio_" << clip.name << "[];\n";
    out << "}\n\n"
           "namespace clips {\n\n"
           "std::span<const std::int16_t> ClipAudio::samples(std::string_view clipName) {\n";
    // The length is written as a count of samples, not bytes, and must belong to the same run as
    // the .pcm file.
    for (const auto& clip : clips)
        out << "    if (clipName == \"" << clip.name << "\") return {clip_audio_" << clip.name << ", "
            << clip.samples.size() << "};\n";
    out << "    return {};\n"
           "}\n\n"
           "}  // namespace clips\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(std::endian::native == std::endian::little, "the raw clip files are little-endian");
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_clip_audio OUTPUT_FOLDER\n");
        return 2;
    }
    // The folder goes into the .incbin lines, so it is made absolute to hold whatever directory
    // the compiler runs in.
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(folder);
    const auto clips = clips_tool::ClipRecipes::all();
    for (const auto& clip : clips) {
        if (!writeFile(folder / (clip.name + ".pcm"), rawSamples(clip.samples))) {
            std::fprintf(stderr, "make_clip_audio: cannot write %s.pcm\n", clip.name.c_str());
            return 1;
        }
    }
    if (!writeFile(folder / "ClipAudio.cpp", source(clips, folder))) {
        std::fprintf(stderr, "make_clip_audio: cannot write ClipAudio.cpp\n");
        return 1;
    }
    return 0;
}
