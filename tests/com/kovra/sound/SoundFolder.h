#pragma once

#include <filesystem>
#include <string>

namespace sound_test {

// An application folder holding sound files, set as the application folder while it
// lives (the previous one is put back afterwards). In "/sounds/fx2/": "tone" (1000 ms),
// "long" (6000 ms) and "broken" (not an MP3).
class SoundFolder {
public:
    static constexpr int TONE_MS = 1000;
    static constexpr int LONG_MS = 6000;

    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // "file://" + the file of that name in "/sounds/fx2/".
    std::string url(const std::string& name) const;
    // Writes a file at a path inside the folder ("/sounds/fx/data").
    void writeText(const std::string& gamePath, const std::string& text) const;
    // Copies "tone" to another path inside the folder.
    void copyTone(const std::string& gamePath) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
};

}  // namespace sound_test
