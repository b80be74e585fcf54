/*
 * Names the type bytes of AMF3 in one place, so that writing and reading agree on them.
 */
#pragma once

#include <cstdint>

namespace platform::io {

// The byte that opens each AMF3 value, written by Amf3Encoder and read by Amf3Decoder.
struct Amf3Marker {
    static constexpr std::uint8_t UNDEFINED = 0x00;
    static constexpr std::uint8_t NULL_VALUE = 0x01;
    // A boolean is carried by the marker alone, with no content after it.
    static constexpr std::uint8_t FALSE_VALUE = 0x02;
    static constexpr std::uint8_t TRUE_VALUE = 0x03;
    static constexpr std::uint8_t INTEGER = 0x04;
    static constexpr std::uint8_t DOUBLE = 0x05;
    static constexpr std::uint8_t STRING = 0x06;
    // AmfValue has no type for this marker, nor for DATE, XML and BYTE_ARRAY, so the encoder does
    // not write them.
    static constexpr std::uint8_t XML_DOC = 0x07;
    static constexpr std::uint8_t DATE = 0x08;
    static constexpr std::uint8_t ARRAY = 0x09;
    static constexpr std::uint8_t OBJECT = 0x0A;
    static constexpr std::uint8_t XML = 0x0B;
    static constexpr std::uint8_t BYTE_ARRAY = 0x0C;
    static constexpr std::uint8_t VECTOR_INT = 0x0D;
    static constexpr std::uint8_t VECTOR_UINT = 0x0E;
    static constexpr std::uint8_t VECTOR_DOUBLE = 0x0F;
    static constexpr std::uint8_t VECTOR_OBJECT = 0x10;
    static constexpr std::uint8_t DICTIONARY = 0x11;
};

}  // namespace platform::io
