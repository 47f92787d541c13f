#pragma once

#include <functional>
#include <string_view>

class QWidget;
class filechooser;
class prompts;

// Gives a pane the context menu item "Export as PNG...", which writes the
// pane as it is shown to a PNG file chosen through the chooser (its folder
// that of the window's other exports). status is told where the picture was
// written; a failure is told in a box.
void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker,
                    std::function<void(std::string_view)> status);

// The export itself, as the menu item does it.
void export_png(QWidget& pane, filechooser& chooser, prompts& asker,
                const std::function<void(std::string_view)>& status);
