#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/kovra/gameCenter/CloudDocumentReader.h"

// Any bytes as either cloud document: what is read back is UTF-8, a level index reads
// back from its own decimal text, and an extras text is the document's text unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using com::kovra::gameCenter::CloudDocumentReader;
    const CloudDocumentReader::Bytes bytes = std::vector<std::uint8_t>(data, data + size);
    std::string problem;
    if (const auto level = CloudDocumentReader::levelIndex(bytes, problem)) {
        const std::string text = std::to_string(*level);
        const CloudDocumentReader::Bytes again = std::vector<std::uint8_t>(text.begin(), text.end());
        if (CloudDocumentReader::levelIndex(again, problem) != level) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }
    problem.clear();
    if (const auto extras = CloudDocumentReader::extras(bytes, problem)) {
        if (*extras != std::string(data, data + size) || !CloudDocumentReader::isUtf8(*extras)) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }
    return 0;
}
