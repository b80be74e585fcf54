#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// data_files_seed_corpus FOLDER: the demo game's data files, each behind the byte that
// picks its reader in fuzz_data_files, and a few plain-text lists like the generated ones.
namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "files" element of a scene's level file, which its reader is given.
std::string filesElement(const std::string& level) {
    const std::size_t start = level.find("<files>");
    const std::size_t end = level.find("</files>");
    if (start == std::string::npos || end == std::string::npos) return {};
    return level.substr(start, end + 8 - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: data_files_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path content = PELAGRIN_CONTENT_DIR;
    std::vector<std::pair<char, std::string>> seeds{
        {0, read(content / "mainMenu/menuData")},
        {1, read(content / "robotConstruction/extraData")},
        {2, read(content / "soundData")},
        {2, read(content / "mainMenu/soundData")},
        {4, read(content / "commons/animations")},
        {6, "Hero_head,Hero_body,door_bmp_open,,lamp"},
        {7, "click.mp3,door,rain.mp3,,wave"},
    };
    for (const char* level : {"harbour", "workshop", "ending"}) {
        seeds.emplace_back(2, read(content / "levels" / level / "soundData"));
        seeds.emplace_back(3, read(content / "levels" / level / "inventory"));
        seeds.emplace_back(5, filesElement(read(content / "levels" / level / "lev")));
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (std::size_t n = 0; n < seeds.size(); ++n) {
        if (seeds[n].second.empty()) continue;
        std::ofstream file(folder / ("seed" + std::to_string(n)), std::ios::binary);
        file << seeds[n].first << seeds[n].second;
        if (!file) return 1;
    }
    return 0;
}
