/*
 * Reads a scene's file names out of its "files" element and builds the ids its libraries are
 * registered under. Some elements hold comma-separated lists, the others a single text taken
 * whole.
 */
#include "orvanta/data/FilesData.h"

#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data {

using platform::core::Convert;
using platform::io::XmlNode;

namespace {

std::vector<std::string> listOf(const XmlNode& xml, std::string_view name) {
    const XmlNode element = xml.child(name);
    if (!element) return {};
    return Convert::split(element.text(), ",");
}

}  // namespace

FilesData::FilesData(const XmlNode& xml) { parseData(xml); }

std::string FilesData::libraryId(std::string_view owner, std::string_view file) {
    // For the owner "harbour", both "props.swf" and "a/b/props.swf" give "harbour_props.swf": the
    // extension stays, and files of one name in different folders share an id.
    const auto slash = file.find_last_of('/');
    return std::string(owner) + "_" + std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

void FilesData::parseData(const XmlNode& xml) {
    assetsFiles = listOf(xml, "assets");
    commonAssetsFiles = listOf(xml, "commons");
    inventoryData = xml.child("inventory").text();
    soundCommons = xml.child("soundCommons").text();
    parts = xml.child("parts").text();
    partsCommons = xml.child("partsCommons").text();
    partsAssets = xml.child("partsAssets").text();
    partsCAssets = xml.child("partsCAssets").text();
    animations = xml.child("anim").text();
    animationsCommons = listOf(xml, "animC");
}

}  // namespace orvanta::data
