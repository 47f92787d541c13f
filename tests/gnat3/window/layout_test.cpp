// The window's layout: the template's area keeps its design size while the
// panes below take the rest, and the whole window fits a small screen.

#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

#include "gnat3/support/windowfixture.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/resultsview.hpp"
#include "panes/viewpanes.hpp"
#include "panes/weightview.hpp"

class layouttest : public windowtest {
    Q_OBJECT

    QList<QWidget*> panes() const
    {
        return {window->curve_pane(), window->network_pane(), window->results_pane()};
    }
    // A widget's rectangle in the window's coordinates.
    QRect in_window(const QWidget* w) const
    {
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    }
    // Presses on a splitter's handle, moves by `by` and lets go, as a user
    // drags it.
    static void drag(QSplitter* splitter, int handle, QPoint by)
    {
        QWidget* h = splitter->handle(handle);
        const QPoint from = h->rect().center();
        QTest::mousePress(h, Qt::LeftButton, {}, from);
        QTest::mouseMove(h, from + by);
        QTest::mouseRelease(h, Qt::LeftButton, {}, from + by);
    }
    // The splitter a pane's place is in: its own parent, or for a pane in
    // a tab group the tab group's.
    static QSplitter* splitter_of(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* splitter = qobject_cast<QSplitter*>(w->parentWidget())) return splitter;
        return nullptr;
    }

private slots:
    // 1280 x 720 less a title bar, at scale 1 and (as a second run of this
    // test) at scale 2 on a 2560 x 1440 screen, which has the same room in
    // logical pixels.
    void smallestwindowfitsasmallscreen()
    {
        const QSize least = window->minimumSizeHint();
        QVERIFY2(least.width() <= 1280 && least.height() <= 720 - 40,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        for (QWidget* pane : panes())
            QVERIFY(pane->minimumSize().boundedTo(QSize(120, 80)) == pane->minimumSize());
    }

    // At the least size the window allows, nothing overlaps and every pane
    // is there with its least room, inside the window.
    void smallestwindowshowseverythingapart()
    {
        window->resize(window->minimumSizeHint());
        QTest::qWait(0);
        QCOMPARE(window->size(), window->minimumSizeHint());
        const QRect templ = in_window(window->template_area());
        QCOMPARE(templ.topLeft(), QPoint(0, window->menuBar()->height()));
        QVERIFY(!in_window(window->menuBar()).intersects(templ));
        QList<QRect> seen = {templ};
        for (QWidget* pane : panes()) {
            const QRect r = in_window(pane);
            QVERIFY2(pane->isVisible() && r.width() >= 120 && r.height() >= 80,
                     qPrintable(pane->metaObject()->className()));
            QVERIFY(window->rect().contains(r));
            for (const QRect& other : seen)
                QVERIFY2(!r.intersects(other), qPrintable(pane->metaObject()->className()));
            seen << r;
        }
    }

    // A larger window gives all its extra room to the panes; the template's
    // area keeps its size and its place at the top left.
    void largerwindowgrowsthepanesonly_data()
    {
        QTest::addColumn<QSize>("extra");
        QTest::newRow("wider") << QSize(400, 0);
        QTest::newRow("higher") << QSize(0, 300);
        QTest::newRow("both") << QSize(500, 350);
    }
    void largerwindowgrowsthepanesonly()
    {
        QFETCH(QSize, extra);
        window->resize(window->minimumSizeHint());
        QTest::qWait(0);
        const QRect templ = in_window(window->template_area());
        QSize panes_before;
        for (QWidget* pane : panes())
            panes_before = QSize(panes_before.width() + pane->width(), pane->height());
        window->resize(window->minimumSizeHint() + extra);
        QTest::qWait(0);
        QCOMPARE(in_window(window->template_area()), templ);
        QSize panes_after;
        for (QWidget* pane : panes())
            panes_after = QSize(panes_after.width() + pane->width(), pane->height());
        QCOMPARE(panes_after, panes_before + extra);
    }

    // The panes are side by side in a splitter whose handles the user drags:
    // one pane widens as its neighbour narrows, and dragged to the end a
    // pane collapses, its handle still there to drag it back.
    void userdragsthesplitter()
    {
        window->resize(window->minimumSizeHint() + QSize(400, 200));
        QTest::qWait(0);
        QSplitter* side = splitter_of(window->curve_pane());
        QVERIFY(side);
        QCOMPARE(splitter_of(window->network_pane()), side);
        QCOMPARE(splitter_of(window->results_pane()), side);
        const int curve = window->curve_pane()->width();
        const int weights = window->network_pane()->width();
        drag(side, 1, QPoint(50, 0));
        QCOMPARE(window->curve_pane()->width(), curve + 50);
        QCOMPARE(window->network_pane()->width(), weights - 50);

        drag(side, 2, QPoint(2000, 0));
        QCOMPARE(side->sizes().at(2), 0);
        QVERIFY(side->handle(2)->isVisible());
        drag(side, 2, QPoint(-200, 0));
        QVERIFY(window->results_pane()->isVisible());
        QVERIFY(window->results_pane()->width() >= 120);
    }
};

QTEST_MAIN(layouttest)
#include "layout_test.moc"
