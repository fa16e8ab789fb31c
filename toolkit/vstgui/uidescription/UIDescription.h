// UIDescription: a parsed UI description file (root "vstgui-ui-description", version "1") with
// its bitmaps, fonts, colours, gradients, control tags, custom attribute sets and view templates,
// and the building of a template's view tree through a controller.
// Building a node: the controller's createView first, else the standard class named by "class"
// (an unknown class builds nothing, children included); then the class's standard attributes,
// the control tag last; then the controller's verifyView; then, for a container, a sub-controller
// if the node names one (it serves the children and is owned by the container), and the children.
// Reference counted; owns all its resources. Bitmaps load on first use from the file's folder and
// never from outside it; while a template is built, that folder is also the resource folder (see
// ResourceFolder.h) for bitmaps a controller names by file.
// parse() never throws or crashes on bad input. UI thread only.
#pragma once

#include "../base/CBaseObject.h"
#include "../resources/CBitmap.h"
#include "../resources/CFontDesc.h"
#include "../drawing/CGradient.h"
#include "IUIDescription.h"
#include "UIAttributes.h"
#include "UIDescriptionParser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CView;
class IController;

class UIDescription : public CBaseObject, public IUIDescription {
public:
    explicit UIDescription(const CResourceDescription& xmlFile);
    ~UIDescription() override;
    UIDescription(const UIDescription&) = delete;
    UIDescription& operator=(const UIDescription&) = delete;

    // Reads the file; false (and nothing kept) when it is missing, not XML, or not a UI
    // description of version 1.
    bool parse();
    bool isParsed() const { return parsed; }
    const std::string& getParseError() const { return parseError; }
    const std::string& getFilePath() const { return filePath; }
    // The folder of the file, where its bitmaps are ("" for a file named without one).
    const std::string& getFolder() const { return folder; }

    // A new view tree of the template (the caller owns its one reference), or null when the
    // template is missing or its root cannot be built.
    CView* createView(const std::string& templateName, IController* controller) const;
    std::vector<std::string> getTemplateNames() const;
    // The attributes of a template's root node, or null.
    const UIAttributes* getViewAttributes(const std::string& name) const;
    // A custom attribute set; with create, an empty one is made when absent.
    UIAttributes* getCustomAttributes(const std::string& name, bool create);
    const UIAttributes* getCustomAttributes(const std::string& name) const override;
    // The description's own number for a tag name, or -1.
    int32_t getRegisteredTag(const std::string& name) const;

    // IUIDescription
    int32_t getTagForName(const char* name) const override;
    IControlListener* getControlListener(const char* name) const override;
    IController* getController() const override { return currentController; }
    bool getColor(const std::string& name, CColor& color) const override;
    CFontDesc* getFont(const std::string& name) const override;
    CGradient* getGradient(const std::string& name) const override;
    CBitmap* getBitmap(const std::string& name) const override;

    // "#rrggbb" or "#rrggbbaa".
    static bool parseColorText(const std::string& text, CColor& color);
    // A decimal number or a four-character code in single quotes ('abcd', first character in the
    // most significant byte).
    static bool parseTagText(const std::string& text, int32_t& tag);

private:
    struct BitmapEntry {
        std::string path;
        mutable SharedPointer<CBitmap> bitmap;
    };

    void clear();
    void readResources(const UINode& root);
    CView* buildNode(const UINode& node, IController* controller) const;

    std::string filePath;
    std::string folder;
    std::string parseError;
    bool parsed{false};
    std::unique_ptr<UINode> root;
    std::map<std::string, BitmapEntry> bitmaps;
    std::map<std::string, SharedPointer<CFontDesc>> fonts;
    std::map<std::string, CColor> colors;
    std::map<std::string, SharedPointer<CGradient>> gradients;
    std::map<std::string, int32_t> controlTags;
    std::map<std::string, std::unique_ptr<UIAttributes>> customAttributes;
    std::map<std::string, const UINode*> templates;
    mutable IController* currentController{nullptr};
};

} // namespace VSTGUI
