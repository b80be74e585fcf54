#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// data_files_seed_corpus FOLDER: the demo game's data files (the composite animations
// one by one), each behind the byte that picks its reader in fuzz_data_files, and a few
// plain-text lists like the generated ones.
namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every element of the text from `open` to `close`, both included, in order.
std::vector<std::string> elements(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t start = text.find(open); start != std::string::npos; start = text.find(open, start + 1)) {
        const std::size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        found.push_back(text.substr(start, end + close.size() - start));
    }
    return found;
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
        {6, "Hero_head,Hero_body,door_bmp_open,,lamp"},
        {7, "click.mp3,door,rain.mp3,,wave"},
    };
    // One composite animation a seed: libFuzzer grows inputs up to the longest seed, and
    // the whole file of them (10 KB) made every input cost the reader tens of milliseconds.
    for (const std::string& animation : elements(read(content / "commons/animations"), "<a ", "</a>")) {
        seeds.emplace_back(4, "<animations>" + animation + "</animations>");
    }
    for (const char* level : {"harbour", "workshop", "ending"}) {
        seeds.emplace_back(2, read(content / "levels" / level / "soundData"));
        seeds.emplace_back(3, read(content / "levels" / level / "inventory"));
        for (const std::string& files : elements(read(content / "levels" / level / "lev"), "<files>", "</files>")) {
            seeds.emplace_back(5, files);
        }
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
