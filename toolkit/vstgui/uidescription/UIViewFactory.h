// The standard view classes a UI description can name: building a view of a class from a node's
// attributes, and applying a class's standard attributes to a view (which may have been built by
// a controller). Unknown attributes and values that do not parse are ignored. Stateless; UI thread.
#pragma once

#include <set>
#include <string>

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

class UIViewFactory {
public:
    static bool isKnownClass(const std::string& className);
    // A new view (one reference, the caller's) of the class, or null for an unknown class.
    static CView* createView(const std::string& className, const UIAttributes& attributes,
                             const IUIDescription* description);
    // Applies the standard attributes of className and its base classes that the view has; a
    // class the factory does not know applies those of the view's own standard classes.
    // The control tag comes last, after the listener, since setting it is what binds a control.
    // The names of the attributes that a view of the class reads (its standard attributes and
    // those of its base classes, "control-tag" among them), for checking a description; empty
    // for a class the factory cannot build.
    static std::set<std::string> attributeNames(const std::string& className);
    static void applyAttributes(CView* view, const std::string& className, const UIAttributes& attributes,
                                const IUIDescription* description);
};

} // namespace VSTGUI
