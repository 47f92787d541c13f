#include "forms/dialogform.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"

namespace {

// A bitmap button shows the style's picture for what it does.
QIcon standard_picture(int id)
{
    const auto pixmap =
        id == dialog_id::ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton;
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

dialogunits::dialogunits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The average width of the 52 letters, as dialog units have always used.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    charwidth_ = metrics.horizontalAdvance(letters) / 52.0;
    charheight_ = metrics.height();
}

int dialogunits::x(int units) const
{
    return static_cast<int>(std::lround(units * charwidth_ / 4));
}
int dialogunits::y(int units) const
{
    return static_cast<int>(std::lround(units * charheight_ / 8));
}

QRect dialogunits::rect(int left, int top, int cx, int cy) const
{
    // Both edges from dialog units, so that neighbours meet where the
    // template says, whatever the rounding.
    const int l = x(left), t = y(top);
    return QRect(l, t, x(left + cx) - l, y(top + cy) - t);
}

dialogform::dialogform(QWidget* parent, const dialogtemplate& form, const editfactory& makeedit)
{
    const dialogunits units(parent->font());
    size_ = QSize(units.x(form.cx), units.y(form.cy));
    std::vector<QWidget*> frames;
    for (const controlentry& entry : form.controls) {
        QWidget* w = make(entry, parent, makeedit);
        w->setGeometry(units.rect(entry.x, entry.y, entry.cx, entry.cy));
        if (entry.style & controlstyle::disabled) w->setEnabled(false);
        if (entry.style & controlstyle::hidden) w->hide();
        if (entry.id != noid) {
            w->setObjectName(QStringLiteral("c%1").arg(entry.id));
            byid_.try_emplace(entry.id, w);
        }
        if (entry.kind == controlkind::frame || entry.kind == controlkind::titledframe ||
            entry.kind == controlkind::divider)
            frames.push_back(w);
    }
    // Frames surround controls made before them; keep them behind everything.
    for (QWidget* f : frames)
        f->lower();
}

QWidget* dialogform::control(int id) const
{
    const auto it = byid_.find(id);
    return it == byid_.end() ? nullptr : it->second;
}

void make_display(QLineEdit* e)
{
    // Read-only to the eye as well: no focus, no caret, the window's colour.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette look = e->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    e->setPalette(look);
}

QWidget* dialogform::make(const controlentry& entry, QWidget* parent, const editfactory& makeedit)
{
    const QString text = qt_text(entry.text);
    const bool centred = entry.style & controlstyle::centred;
    switch (entry.kind) {
    case controlkind::edit: {
        QLineEdit* e = makeedit ? makeedit(entry, parent) : nullptr;
        if (!e) e = new QLineEdit(parent);
        e->setText(text);
        if (entry.style & controlstyle::readonly) make_display(e);
        e->setFrame(entry.style & controlstyle::bordered);
        if (centred) e->setAlignment(Qt::AlignCenter);
        // A display keeps its text visible: no inner margins eaten by the frame.
        e->setTextMargins(0, 0, 0, 0);
        return e;
    }
    case controlkind::button:
    case controlkind::bitmapbutton: {
        auto* b = new QPushButton(text, parent);
        if (entry.kind == controlkind::bitmapbutton) b->setIcon(standard_picture(entry.id));
        if (entry.style & controlstyle::defaultbutton) b->setDefault(true);
        return b;
    }
    case controlkind::statictext: {
        auto* l = new QLabel(text, parent);
        // Centred vertically: a label then lines up with the edit beside it,
        // whatever the font's height.
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        return l;
    }
    case controlkind::frame: {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    }
    case controlkind::titledframe: {
        auto* g = new QGroupBox(text, parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    case controlkind::divider: {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        return f;
    }
    case controlkind::checkbox: return new QCheckBox(text, parent);
    case controlkind::radiobutton: {
        auto* r = new QRadioButton(text, parent);
        // Groups are explicit: all radio buttons share one parent here.
        r->setAutoExclusive(false);
        if ((entry.style & controlstyle::groupstart) || !group_) {
            group_ = new QButtonGroup(parent);
            group_->setExclusive(true);
        }
        group_->addButton(r, entry.id);
        return r;
    }
    case controlkind::icon: {
        auto* l = new QLabel(parent);
        const dialogunits units(parent->font());
        const int side = std::min(units.x(entry.cx), units.y(entry.cy));
        l->setPixmap(networkicon().pixmap(side, side));
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    }
    return new QWidget(parent);
}

// The resource is compiled into a static library: register it by hand.
static void load_resources() { Q_INIT_RESOURCE(gnat3); }

QIcon networkicon()
{
    static const bool loaded = (load_resources(), true);
    (void)loaded;
    return QIcon(QStringLiteral(":/networkicon.png"));
}
