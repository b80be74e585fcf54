#pragma once

#include <string>
#include <utility>

namespace platform::io {

// A request made from a web address alone.
class URLRequest {
public:
    explicit URLRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }

private:
    std::string url_;
};

}  // namespace platform::io
