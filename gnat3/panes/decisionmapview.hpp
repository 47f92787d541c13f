#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panes/cachedpane.hpp"
#include "session/decisionmap.hpp"
#include "session/netactivations.hpp"
#include "training/resultstable.hpp"

// The colour of class n (1-based) on the plane (light) and as a pattern's
// dot (strong); classes past the palette's end take its colours again.
QColor class_colour(int n, bool strong);
// A single output's colour: blue at 0, white at 0.5, red at 1, clamped.
QColor output_scale_colour(double value);

// The decision map of a network of two inputs: over the plane of the data's
// two inputs (with a margin), the class the network chooses, coloured per
// class, or for a single output its value on a colour scale, with the
// patterns on it as dots coloured by their desired output, and for classes a
// legend naming each colour (the names the data file gives on line 2, else
// "class 1", ...). The answers come from a copy of the weights, never from
// the network itself.
class decisionmapview : public cachedpane {
    Q_OBJECT
public:
    static constexpr int grid_side = 64; // cells across and down

    // datafile gives the data file's name, whose patterns are shown until
    // results come.
    decisionmapview(std::function<const feedforward*()> source,
                    std::function<std::string()> datafile, QWidget* parent = nullptr);

    // The patterns of the last Train or Run, their inputs setting the plane,
    // and the names of their classes (none: numbered).
    void show_patterns(std::shared_ptr<const resultstable> results);
    // Back to the data file's patterns.
    void clear_patterns();
    // The data file was chosen or closed: its patterns are read afresh.
    void data_file_changed() { readname_.clear(); }
    // Reads the data file's patterns and class names when its name or the
    // network's shape changed since the last reading: called before the
    // pane is refreshed, never while it draws, so that drawing reads no file.
    void prepare();

    // The legend as last drawn: its labels (of the classes shown; a last
    // "+n more" when they did not all fit) and where it is.
    const QStringList& legend() const { return legend_; }
    QRect legend_area() const { return legendarea_; }

    QSize sizeHint() const override { return {360, 200}; }

protected:
    void draw(QPainter& p, const netactivations& copy) override;

private:
    // The results' patterns and names, or else the data file's as last
    // prepared.
    const std::vector<resultstable::row>& patterns() const
    {
        return results_ ? results_->rows() : read_;
    }
    const std::vector<std::string>& names() const
    {
        return results_ ? results_->class_names() : readnames_;
    }
    // Lays the plane, its labels and the legend out for the copy's outputs,
    // the patterns, the pane's size and the font, unless they already are.
    void lay_out(const netactivations& copy, const QFontMetrics& fm);
    // Draws the legend of the classes so labelled right of the plot, in area.
    void draw_legend(QPainter& p, const QRect& area, const std::vector<std::string>& labels);

    std::function<std::string()> datafile_;
    std::shared_ptr<const resultstable> results_; // shared with the other panes
    std::string readname_; // the data file last read, with its size of network
    std::vector<resultstable::row> read_;
    std::vector<std::string> readnames_;
    std::uint64_t patternchanges_ = 0; // one more whenever patterns() or names() change
    QStringList legend_;
    QRect legendarea_;

    // What the layout was made for: the network's outputs, the pane's size,
    // the font's height and the patterns (their range is the plane's). The
    // hidden layers change nothing in it.
    struct layoutkey {
        int noutput = -1;
        int width = 0, height = 0, line = 0;
        std::uint64_t patterns = 0;
        bool operator==(const layoutkey&) const = default;
    };
    layoutkey laidout_;
    decisiongrid grid_; // its cells' inputs kept, its answers the last drawing's
    QString head_;
    std::vector<std::string> labels_; // the legend's, for classes
    int labelwidth_ = 0, legendwidth_ = 0;
    QRect plot_;
    std::vector<QColor> shades_; // the plane's colour of each class
    QImage plane_;               // a pixel per cell
};
