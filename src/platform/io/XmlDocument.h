#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::io {

class XmlDocument;

// One element of a parsed XML document: what the data records read of it. A node
// that is not there (an absent child) is empty: every question answers "", false or
// nothing. Nodes stay valid while their document lives.
class XmlNode {
public:
    XmlNode() = default;

    bool empty() const { return handle_ == nullptr; }
    explicit operator bool() const { return !empty(); }

    std::string name() const;
    // Element children in document order, all of them or those of one name.
    std::vector<XmlNode> children() const;
    std::vector<XmlNode> children(std::string_view name) const;
    // The first element child of that name, or an empty node.
    XmlNode child(std::string_view name) const;
    // Element descendants of that name at any depth, in document order.
    std::vector<XmlNode> descendants(std::string_view name) const;

    // The attribute's text, "" when it is absent.
    std::string attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;
    // The element's text content (its text and CDATA children), with blanks around it
    // trimmed.
    std::string text() const;

private:
    friend class XmlDocument;
    explicit XmlNode(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

// A parsed XML text. Malformed input gives no document and a reason.
class XmlDocument {
public:
    static std::unique_ptr<XmlDocument> parse(std::string_view text, std::string* error = nullptr);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The document element.
    XmlNode root() const;

private:
    XmlDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::io
