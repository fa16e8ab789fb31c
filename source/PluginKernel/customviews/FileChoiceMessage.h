// FileChoiceMessage: what the plug-in side sends a FileChooserButton (by pointer, through its
// sendMessage as a custom view): whom to tell of a file the user chose, and the selector's title.
// The sender owns it; the button copies it. The callback is called on the UI thread. Plain record.
#pragma once

#include <functional>
#include <string>

struct FileChoiceMessage {
    std::function<void(const std::string& path)> fileChosen;
    std::string title;
};
