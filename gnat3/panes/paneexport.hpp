#pragma once

#include <QString>
#include <functional>

#include "forms/filechooser.hpp"

class QWidget;
class prompts;

// The pane as the user sees it, written to path as a PNG; false when it
// could not be written.
bool save_pane_png(QWidget& pane, const QString& path);

// Gives the pane a context menu with "Export as PNG...": a file dialog (the
// folder of the output files), then the pane written there; status is told
// where, a failure is told in a box.
void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker,
                    std::function<void(const QString&)> status);
