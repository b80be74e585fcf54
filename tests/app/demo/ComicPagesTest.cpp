#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/menu/MenuButtonData.h"
#include "orvanta/data/menu/MenuData.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;
using platform::display::BitmapData;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the demo's comics, in menu order.
std::vector<std::string> comics() {
    const auto document =
        platform::io::XmlDocument::parse(fileBytes(fs::path(PELAGRIN_DEMO_APP) / "mainMenu" / "menuData"));
    std::vector<std::string> names;
    if (document == nullptr) return names;
    com::kovra::errors::RejectedRecords rejected;
    for (const auto& entry : orvanta::data::menu::MenuData(document->root(), rejected).buttons) {
        if (entry->isComic) names.push_back(entry->name);
    }
    return names;
}

// A comic's page as its library draws it, at its own size, without its title.
std::shared_ptr<BitmapData> page(const std::string& comic) {
    const std::string gamePath = "/comics/" + comic + "/resources.swf";
    const std::string text = fileBytes(fs::path(PELAGRIN_DEMO_APP) / gamePath.substr(1));
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const auto data = platform::library::LibraryReader::read(bytes, gamePath);
    if (!data) return nullptr;
    const auto clip = platform::library::Library::build(*data)->asset("Background");
    if (clip == nullptr) return nullptr;
    const auto bounds = clip->getBounds(clip.get());
    auto pixels = std::make_shared<BitmapData>(static_cast<int>(bounds.right()), static_cast<int>(bounds.bottom()),
                                               true, 0x00000000);
    pixels->draw(*clip);
    return pixels;
}

// Runs [first, last) of the indices from 0 to `count` for which `inside` holds.
struct Run {
    int first;
    int last;
};
template <typename Inside>
std::vector<Run> runs(int count, Inside inside) {
    std::vector<Run> found;
    for (int i = 0; i < count; ++i) {
        if (!inside(i)) continue;
        if (found.empty() || found.back().last != i) found.push_back({i, i});
        found.back().last = i + 1;
    }
    return found;
}

int channelSpread(std::uint32_t a, std::uint32_t b) {
    int spread = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        spread =
            std::max(spread, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return spread;
}

// Every comic page holds two rows of two panels with gutters of one width on every side
// (the band of its title under them at least as wide), and each panel is a picture: a
// good share of its rows change colour across, where a flat or merely shaded panel has
// none.
TEST(ComicPagesTest, EachPageHasFourPicturedPanelsWithEvenGuttersOnEverySide) {
    const auto names = comics();
    ASSERT_FALSE(names.empty());
    for (const auto& comic : names) {
        SCOPED_TRACE(comic);
        const auto pixels = page(comic);
        ASSERT_NE(pixels, nullptr);
        const int width = pixels->width();
        const int height = pixels->height();
        const std::uint32_t paper = pixels->getPixel32(1, 1);
        // The page's outermost pixels may blend with what lies around it.
        const auto isPaper = [&](int x, int y) {
            return x == 0 || y == 0 || x == width - 1 || y == height - 1 || pixels->getPixel32(x, y) == paper;
        };
        const auto rows = runs(height, [&](int y) {
            for (int x = 0; x < width; ++x) {
                if (!isPaper(x, y)) return true;
            }
            return false;
        });
        ASSERT_GE(rows.size(), 3u) << "two rows of panels and the band of the title and Play";
        const int gutter = rows[0].first;
        EXPECT_GT(gutter, 0);
        EXPECT_NEAR(rows[1].first - rows[0].last, gutter, 1) << "between the rows";
        EXPECT_GE(rows[2].first - rows[1].last, gutter) << "under the panels";
        for (std::size_t row = 0; row < 2; ++row) {
            const int top = rows[row].first;
            const int bottom = rows[row].last;
            const auto panels = runs(width, [&](int x) {
                for (int y = top; y < bottom; ++y) {
                    if (!isPaper(x, y)) return true;
                }
                return false;
            });
            ASSERT_EQ(panels.size(), 2u) << "panels in row " << row;
            EXPECT_NEAR(panels[0].first, gutter, 1) << "left of row " << row;
            EXPECT_NEAR(panels[1].first - panels[0].last, gutter, 1) << "between the panels of row " << row;
            EXPECT_NEAR(width - panels[1].last, gutter, 1) << "right of row " << row;
            for (const auto& panel : panels) {
                // Inside the panel's frame.
                const int left = panel.first + 4;
                const int right = panel.last - 4;
                int varied = 0;
                for (int y = top + 4; y < bottom - 4; ++y) {
                    const std::uint32_t first = pixels->getPixel32(left, y);
                    for (int x = left + 1; x < right; ++x) {
                        if (channelSpread(first, pixels->getPixel32(x, y)) > 40) {
                            ++varied;
                            break;
                        }
                    }
                }
                EXPECT_GE(varied * 4, bottom - top - 8)
                    << "the panel at " << panel.first << "," << top << " shows no picture";
            }
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
