/*
 * Parses XML text with pugixml and answers questions about its elements without showing pugixml's
 * types to callers. A node carries pugixml's internal pointer as an untyped handle, which nodeOf
 * wraps again for each question. The searches follow pugixml's sibling links, pass over whatever
 * is not an element and compare names exactly. Documents come from parse alone, which insists on a
 * single top element, so root has one to return.
 */
#include "platform/io/XmlDocument.h"

#include <pugixml.hpp>

namespace platform::io {
namespace {

// The wrapper owns nothing: the memory belongs to the pugixml document, so making one for each
// call costs no allocation.
pugi::xml_node nodeOf(void* handle) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle)); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the same characters, so it must not outlive them. Text of blanks alone
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The type is checked as well because other kinds of node, such as processing instructions, also
// have names.
bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
};

std::string XmlNode::name() const { return empty() ? std::string() : std::string(nodeOf(handle_).name()); }

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> result;
    if (empty()) return result;
    for (pugi::xml_node child = nodeOf(handle_).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) result.push_back(XmlNode(child.internal_object()));
    }
    return result;
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> result;
    if (empty()) return result;
    for (pugi::xml_node child = nodeOf(handle_).first_child(); child; child = child.next_sibling()) {
        if (named(child, name)) result.push_back(XmlNode(child.internal_object()));
    }
    return result;
}

XmlNode XmlNode::child(std::string_view name) const {
    if (empty()) return {};
    for (pugi::xml_node child = nodeOf(handle_).first_child(); child; child = child.next_sibling()) {
        if (named(child, name)) return XmlNode(child.internal_object());
    }
    return {};
}

std::vector<XmlNode> XmlNode::descendants(std::string_view name) const {
    std::vector<XmlNode> result;
    if (empty()) return result;
    // Walked without recursion: a deeply nested file must not exhaust the stack.
    const pugi::xml_node top = nodeOf(handle_);
    pugi::xml_node node = top.first_child();
    while (node) {
        // A match is still searched inside, so an element nested in another of the same name is
        // listed too, after the outer one.
        if (named(node, name)) result.push_back(XmlNode(node.internal_object()));
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling()) node = node.parent();
        // Back at the top means the walk is done; going on to its sibling would leave the subtree.
        // In <a><b><c/></b><d/></a>, the climb from c stops at b, whose sibling d is next; the
        // climb from d reaches a and ends.
        if (!node || node == top) break;
        node = node.next_sibling();
    }
    return result;
}

std::string XmlNode::attribute(std::string_view name) const {
    if (empty()) return {};
    for (pugi::xml_attribute attr = nodeOf(handle_).first_attribute(); attr; attr = attr.next_attribute()) {
        if (std::string_view(attr.name()) == name) return attr.value();
    }
    return {};
}

// Tells an absent attribute from one written as "", which attribute answers alike.
bool XmlNode::hasAttribute(std::string_view name) const {
    if (empty()) return false;
    for (pugi::xml_attribute attr = nodeOf(handle_).first_attribute(); attr; attr = attr.next_attribute()) {
        if (std::string_view(attr.name()) == name) return true;
    }
    return false;
}

// Only direct children count, and the pieces are joined with nothing between them: "<t> a <b/> c
// </t>" gives "ac".
std::string XmlNode::text() const {
    std::string result;
    if (empty()) return result;
    for (pugi::xml_node child = nodeOf(handle_).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata) {
            result += trimmed(child.value());
        } else if (child.type() == pugi::node_cdata) {
            // Blanks inside CDATA survive between other pieces, but the last trim still removes
            // them at either end of the whole text.
            result += child.value();
        }
    }
    return std::string(trimmed(result));
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
    std::unique_ptr<XmlDocument> document(new XmlDocument());
    // Blank-only text between elements is dropped and each text piece is trimmed, as
    // the records were written to be read; CDATA sections are kept as they are.
    const unsigned options = pugi::parse_default | pugi::parse_trim_pcdata;
    // load_buffer works on its own copy, so the caller's text may go away once parse returns.
    const pugi::xml_parse_result result =
        document->impl_->document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    int elements = 0;
    for (pugi::xml_node node = document->impl_->document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) ++elements;
    }
    // One document element, as well-formed XML has; pugixml alone would take several.
    if (elements != 1) {
        if (error) *error = elements == 0 ? "No document element" : "More than one document element";
        return nullptr;
    }
    return document;
}

XmlNode XmlDocument::root() const { return XmlNode(impl_->document.document_element().internal_object()); }

}  // namespace platform::io
