// Reads a UI description file with expat into a tree of element nodes (name, attributes,
// children; text content is not used). Any XML error, a file that cannot be read, one larger
// than kMaxFileSize or nesting deeper than kMaxDepth gives no tree. UI thread (or any one thread).
#pragma once

#include "UIAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

struct UINode {
    std::string name;
    UIAttributes attributes;
    std::vector<std::unique_ptr<UINode>> children;

    // The first child element of that name, or null.
    const UINode* getChild(const std::string& childName) const;
};

class UIDescriptionParser {
public:
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 256;

    // The root element of the file at path, or null (error then says why).
    static std::unique_ptr<UINode> parseFile(const std::string& path, std::string* error = nullptr);
    static std::unique_ptr<UINode> parseText(const std::string& text, std::string* error = nullptr);
};

} // namespace VSTGUI
