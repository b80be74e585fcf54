/*
 * Runs a table of document names through DocumentName::isValid, from plain file names to paths,
 * dot sequences, control characters and the length limit.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/services/DocumentName.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::services::DocumentName;

TEST(DocumentNameTest, KeepsPlainNamesAndRefusesEveryWayOut) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The name with a null byte passes its length of 3, since a string built from the literal
    // alone would end at "a" and be valid.
    const Case cases[] = {
        {"levelData.txt", true},
        {"extrasData.txt", true},
        {"a.b.c", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../levelData.txt", false},
        {"cloud/levelData.txt", false},
        {"/etc/passwd", false},
        {"C:\\x", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {std::string(DocumentName::MAX_LENGTH, 'x'), true},
        {std::string(DocumentName::MAX_LENGTH + 1, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DocumentName::isValid(c.name), c.valid) << c.name;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
