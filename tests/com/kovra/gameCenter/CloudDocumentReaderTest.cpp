#include <string>

#include <gtest/gtest.h>

#include "com/kovra/gameCenter/CloudDocumentReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::CloudDocumentReader;

TEST(CloudDocumentReaderTest, TellsUtf8FromOtherBytes) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"a,1/b,0", true},
        {"\xc3\xa9", true},           // two bytes
        {"\xe2\x82\xac", true},       // three bytes
        {"\xf0\x9f\x90\x9f", true},   // four bytes
        {"\xc3", false},              // cut short
        {"\xe2\x82", false},          // cut short
        {"\x80", false},              // continuation without a lead
        {"\xc0\xaf", false},          // overlong
        {"\xe0\x80\xaf", false},      // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past the last plane
        {"\xff", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudDocumentReader::isUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
