/*
 * Parses small XML texts and checks what can be read back through XmlNode: names, attributes,
 * children, descendants and text. One shared sample covers normal navigation, and the other tests
 * cover absent nodes, malformed input and very deep nesting. A failed parse must give a null
 * document together with a reason.
 */
#include <gtest/gtest.h>

#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::XmlDocument;
using platform::io::XmlNode;

// Mixes the cases that differ in handling: padded text, a CDATA section, an entity, a state one
// level deeper than the others, and text on both sides of a child element.
constexpr const char* RECORDS = R"(<?xml version="1.0" encoding="utf-8"?>
<data version="2">
  <entity id="1" name="door">
    <state name="open">  first, second  </state>
    <state name="shut"><![CDATA[ a<b ]]></state>
  </entity>
  <entity id="2">
    <group><state name="deep">x &amp; y</state></group>
  </entity>
  <sound>  mixed <b>bold</b>  tail  </sound>
</data>)";

TEST(XmlDocumentTest, NavigatesWhatTheRecordsRead) {
    std::string error;
    const auto document = XmlDocument::parse(RECORDS, &error);
    ASSERT_TRUE(document) << error;
    const XmlNode root = document->root();
    EXPECT_EQ(root.name(), "data");
    EXPECT_EQ(root.attribute("version"), "2");

    const auto entities = root.children("entity");
    ASSERT_EQ(entities.size(), 2u);
    // The two entities and the sound element; the line breaks between them do not count as
    // children.
    EXPECT_EQ(root.children().size(), 3u);
    EXPECT_EQ(entities[0].attribute("name"), "door");
    EXPECT_TRUE(entities[0].hasAttribute("name"));
    EXPECT_FALSE(entities[1].hasAttribute("name"));
    // An absent attribute reads as an empty string, so only hasAttribute can tell it from one that
    // is present but empty.
    EXPECT_EQ(entities[1].attribute("name"), "");

    // Descendants at any depth, in document order, not the node itself.
    const auto states = root.descendants("state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].attribute("name"), "open");
    EXPECT_EQ(states[2].attribute("name"), "deep");
    EXPECT_TRUE(states[2].descendants("state").empty());

    EXPECT_EQ(states[0].text(), "first, second");
    EXPECT_EQ(states[1].text(), "a<b");
    EXPECT_EQ(states[2].text(), "x & y");
    // Text pieces are trimmed one by one; the child element's text is not the parent's.
    EXPECT_EQ(root.child("sound").text(), "mixedtail");
}

TEST(XmlDocumentTest, AbsentNodesAnswerNothing) {
    const auto document = XmlDocument::parse("<a><b/></a>");
    ASSERT_TRUE(document);
    // A lookup that fails gives an empty node rather than an error, so calls can be chained
    // without a check after each step.
    const XmlNode missing = document->root().child("nothing");
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.name(), "");
    EXPECT_EQ(missing.attribute("x"), "");
    EXPECT_FALSE(missing.hasAttribute("x"));
    EXPECT_EQ(missing.text(), "");
    EXPECT_TRUE(missing.children().empty());
    EXPECT_TRUE(missing.child("b").empty());
    EXPECT_TRUE(missing.descendants("b").empty());
    EXPECT_EQ(document->root().child("b").text(), "");
}

TEST(XmlDocumentTest, MalformedTextGivesNoDocumentAndAReason) {
    // Besides blank input, these are an unclosed element, a mismatched end tag, an unquoted
    // attribute value, bare text and a second root element.
    for (const char* bad : {"", "   ", "<a>", "<a></b>", "<a x=1/>", "text only", "<a></a><b/>"}) {
        std::string error;
        EXPECT_EQ(XmlDocument::parse(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(XmlDocumentTest, DeepNestingIsWalkedWithoutRecursion) {
    std::string text;
    // Recursing once per level could exhaust the call stack at this depth.
    for (int i = 0; i < 20000; ++i) text += "<n>";
    text += "<leaf/>";
    for (int i = 0; i < 20000; ++i) text += "</n>";
    const auto document = XmlDocument::parse(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().descendants("leaf").size(), 1u);
    // The outermost of the 20000 elements is the root itself, which is not its own descendant.
    EXPECT_EQ(document->root().descendants("n").size(), 19999u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
