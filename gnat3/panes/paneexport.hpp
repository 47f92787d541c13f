#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "forms/filechooser.hpp"

class QWidget;
class prompts;

// The pane as the user sees it, as the bytes of a PNG file, drawn at scale
// times its size on the screen (2: twice as wide and high, drawn afresh
// rather than enlarged); empty when it could not be encoded.
QByteArray pane_png(QWidget& pane, int scale = 1);

// Writes an export's bytes to a path the user chose, the window's one way of
// writing exports (refusals and failures told by it); true when written.
using exportwriter =
    std::function<bool(const QString& caption, const std::string& path, std::string_view bytes)>;

// Gives the pane a context menu with "Export as PNG..." and "Export as PNG
// (twice the size)...": a file dialog (the folder of the output files), then
// the picture written through write; the status says where once it is
// written. A picture that cannot be made is told through asker.
void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker, exportwriter write,
                    std::function<void(const QString&)> status);
