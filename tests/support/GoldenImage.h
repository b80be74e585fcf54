#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/display/BitmapData.h"
#include "platform/io/PixelBuffer.h"
#include "platform/io/PngCodec.h"
#include "support/TestOutput.h"

namespace test_support {

namespace golden {
// tests/fixtures/golden/<name>.png in the source tree.
std::filesystem::path fileFor(const std::string& name);
// PELAGRIN_UPDATE_GOLDEN=1 is set.
bool updateRequested();
// Empty when the images match: same size, every premultiplied channel within
// `tolerance`, except for at most `allowedDifferingPixels` pixels. Otherwise what differs.
std::string difference(const platform::io::PixelBuffer& actual, const platform::io::PixelBuffer& expected,
                       int tolerance, int allowedDifferingPixels);
}  // namespace golden

// Compares an image with tests/fixtures/golden/<name>.png. On a mismatch the actual
// image and a copy of the expected one are written to the test output folder "golden"
// and the failure names both. With PELAGRIN_UPDATE_GOLDEN=1 in the environment the
// golden file is (re)written from the actual image instead.
//
// Defined here rather than in GoldenImage.cpp: the support library links only the
// platform core, while every test program that compares images links the PNG codec.
inline ::testing::AssertionResult matchesGolden(const platform::io::PixelBuffer& actual, const std::string& name,
                                                int tolerance = 2, int allowedDifferingPixels = 0) {
    using platform::io::PngCodec;
    const std::filesystem::path file = golden::fileFor(name);
    if (golden::updateRequested()) {
        std::filesystem::create_directories(file.parent_path());
        if (!PngCodec::writeFile(file, actual)) return ::testing::AssertionFailure() << "cannot write " << file;
        return ::testing::AssertionSuccess();
    }
    std::optional<platform::io::PixelBuffer> expected;
    {
        const platform::core::ErrorCapture quiet;  // a missing file is told below
        expected = PngCodec::readFile(file);
    }
    const std::string problem = expected
                                    ? golden::difference(actual, *expected, tolerance, allowedDifferingPixels)
                                    : "no golden image " + file.string() + " (PELAGRIN_UPDATE_GOLDEN=1 creates it)";
    if (problem.empty()) return ::testing::AssertionSuccess();

    const std::filesystem::path folder = outputFolder("golden");
    const std::filesystem::path actualPath = folder / (name + ".actual.png");
    const std::filesystem::path expectedPath = folder / (name + ".expected.png");
    PngCodec::writeFile(actualPath, actual);
    if (expected) PngCodec::writeFile(expectedPath, *expected);
    return ::testing::AssertionFailure() << "image \"" << name << "\": " << problem
                                         << "\n  actual:   " << actualPath.string()
                                         << "\n  expected: " << (expected ? expectedPath : file).string();
}

inline ::testing::AssertionResult matchesGolden(const platform::display::BitmapData& actual, const std::string& name,
                                                int tolerance = 2, int allowedDifferingPixels = 0) {
    return matchesGolden(actual.toPixelBuffer(), name, tolerance, allowedDifferingPixels);
}

}  // namespace test_support
