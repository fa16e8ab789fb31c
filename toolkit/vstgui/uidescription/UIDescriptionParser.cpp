// expat-driven reader of UI description files; see UIDescriptionParser.h.
#include "UIDescriptionParser.h"

#include <expat.h>

#include <fstream>
#include <limits>

namespace VSTGUI {

// Turns XML text into a tree of UINode elements. parseFile() loads the file and passes it to
// parseText(), where expat calls startElement() and endElement(); these share a ParseState whose
// stack of open elements tells a new node its parent. The tree is handed out only when the whole
// text has parsed; a failure gives null and, if asked for, a message.
const UINode* UINode::getChild(const std::string& childName) const
{
    for (const auto& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

namespace {

struct ParseState {
    XML_Parser parser{nullptr};
    std::unique_ptr<UINode> root;
    // Borrowed pointers into root's tree, outermost first. They survive a growing children vector
    // because the nodes themselves stay put on the heap.
    std::vector<UINode*> open;
    std::string error;
};

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(userData);
    if (static_cast<int>(state->open.size()) >= UIDescriptionParser::kMaxDepth) {
        state->error = "elements nested too deeply";
        // A stop that cannot be resumed: XML_Parse() then returns an error and the half-built tree
        // is dropped.
        XML_StopParser(state->parser, XML_FALSE);
        return;
    }
    auto node = std::make_unique<UINode>();
    node->name = name;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
        node->attributes.setAttribute(attributes[i], attributes[i + 1]);
    UINode* raw = node.get();
    if (state->open.empty())
        state->root = std::move(node);
    else
        state->open.back()->children.push_back(std::move(node));
    state->open.push_back(raw);
}

void XMLCALL endElement(void* userData, const XML_Char* /*name*/)
{
    auto* state = static_cast<ParseState*>(userData);
    if (!state->open.empty())
        state->open.pop_back();
}

} // namespace

std::unique_ptr<UINode> UIDescriptionParser::parseText(const std::string& text, std::string* error)
{
    ParseState state;
    // The encoding named here overrides one declared in the document.
    state.parser = XML_ParserCreate("UTF-8");
    if (!state.parser) {
        if (error)
            *error = "out of memory";
        return nullptr;
    }
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, startElement, endElement);
    const bool ok = text.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
                    XML_Parse(state.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    // A message set by startElement() is kept, as expat would just report an aborted parse.
    if (!ok && state.error.empty()) {
        state.error = std::string(XML_ErrorString(XML_GetErrorCode(state.parser))) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(state.parser));
    }
    XML_ParserFree(state.parser);
    if (!ok || !state.root) {
        if (error)
            *error = state.error.empty() ? "no root element" : state.error;
        return nullptr;
    }
    return std::move(state.root);
}

std::unique_ptr<UINode> UIDescriptionParser::parseFile(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = "cannot open " + path;
        return nullptr;
    }
    std::string text;
    char buffer[65536];
    // The last short block fails the read but still counts through gcount(): 70000 bytes arrive as
    // 65536 and 4464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(file.gcount()));
        if (text.size() > kMaxFileSize) {
            if (error)
                *error = path + " is too large";
            return nullptr;
        }
    }
    return parseText(text, error);
}

} // namespace VSTGUI
