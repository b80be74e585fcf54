/*
 * Assembles five sample inputs in memory and writes them as seed0 to seed4 into the given folder,
 * creating it if needed. A seed's number equals its reader byte, and the entity and state texts
 * are reused across seeds.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// records_seed_corpus FOLDER: writes well-formed records for each reader of
// fuzz_records (the first byte picks the reader, the second is a frame count).
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: records_seed_corpus FOLDER\n");
        return 2;
    }
    const std::string state =
        "open,1,120/2/-1/1,300/2,Lift,5#key,1,1/coin,0#key,0/rope,1#lampOn,3,1#3,10,410,40,-2#"
        "50,-80,15,2/1,Open,key,0/0,Look,null,1#2,Open,lever,Down,null,1#Shake,Camera,12#2,C,,0/0,A,,0#"
        "steps,10,0,,0.5/river,1,5,,300,200/music,30,2,,48,0/drums,1,7,,null,0.8/bell,5,4,key,null#4,-1";
    // Embeds the state above, so the entity and level seeds carry it too. The text has no '<' or
    // '&', which lets it stand unescaped inside the XML seed.
    const std::string entity =
        "door,12.9,-3.5,90,Shut%All,Open,2/cave,Broken,1,key#1,rope#0%" + state + "%idle,0,,,,##########";
    // The explicit length 2 keeps zero bytes, at which a plain C string would end. In the third
    // seed, \x0a asks for 10 frames.
    const std::vector<std::string> seeds{
        std::string("\x00\x00", 2) + entity,
        std::string("\x01\x00", 2) + state,
        std::string("\x02\x0a", 2) + "door_rst_mc%0,2/3,3/4,9%4.5,-2%0.5,1%1%5]0.5,1%0]3,4,5%1,2%9]1%9]1%0%0%9]1",
        std::string("\x03\x08", 2) + "1,2,3]4/0]5,6",
        std::string("\x04\x00", 2) +
            "<l><files><assets>a,b</assets><animC/></files><camera><pos x=\"1\" "
            "level=\"All\" item=\"k\" isKept=\"1\"/></camera><dresses>red|1,hat</dresses>"
            "<e>" +
            entity + "|box,0,0,0,idle</e><sound id=\"a\"/></l>",
    };
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (std::size_t n = 0; n < seeds.size(); ++n) {
        std::ofstream file(folder / ("seed" + std::to_string(n)), std::ios::binary);
        file << seeds[n];
        if (!file) return 1;
    }
    return 0;
}
