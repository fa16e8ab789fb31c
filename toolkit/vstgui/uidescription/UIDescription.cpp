// UIDescription; see UIDescription.h.
#include "UIDescription.h"

#include "../resources/ResourceFolder.h"
#include "../views/CViewContainer.h"
#include "IController.h"
#include "UIViewFactory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace VSTGUI {

namespace {
// Reads a UI description tree into lookup tables and builds view trees from its templates. parse()
// checks the root element and version, keeps the tree, and readResources() fills maps keyed by
// name; the template map points into that tree, so clear() drops both together. createView() then
// hands a template's root to buildNode(), which recurses over the child nodes. While a node is
// built, currentController holds the controller in charge of it, and the tag and listener lookups
// consult it. A successful parse() has to come before createView(), which otherwise returns null.
constexpr const char* kRootName = "vstgui-ui-description";

// Gives 0 to 15, or -1 for a character that is not a hex digit; 'b' gives 'b' - 'a' + 10 = 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Restores the controller the description reports while a nested build runs.
class ControllerScope {
public:
    // The old value is saved before the slot is overwritten, so nested scopes unwind in reverse
    // order and the parent's controller is back when a child's build returns.
    ControllerScope(IController*& slot, IController* controller) : slot(slot), previous(slot) { slot = controller; }
    ~ControllerScope() { slot = previous; }
    ControllerScope(const ControllerScope&) = delete;
    ControllerScope& operator=(const ControllerScope&) = delete;

private:
    IController*& slot;
    IController* previous;
};
} // namespace

UIDescription::UIDescription(const CResourceDescription& xmlFile)
{
    // Another kind of resource leaves filePath empty, which parse() reports as "no file name".
    if (xmlFile.getType() == CResourceDescription::kStringType)
        filePath = resolveResourcePath(xmlFile.getName());
}

UIDescription::~UIDescription() = default;

// Leaves filePath, folder and parseError alone. Attribute pointers handed out earlier by
// getViewAttributes() and getCustomAttributes() die here, with the nodes and sets they point into.
void UIDescription::clear()
{
    parsed = false;
    root.reset();
    bitmaps.clear();
    fonts.clear();
    colors.clear();
    gradients.clear();
    controlTags.clear();
    customAttributes.clear();
    templates.clear();
}

bool UIDescription::parse()
{
    clear();
    parseError.clear();
    if (filePath.empty()) {
        parseError = "no file name";
        return false;
    }
    std::unique_ptr<UINode> tree = UIDescriptionParser::parseFile(filePath, &parseError);
    if (!tree)
        return false;
    if (tree->name != kRootName) {
        parseError = "the root element is not " + std::string(kRootName);
        return false;
    }
    // The version is compared as text, so "1.0" or "01" is refused.
    const std::string* version = tree->attributes.getAttributeValue("version");
    if (!version || *version != "1") {
        parseError = "not a version 1 UI description";
        return false;
    }
    root = std::move(tree);
    folder = folderOfPath(filePath);
    readResources(*root);
    parsed = true;
    return true;
}

void UIDescription::readResources(const UINode& rootNode)
{
    // Calls apply for the children that have the expected element name and a non-empty name;
    // others are skipped without failing the parse.
    auto entries = [](const UINode& group, const char* childName, auto apply) {
        for (const auto& child : group.children) {
            const std::string* name = child->attributes.getAttributeValue("name");
            if (child->name == childName && name && !name->empty())
                apply(*name, *child);
        }
    };
    // Groups are read in document order, and emplace keeps an existing key, so the first of two
    // entries with the same name wins.
    for (const auto& group : rootNode.children) {
        if (group->name == "bitmaps") {
            entries(*group, "bitmap", [this](const std::string& name, const UINode& node) {
                const std::string* path = node.attributes.getAttributeValue("path");
                if (path && !path->empty())
                    bitmaps.emplace(name, BitmapEntry{*path, {}});
            });
        } else if (group->name == "fonts") {
            entries(*group, "font", [this](const std::string& name, const UINode& node) {
                const UIAttributes& a = node.attributes;
                const std::string* family = a.getAttributeValue("font-name");
                double size = 12;
                // A missing, malformed, zero or negative size falls back to 12.
                if (!a.getDoubleAttribute("size", size) || size <= 0)
                    size = 12;
                size = std::min(size, UIAttributes::kMaxCoordinate);
                bool bold = false, italic = false;
                a.getBooleanAttribute("bold", bold);
                a.getBooleanAttribute("italic", italic);
                const int32_t style = (bold ? kBoldFace : 0) | (italic ? kItalicFace : 0);
                fonts.emplace(name, makeOwned<CFontDesc>(family ? *family : kNormalFont->getName(), size, style));
            });
        } else if (group->name == "colors") {
            entries(*group, "color", [this](const std::string& name, const UINode& node) {
                CColor color;
                const std::string* rgba = node.attributes.getAttributeValue("rgba");
                if (rgba && parseColorText(*rgba, color))
                    colors.emplace(name, color);
            });
        } else if (group->name == "gradients") {
            entries(*group, "gradient", [this](const std::string& name, const UINode& node) {
                auto gradient = makeOwned<CGradient>();
                for (const auto& stop : node.children) {
                    CColor color;
                    double start;
                    const std::string* rgba = stop->attributes.getAttributeValue("rgba");
                    // The stop's colour may be hex text or a name already in colors, so a colors
                    // group must precede the gradients that use it. start is read only after
                    // getDoubleAttribute() has accepted it.
                    if (stop->name == "color-stop" && rgba && getColor(*rgba, color) &&
                        stop->attributes.getDoubleAttribute("start", start))
                        gradient->addColorStop(start, color);
                }
                gradients.emplace(name, gradient);
            });
        } else if (group->name == "control-tags") {
            entries(*group, "control-tag", [this](const std::string& name, const UINode& node) {
                int32_t tag;
                const std::string* text = node.attributes.getAttributeValue("tag");
                if (text && parseTagText(*text, tag))
                    controlTags.emplace(name, tag);
            });
        } else if (group->name == "custom") {
            entries(*group, "attributes", [this](const std::string& name, const UINode& node) {
                // A copy without the entry's own name, so edits through getCustomAttributes() do
                // not reach the parsed tree.
                auto attributes = std::make_unique<UIAttributes>(node.attributes);
                attributes->removeAttribute("name");
                customAttributes.emplace(name, std::move(attributes));
            });
        } else if (group->name == "template") {
            const std::string* name = group->attributes.getAttributeValue("name");
            if (name && !name->empty())
                templates.emplace(*name, group.get());
        }
    }
}

// Writes color only on success. "#ff8000" has three byte pairs and gives 255, 128, 0 with the
// preset alpha 255; a fourth pair replaces that alpha.
bool UIDescription::parseColorText(const std::string& text, CColor& color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1, b = 0; i < text.size(); i += 2, ++b) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[b] = static_cast<uint8_t>(high * 16 + low);
    }
    color = CColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool UIDescription::parseTagText(const std::string& text, int32_t& tag)
{
    // Six characters are the two quotes and four code characters: 'abcd' becomes 0x61626364, or
    // 1633837924. The unsigned char cast keeps a byte above 127 from spreading its sign over the
    // earlier ones; such a first byte makes the tag negative.
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') {
        uint32_t code = 0;
        for (size_t i = 1; i < 5; ++i)
            code = (code << 8) | static_cast<unsigned char>(text[i]);
        tag = static_cast<int32_t>(code);
        return true;
    }
    return UIAttributes::parseInteger(text, tag);
}

CView* UIDescription::createView(const std::string& templateName, IController* controller) const
{
    const auto it = templates.find(templateName);
    if (!parsed || it == templates.end())
        return nullptr;
    // Bitmaps that the controller names by file while it builds come from this file's folder.
    ResourceFolderScope resources(folder.empty() ? std::string(".") : folder);
    return buildNode(*it->second, controller);
}

// Returns a view whose one reference belongs to the caller, or null. The scope lasts until the
// node's children are built; a child's own scope puts its controller in place and restores this
// one afterwards. Recursion depth is bounded by the parser's kMaxDepth.
CView* UIDescription::buildNode(const UINode& node, IController* controller) const
{
    ControllerScope scope(currentController, controller);
    const UIAttributes& attributes = node.attributes;
    const std::string* classAttribute = attributes.getAttributeValue("class");
    // Without a class the factory finds no entry, so only the controller can create this view.
    const std::string className = classAttribute ? *classAttribute : std::string();

    CView* view = controller ? controller->createView(attributes, this) : nullptr;
    if (!view)
        view = UIViewFactory::createView(className, attributes, this);
    if (!view)
        return nullptr;
    // The attributes go on before verifyView(), so the controller sees a configured view, though
    // one whose child nodes are not built yet.
    UIViewFactory::applyAttributes(view, className, attributes, this);
    if (controller) {
        // A controller that answers another view (or none) has taken over the one it was given.
        view = controller->verifyView(view, attributes, this);
        if (!view)
            return nullptr;
    }
    auto* container = dynamic_cast<CViewContainer*>(view);
    if (!container)
        return view;

    // Children keep the parent's controller unless a sub-controller is really created; with no
    // controller the sub-controller attribute has no effect.
    IController* childController = controller;
    if (const std::string* subName = attributes.getAttributeValue("sub-controller"); subName && controller) {
        if (IController* sub = controller->createSubController(subName->c_str(), this)) {
            container->setSubController(sub);
            childController = sub;
        }
    }
    for (const auto& child : node.children) {
        if (child->name != "view")
            continue;
        if (CView* childView = buildNode(*child, childController)) {
            // The container takes over the child's reference on success; a refused child is
            // released here.
            if (!container->addView(childView))
                childView->forget();
        }
    }
    return view;
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, node] : templates)
        names.push_back(name);
    return names;
}

const UIAttributes* UIDescription::getViewAttributes(const std::string& name) const
{
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second->attributes;
}

UIAttributes* UIDescription::getCustomAttributes(const std::string& name, bool create)
{
    auto it = customAttributes.find(name);
    if (it != customAttributes.end())
        return it->second.get();
    if (!create)
        return nullptr;
    return customAttributes.emplace(name, std::make_unique<UIAttributes>()).first->second.get();
}

const UIAttributes* UIDescription::getCustomAttributes(const std::string& name) const
{
    const auto it = customAttributes.find(name);
    return it == customAttributes.end() ? nullptr : it->second.get();
}

int32_t UIDescription::getRegisteredTag(const std::string& name) const
{
    const auto it = controlTags.find(name);
    return it == controlTags.end() ? -1 : it->second;
}

// The registered number, or -1, is passed to the controller, whose answer is final. Outside a
// build currentController is null and the registered number is returned.
int32_t UIDescription::getTagForName(const char* name) const
{
    if (!name)
        return -1;
    const int32_t registered = getRegisteredTag(name);
    return currentController ? currentController->getTagForName(name, registered) : registered;
}

IControlListener* UIDescription::getControlListener(const char* name) const
{
    return currentController && name ? currentController->getControlListener(name) : nullptr;
}

bool UIDescription::getColor(const std::string& name, CColor& color) const
{
    // Hex text is tried first, so an entry named like a valid colour text cannot be reached by its
    // name. On failure color keeps its value.
    if (parseColorText(name, color))
        return true;
    const auto it = colors.find(name);
    if (it == colors.end())
        return false;
    color = it->second;
    return true;
}

CFontDesc* UIDescription::getFont(const std::string& name) const
{
    const auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second.get();
}

CGradient* UIDescription::getGradient(const std::string& name) const
{
    const auto it = gradients.find(name);
    return it == gradients.end() ? nullptr : it->second.get();
}

CBitmap* UIDescription::getBitmap(const std::string& name) const
{
    const auto it = bitmaps.find(name);
    if (it == bitmaps.end())
        return nullptr;
    const BitmapEntry& entry = it->second;
    // Filled at the first request through the mutable field. An entry still empty after a failed
    // load is tried again at the next call.
    if (!entry.bitmap) {
        // A path that leads out of the description's folder names nothing: the bitmap stays empty.
        entry.bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(resolveInFolder(folder, entry.path)));
    }
    return entry.bitmap;
}

} // namespace VSTGUI
