#pragma once

#include <QFont>
#include <QRect>
#include <functional>
#include <map>

#include "forms/templates.hpp"

class QButtonGroup;
class QLineEdit;
class QWidget;

// Dialog units to pixels for one font: x in quarters of the average
// character width, y in eighths of the character height.
class dialogunits {
public:
    explicit dialogunits(const QFont& font);
    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int cx, int cy) const;

private:
    double charwidth_;
    double charheight_;
};

// Builds the controls of a template as children of one widget and finds
// them by id (the first control of an id, as the program addresses them).
class dialogform {
public:
    // Makes the edit control of an edit entry; null makes a plain QLineEdit.
    using editfactory = std::function<QLineEdit*(const controlentry&, QWidget* parent)>;

    dialogform(QWidget* parent, const dialogtemplate& form, const editfactory& makeedit = {});

    QWidget* control(int id) const;
    template <class W> W* control(int id) const { return qobject_cast<W*>(control(id)); }

    // Client size of the template in pixels.
    QSize size() const { return size_; }

private:
    QWidget* make(const controlentry& entry, QWidget* parent, const editfactory& makeedit);

    std::map<int, QWidget*> byid_;
    QButtonGroup* group_ = nullptr; // radio group being filled
    QSize size_;
};

// Makes an edit a display: read-only, without focus or caret, and without
// the white of a field that takes typing.
void make_display(QLineEdit* e);

// The program's icon, drawn for us (a small three-layer network).
class QIcon;
QIcon networkicon();
