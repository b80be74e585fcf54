/*
 * Checks the AMF3 reader and writer against bytes made by hand and against each other. The
 * hand-made bytes pin the format itself, since a round trip alone would also pass if both sides
 * shared one mistake. Round trips then check contents, sharing between values and the change from
 * integer to double. The remaining tests give the reader broken bytes and the writer values it
 * must refuse; both then return nothing, and the reason goes to the error hook or to a string the
 * caller passes. Compound values are held by shared pointers, and identity tells one object met
 * twice from two equal ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::Amf3Decoder;
using platform::io::Amf3Encoder;
using platform::io::AmfValue;

using Bytes = std::vector<std::uint8_t>;

// An anonymous object written by hand, one feature per member:
//   ground: [ {10: point(1.5, 2), "k": point(3, 4) by traits reference}, the first point by object reference ]
//   center: weak dictionary, key "x" written as a string reference -> null
//   sparse: array with named member "5" = true and one dense undefined
//   ints:   Vector.<int> [1, -1, 2147483647]
//   edges:  [-1, 2^28 - 1, -2^28, 128] as 29-bit integers
//   same:   the sparse array again, by object reference
//   vecs:   Vector.<Object> [Vector.<Number> fixed [0.5], Vector.<uint> [4294967295]]
const Bytes FIXTURE = {
    0x0A, 0x0B, 0x01,                                   // object, inline dynamic traits, class ""  (obj 0, traits 0)
    0x0D, 'g',  'r',  'o',  'u',  'n',  'd',            // "ground" (string 0)
    0x09, 0x05, 0x01,                                   // array, 2 dense, no names                 (obj 1)
    0x11, 0x05, 0x00,                                   // dictionary, 2 entries, strong keys       (obj 2)
    0x04, 0x0A,                                         //   key 10
    0x0A, 0x23, 0x01, 0x03, 'x',  0x03, 'y',            //   object, sealed x, y (strings 1, 2)  (obj 3, traits 1)
    0x05, 0x3F, 0xF8, 0,    0,    0,    0,    0,    0,  //     x = 1.5
    0x04, 0x02,                                         //     y = 2
    0x06, 0x03, 'k',                                    //   key "k" (string 3)
    0x0A, 0x05,                                         //   object with traits 1 by reference      (obj 4)
    0x04, 0x03, 0x04, 0x04,                             //     x = 3, y = 4
    0x0A, 0x06,                                         // object reference 3
    0x0D, 'c',  'e',  'n',  't',  'e',  'r',            // "center" (string 4)
    0x11, 0x03, 0x01,                                   // dictionary, 1 entry, weak keys           (obj 5)
    0x06, 0x02, 0x01,                                   //   key: string reference 1 ("x") -> null
    0x0D, 's',  'p',  'a',  'r',  's',  'e',            // "sparse" (string 5)
    0x09, 0x03, 0x03, '5',  0x03, 0x01, 0x00,           // array: "5" = true, then 1 dense undefined (obj 6)
    0x09, 'i',  'n',  't',  's',                        // "ints"
    0x0D, 0x07, 0x00,                                   // Vector.<int>, 3 items                     (obj 7)
    0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x0B, 'e', 'd', 'g', 'e', 's',  // "edges"
    0x09, 0x09, 0x01,                                               // array, 4 dense                            (obj 8)
    0x04, 0xFF, 0xFF, 0xFF, 0xFF,                                   //   -1
    0x04, 0xBF, 0xFF, 0xFF, 0xFF,                                   //   268435455
    0x04, 0xC0, 0x80, 0x80, 0x00,                                   //   -268435456
    0x04, 0x81, 0x00,                                               //   128
    0x09, 's',  'a',  'm',  'e',                                    // "same"
    0x09, 0x0C,                                                     // object reference 6
    0x09, 'v',  'e',  'c',  's',                                    // "vecs"
    0x10, 0x05, 0x00, 0x01,                                         // Vector.<Object>, 2 items, type ""         (obj 9)
    0x0F, 0x03, 0x01, 0x3F, 0xE0, 0,    0,    0,    0,    0,    0,  //   Vector.<Number> fixed [0.5]             (obj 10)
    0x0E, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  //   Vector.<uint> [4294967295]              (obj 11)
    0x01,                                      // end of the dynamic members
};

// The fixture is read, checked member by member and written back. Equal bytes at the end require
// the writer to number strings, traits and objects in the order the fixture does, and to keep
// flags such as weak keys and fixed length.
TEST(Amf3CodecTest, ReadsTheHandMadeFixture) {
    // Set up before decoding, so that a refusal can print its reason in the assertion below, and
    // so that the end of the test can show that a good read reports nothing.
    ErrorCapture capture;
    const std::optional<AmfValue> root = Amf3Decoder::decode(FIXTURE);
    ASSERT_TRUE(root) << (capture.empty() ? "" : capture.messages()[0]);

    const AmfValue* ground = root->get("ground");
    // An assertion rather than an expectation: it leaves the test when the pointer is null, before
    // the next lines follow it.
    ASSERT_TRUE(ground && ground->asArray());
    ASSERT_EQ(ground->asArray()->dense.size(), 2u);
    const AmfValue& points = ground->asArray()->dense[0];
    ASSERT_TRUE(points.asDictionary());
    // This dictionary holds a number key and a string key. The number is looked up with at, the
    // string with get.
    const AmfValue* first = points.at(10);
    ASSERT_TRUE(first && first->asObject());
    EXPECT_EQ(first->get("x")->asNumber(), 1.5);
    // The fixture writes x as a double and y as an integer, and the reader keeps that difference.
    // Without it the writer could not produce the same bytes again.
    EXPECT_EQ(first->get("y")->type(), AmfValue::Type::Integer);
    EXPECT_EQ(first->get("y")->asInt(), 2);
    const AmfValue* second = points.get("k");
    ASSERT_TRUE(second && second->asObject());
    EXPECT_EQ(second->get("x")->asInt(), 3);
    // A traits reference shares the traits; an object reference shares the object.
    EXPECT_EQ(second->asObject()->traits, first->asObject()->traits);
    EXPECT_EQ(first->asObject()->traits->sealedNames, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(first->asObject()->traits->dynamic);
    // Equality would also accept a copy with the same contents. Comparing identities shows that
    // the second item is the very point stored under key 10.
    EXPECT_EQ(ground->asArray()->dense[1].identity(), first->identity());

    const AmfValue* center = root->get("center");
    ASSERT_TRUE(center && center->asDictionary());
    EXPECT_TRUE(center->asDictionary()->weakKeys);
    ASSERT_TRUE(center->get("x"));
    EXPECT_TRUE(center->get("x")->isNull());

    const AmfValue* sparse = root->get("sparse");
    ASSERT_TRUE(sparse && sparse->asArray());
    // The name 5 looks like an index but stays a named member. The dense part holds one item only,
    // the undefined at index 0.
    EXPECT_TRUE(sparse->get("5")->asBool());
    ASSERT_EQ(sparse->asArray()->dense.size(), 1u);
    EXPECT_TRUE(sparse->asArray()->dense[0].isUndefined());
    // Reference 6 leads to the sparse array only if the root, ground, its dictionary, the two
    // points and center have taken the numbers 0 to 5, in the order in which they begin. A kind
    // left out of that count would shift all later references.
    EXPECT_EQ(root->get("same")->identity(), sparse->identity());

    ASSERT_TRUE(root->get("ints")->asIntVector());
    EXPECT_EQ(root->get("ints")->asIntVector()->items, (std::vector<std::int32_t>{1, -1, 2147483647}));

    const AmfValue::Array* edges = root->get("edges")->asArray();
    ASSERT_TRUE(edges);
    std::vector<std::int32_t> numbers;
    for (const AmfValue& edge : edges->dense) numbers.push_back(edge.asInt());
    // These are the edges of a signed 29-bit integer, and 128 is the first value that needs a
    // second byte, as each leading byte carries seven bits. A reader that did not extend the sign
    // would return 536870911 in place of -1.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{-1, 268435455, -268435456, 128}));

    const AmfValue::ObjectVector* vecs = root->get("vecs")->asObjectVector();
    ASSERT_TRUE(vecs);
    ASSERT_EQ(vecs->items.size(), 2u);
    ASSERT_TRUE(vecs->items[0].asDoubleVector());
    EXPECT_TRUE(vecs->items[0].asDoubleVector()->fixed);
    EXPECT_EQ(vecs->items[0].asDoubleVector()->items, std::vector<double>{0.5});
    // The largest unsigned value shows that these items do not pass through a signed integer,
    // where it would become -1.
    EXPECT_EQ(vecs->items[1].asUintVector()->items, std::vector<std::uint32_t>{4294967295u});
    EXPECT_TRUE(capture.empty());

    // Written back, every reference the fixture makes is made again, byte for byte.
    EXPECT_EQ(Amf3Encoder::encode(*root), FIXTURE);
}

// Builds the value for the round trip, with parts shared on purpose. The point appears in the
// array, as a dictionary key and in the object vector, and the root names the array twice, so the
// writer has to use references across different kinds of container.
AmfValue everyKind() {
    auto traits = std::make_shared<AmfValue::Traits>(AmfValue::Traits{"Point", {"x", "y"}, false});
    auto point = std::make_shared<AmfValue::Object>();
    point->traits = traits;
    // The values stand in the order of the sealed names, so x is 1.25 and y is -3.
    point->sealedValues = {AmfValue(1.25), AmfValue(-3)};
    // Copying the object copies its pointer to the traits, so there are two separate objects with
    // one traits record between them. Only x of the second is changed afterwards.
    auto point2 = std::make_shared<AmfValue::Object>(*point);
    // As a plain double a NaN is not equal to itself, yet the round trip compares whole values.
    // The equality of AmfValue therefore has to match one NaN with another.
    point2->sealedValues[0] = AmfValue(std::numeric_limits<double>::quiet_NaN());

    auto array = std::make_shared<AmfValue::Array>();
    // The word text comes again under a name on the next line, so it can be written as a string
    // reference the second time. The empty string is the exception in AMF3: it is never sent by
    // reference.
    array->dense = {AmfValue(), AmfValue(nullptr), AmfValue(true), AmfValue(false), AmfValue("text"), AmfValue("")};
    array->associative = {{"named", AmfValue("text")}, {"7", AmfValue(point)}};

    auto dictionary = std::make_shared<AmfValue::Dictionary>();
    // The integer 3 and the double 3.0 are two different keys. Merging them because the numbers
    // are equal would lose one of the entries that the round trip looks up.
    dictionary->entries = {{AmfValue(3), AmfValue("three")},
                           {AmfValue(3.0), AmfValue("three as a double")},
                           {AmfValue("three"), AmfValue(point2)},
                           {AmfValue(point), AmfValue(array)}};

    auto ints = std::make_shared<AmfValue::Vector<std::int32_t>>();
    // Items of an integer vector take four whole bytes each, so the ends of the 32-bit range stay
    // integers here, unlike a single integer of that size.
    ints->items = {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max()};
    auto uints = std::make_shared<AmfValue::Vector<std::uint32_t>>();
    // Left without items, so the fixed flag has to survive in a vector that has nothing else to
    // carry.
    uints->fixed = true;
    auto doubles = std::make_shared<AmfValue::Vector<double>>();
    doubles->items = {-0.0, std::numeric_limits<double>::infinity(), 1e-300};
    auto objects = std::make_shared<AmfValue::ObjectVector>();
    objects->typeName = "Point";
    objects->items = {AmfValue(point), AmfValue(point2), AmfValue(nullptr)};

    // The last two members are the smallest and largest numbers that still travel as integers; one
    // step further in either direction they would come back as doubles.
    return AmfValue::anonymous({{"array", AmfValue(array)},
                                {"dictionary", AmfValue(dictionary)},
                                {"ints", AmfValue(ints)},
                                {"uints", AmfValue(uints)},
                                {"doubles", AmfValue(doubles)},
                                {"objects", AmfValue(objects)},
                                {"again", AmfValue(array)},
                                {"small", AmfValue(-268435456)},
                                {"large", AmfValue(268435455)}});
}

TEST(Amf3CodecTest, WhatIsWrittenReadsBackEqual) {
    const AmfValue value = everyKind();
    const auto bytes = Amf3Encoder::encode(value);
    ASSERT_TRUE(bytes);
    const auto back = Amf3Decoder::decode(*bytes);
    ASSERT_TRUE(back);
    // Equality looks at contents and would also hold if the shared array came back as two copies,
    // which is why identity is checked separately.
    EXPECT_EQ(*back, value);
    // Sharing survives: the two members naming one array name one array again.
    EXPECT_EQ(back->get("again")->identity(), back->get("array")->identity());
    EXPECT_EQ(*back->get("dictionary")->asDictionary()->find(AmfValue(3))->asString(), "three");
    EXPECT_EQ(*back->get("dictionary")->asDictionary()->find(AmfValue(3.0))->asString(), "three as a double");
}

// The first two numbers lie one step outside the range: 268435455 + 1 and -268435456 - 1. A double
// holds 53 bits of precision, so a 32-bit integer comes back exactly through asInt although its
// type has changed.
TEST(Amf3CodecTest, IntegersBeyondTwentyNineBitsTravelAsDoubles) {
    for (const std::int32_t number :
         {268435456, -268435457, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        const auto back = Amf3Decoder::decode(*Amf3Encoder::encode(AmfValue(number)));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->type(), AmfValue::Type::Double);
        EXPECT_EQ(back->asInt(), number);
    }
}

// A member name written twice reads as its last value, sealed or dynamic, as a reader
// that builds the object by assignment sees it.
TEST(Amf3CodecTest, ARepeatedMemberNameReadsAsItsLastValue) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* member;
        std::int32_t expected;
    };
    // The last case crosses the two kinds of member: x is sealed as 1 and then given again as a
    // dynamic 3. Looking it up must not stop at the sealed value.
    const Case cases[] = {
        {"dynamic twice",
         {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x00, 0x04, 0x02, 0x01},  // a = 1, a = 2
         "a",
         2},
        {"sealed twice",
         {0x0A, 0x23, 0x01, 0x03, 'y', 0x00, 0x04, 0x05, 0x04, 0x06},  // sealed y, y = 5, 6
         "y",
         6},
        {"sealed, then dynamic",
         {0x0A, 0x1B, 0x01, 0x03, 'x', 0x04, 0x01, 0x00, 0x04, 0x03, 0x01},  // sealed x = 1, dynamic x = 3
         "x",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = Amf3Decoder::decode(c.bytes);
        ASSERT_TRUE(value);
        ASSERT_TRUE(value->get(c.member));
        EXPECT_EQ(value->get(c.member)->asInt(), c.expected);
    }
}

TEST(Amf3CodecTest, MalformedInputIsRefusedWithAReason) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Not all of these are damaged. Dates, XML, byte arrays and externalizable objects belong to
    // AMF3, but this reader does not take them and refuses them in the same way. The cases with a
    // count beyond the data promise far more items than the bytes behind them can hold, and must
    // not come back as short lists.
    std::vector<Case> cases = {
        {"empty", {}},
        {"truncated double", {0x05, 0x3F, 0xF8}},
        {"truncated integer", {0x04, 0x81}},
        {"string past the end", {0x06, 0x09, 'a'}},
        {"string reference out of range", {0x06, 0x00}},
        {"object reference out of range", {0x0A, 0x00}},
        {"traits reference out of range", {0x0A, 0x01}},
        {"externalizable", {0x0A, 0x07, 0x03, 'X'}},
        {"date", {0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"xml document", {0x07, 0x03, 'x'}},
        {"xml", {0x0B, 0x03, 'x'}},
        {"byte array", {0x0C, 0x03, 0x00}},
        {"unknown marker", {0x12}},
        {"dense count beyond the data", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"dictionary count beyond the data", {0x11, 0xBF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"vector beyond the data", {0x0D, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"sealed names beyond the data", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}},
        {"array containing itself", {0x09, 0x03, 0x01, 0x09, 0x00}},
        {"object member ends early", {0x0A, 0x0B, 0x01, 0x03, 'a'}},
    };
    // Each round opens an array with one item, three bytes a level, and a null closes the
    // innermost. That makes 65 arrays; leaving out the first three bytes gives 64, which are still
    // read.
    Bytes deep;
    for (int i = 0; i < 65; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    cases.push_back({"nested too deeply", deep});

    for (const Case& c : cases) {
        // Made anew for each case, so the single message counted below belongs to this case alone.
        // An error deep inside nested values must not be reported again at every level on the way
        // out.
        ErrorCapture capture;
        EXPECT_FALSE(Amf3Decoder::decode(c.bytes)) << c.what;
        ASSERT_EQ(capture.messages().size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and leaves the reason after it free.
        EXPECT_EQ(capture.messages()[0].rfind("Cannot read AMF3 data: ", 0), 0u) << c.what;
    }
    // One level less deep is fine.
    const Bytes allowed(deep.begin() + 3, deep.end());
    EXPECT_TRUE(Amf3Decoder::decode(allowed));
}

TEST(Amf3CodecTest, TheEncoderRefusesWhatCannotBeReadBack) {
    auto loop = std::make_shared<AmfValue::Array>();
    // A walk down this value would never end, so the writer must notice an array it is still
    // inside. An array that is merely met a second time, as in everyKind, is allowed and becomes a
    // reference.
    loop->dense.push_back(AmfValue(loop));
    std::string error;
    EXPECT_FALSE(Amf3Encoder::encode(AmfValue(loop), &error));
    EXPECT_NE(error.find("contains itself"), std::string::npos);
    loop->dense.clear();  // breaks the cycle for the leak check

    // In AMF3 an empty name ends the list of dynamic members, so a member with that name would cut
    // the object short when read back.
    EXPECT_FALSE(Amf3Encoder::encode(AmfValue::anonymous({{"", AmfValue(1)}}), &error));

    AmfValue deep = AmfValue(1);
    // The number is wrapped from the inside out and ends up within MAX_DEPTH + 1 arrays. Counting
    // from the constant keeps the test in step if the limit is changed.
    for (int i = 0; i < Amf3Encoder::MAX_DEPTH + 1; ++i) {
        auto array = std::make_shared<AmfValue::Array>();
        array->dense.push_back(deep);
        deep = AmfValue(array);
    }
    ErrorCapture capture;
    // No string is passed this time, so the reason goes to the error hook, and it must arrive
    // there exactly once.
    EXPECT_FALSE(Amf3Encoder::encode(deep));
    EXPECT_EQ(capture.messages().size(), 1u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
