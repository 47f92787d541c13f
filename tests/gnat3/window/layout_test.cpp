// The window's layout: the template's area keeps its design size while the
// panes below take the rest, and the whole window fits a small screen.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/checkpanel.hpp"
#include "panes/confusionview.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/resultsview.hpp"
#include "panes/viewpanes.hpp"
#include "panes/weightview.hpp"
#include "window/windowarea.hpp"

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
    // The rows of a table wholly in sight, from the first one shown.
    static int rows_in_sight(const QTableView& t)
    {
        int n = 0;
        for (int r = t.rowAt(0); r >= 0 && r < t.model()->rowCount(); ++r) {
            if (t.rowViewportPosition(r) + t.rowHeight(r) > t.viewport()->height()) break;
            if (!t.isRowHidden(r)) ++n;
        }
        return n;
    }

private slots:
    // The figures below are pixels, and a row's height is its font's: Debian
    // prefers Noto Sans where it is installed, whose rows are a sixth taller.
    // The layout is measured with the font the project's setup installs.
    void initTestCase()
    {
        windowtest::initTestCase();
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("DejaVu Sans"));
        QApplication::setFont(font);
        QVERIFY2(QFontInfo(font).family() == QStringLiteral("DejaVu Sans"),
                 "DejaVu Sans (fonts-dejavu-core) is missing: run scripts/setup");
    }

    // 1280 x 720 less a title bar, at scale 1 and (as a second run of this
    // test) at scale 2 on a 2560 x 1440 screen, which has the same room in
    // logical pixels; and a screen 1024 pixels wide.
    void smallestwindowfitsasmallscreen()
    {
        const QSize least = window->minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 720 - 40,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        for (QWidget* pane : panes())
            QVERIFY(pane->minimumSize().boundedTo(QSize(120, 80)) == pane->minimumSize());
    }

    // At the size the window starts at on a laptop's screen, and on a
    // 2560 x 1440 screen at scale 2 (1280 x 720 logical pixels), the panes
    // show enough to work with: after iris is trained, at least fifteen rows
    // of its results in sight, and an error curve at least 250 pixels high.
    void startsizeshowsthepanes_data()
    {
        QTest::addColumn<QSize>("screen"); // available, in logical pixels
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("2560 x 1440 at scale 2") << QSize(1280, 720);
    }
    void startsizeshowsthepanes()
    {
        QFETCH(QSize, screen);
        window->client_area()->fit_window(*window, screen);
        QTest::qWait(0);
        QVERIFY(window->width() <= screen.width());
        QVERIFY(window->height() <= screen.height() - title_bar_allowance);
        seed_random(1);
        work().transferchoice() = {0, 1, 0, 0, 1, 0}; // sigmoid, sigmoid
        new_net(4, 5, 3);
        // From a deep folder: the rows in sight must not depend on where the
        // data file lives.
        const QString deep = QStringLiteral("a folder with a rather long name/and another below it/"
                                            "and a third one, to make the path long");
        QVERIFY(QDir(dir->path()).mkpath(deep));
        const QString iris = QString::fromStdString(path(deep + QStringLiteral("/iris.dat")));
        QVERIFY(QFile::copy(QString::fromStdString(example_file("iris.dat")), iris));
        choose_files(iris.toStdString(), path(QStringLiteral("iris.log")));
        trainparams& params = work().trainparams();
        params.learnrate = 0.3;
        params.momentum = 0.8;
        params.maxerror = 10;
        params.maxiterations = 2000;
        window->command(menu_id::train);
        QTest::qWait(0);
        const QTableView& table = *window->results_pane()->table();
        QCOMPARE(table.model()->rowCount(), 150);
        QCOMPARE(table.rowAt(0), 0);
        const int rows = rows_in_sight(table);
        const int curve = window->curve_pane()->height();
        const QString seen =
            QStringLiteral("window %1 x %2: %3 rows of %4 pixels in %5, curve %6 pixels high")
                .arg(window->width())
                .arg(window->height())
                .arg(rows)
                .arg(table.rowHeight(0))
                .arg(table.viewport()->height())
                .arg(curve);
        qInfo("%s", qPrintable(seen));
        QVERIFY2(rows >= 15, qPrintable(seen));
        QVERIFY2(curve >= 250, qPrintable(seen));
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
        QList<QRect> seen = {templ, in_window(window->check_panel())};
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

    // The panes take the room beside the template's area as well as below
    // it: the curve from the top of the client area, right of the check
    // panel, over the results down to its bottom; the network under the
    // template's area, from the left edge. The check panel is as high as
    // its texts, every one of them whole.
    void panestaketheroombesidethetemplate()
    {
        window->client_area()->fit_window(*window, QSize(1366, 768));
        QTest::qWait(0);
        const QRect client = in_window(window->client_area());
        const QRect templ = in_window(window->template_area());
        const QRect check = in_window(window->check_panel());
        const QRect curve = in_window(window->curve_pane());
        const QRect network = in_window(window->network_pane());
        const QRect results = in_window(window->results_tabs());
        QCOMPARE(check.top(), templ.top());
        QVERIFY(check.left() > templ.right());
        QVERIFY2(check.height() < templ.height(), qPrintable(QString::number(check.height())));
        for (const QLabel* label : window->check_panel()->findChildren<QLabel*>()) {
            QVERIFY(window->check_panel()->rect().contains(label->geometry()));
            if (label->wordWrap())
                QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
        QCOMPARE(curve.top(), client.top());
        QVERIFY(curve.left() > check.right());
        QCOMPARE(curve.right(), client.right());
        QCOMPARE(results.left(), curve.left());
        QVERIFY(results.top() > curve.bottom());
        QCOMPARE(results.bottom(), client.bottom());
        QCOMPARE(network.left(), client.left());
        QVERIFY(network.top() > templ.bottom());
        QCOMPARE(network.bottom(), client.bottom());
        QVERIFY(network.right() < curve.left());
    }

    // "Only wrong" sits in the corner of the results' tabs, beside the tab
    // it filters, so that the summary has the pane's whole width; it goes
    // while the confusion table is in front.
    void onlywrongsitsbesidetheresultstab()
    {
        QTabWidget& tabs = *window->results_tabs();
        QCheckBox* onlywrong = window->results_pane()->only_wrong();
        QCOMPARE(tabs.cornerWidget(), static_cast<QWidget*>(onlywrong));
        QVERIFY(onlywrong->isVisible());
        QCOMPARE(window->results_pane()->summary()->width(), window->results_pane()->width());
        tabs.setCurrentWidget(window->confusion_pane());
        QVERIFY(!onlywrong->isVisible());
        tabs.setCurrentWidget(window->results_pane());
        QVERIFY(onlywrong->isVisible());
    }

    // A larger window gives all its extra room to the panes: more width to
    // the column beside the template's area, more height to the network and
    // to the curve and results together. The template's area keeps its size
    // and its place at the top left.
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
        QWidget* curve = window->curve_pane();
        QWidget* network = window->network_pane();
        QWidget* results = window->results_tabs();
        const QSize network_before = network->size();
        const int beside_width = curve->width();
        const int beside_height = curve->height() + results->height();
        window->resize(window->minimumSizeHint() + extra);
        QTest::qWait(0);
        QCOMPARE(in_window(window->template_area()), templ);
        QCOMPARE(network->size(), network_before + QSize(0, extra.height()));
        QCOMPARE(curve->width(), beside_width + extra.width());
        QCOMPARE(results->width(), beside_width + extra.width());
        QCOMPARE(curve->height() + results->height(), beside_height + extra.height());
    }

    // Two splitters share the room, and the user drags their handles: the
    // one between the columns widens the network as the curve and results
    // narrow, but never narrows the left column below the template's area;
    // the one between the curve and the results heightens one as the other
    // loses as much, and dragged to the end collapses the results, its
    // handle still there to drag them back.
    void userdragsthesplitters()
    {
        window->client_area()->fit_window(*window, QSize(1366, 768));
        QTest::qWait(0);
        QSplitter* columns = window->client_area()->columns();
        QSplitter* beside = window->client_area()->beside();
        QCOMPARE(splitter_of(window->curve_pane()), beside);
        QCOMPARE(splitter_of(window->results_tabs()), beside);
        QCOMPARE(splitter_of(beside), columns);
        QCOMPARE(splitter_of(window->network_pane()), columns);
        QWidget* curve = window->curve_pane();
        QWidget* network = window->network_pane();
        QWidget* results = window->results_tabs();
        const int least = network->width();
        drag(columns, 1, QPoint(50, 0));
        QCOMPARE(network->width(), least + 50);
        drag(columns, 1, QPoint(-400, 0));
        QCOMPARE(network->width(), least);
        QCOMPARE(in_window(window->template_area()).width(), window->template_area()->width());
        QVERIFY(in_window(curve).left() > in_window(window->check_panel()).right());

        const int high = curve->height(), low = results->height();
        drag(beside, 1, QPoint(0, 50));
        QCOMPARE(curve->height(), high + 50);
        QCOMPARE(results->height(), low - 50);
        drag(beside, 1, QPoint(0, 2000));
        QCOMPARE(beside->sizes().at(1), 0);
        QVERIFY(beside->handle(1)->isVisible());
        drag(beside, 1, QPoint(0, -300));
        QVERIFY(window->results_pane()->isVisible());
        QVERIFY(window->results_pane()->height() >= 80);
    }

    // F11 belongs to the enlarging alone: no menu item or other action of
    // the window has it, and the help tells it.
    void enlargekeyisthewindowsown()
    {
        const QKeySequence key(windowarea::enlarge_key);
        QStringList holders;
        for (const QAction* a : window->findChildren<QAction*>())
            if (a->shortcuts().contains(key)) holders << a->text();
        QCOMPARE(holders.size(), 1);
        QVERIFY(read_file(help_file_source()).find("F11") != std::string::npos);
    }

    // Each group of panes can have the whole client area, and give it back
    // as it was: by a double-click on its tab (on the curve itself), by F11
    // after a click on the pane, or by its context menu's item.
    void paneenlargesandcomesback_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("way");
        const QString ways[] = {"double-click", "key", "menu"};
        const char* names[] = {"curve", "network", "results"};
        for (int g = 0; g < windowarea::group_count; ++g)
            for (const QString& way : ways)
                QTest::newRow(qPrintable(QString::fromLatin1(names[g]) + QLatin1Char(' ') + way))
                    << g << way;
    }
    void paneenlargesandcomesback()
    {
        QFETCH(int, group);
        QFETCH(QString, way);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        windowarea& area = *window->client_area();
        area.fit_window(*window, QSize(1366, 768));
        QTest::qWait(0);
        QWidget* groups[] = {window->curve_pane(), window->network_pane(), window->results_tabs()};
        QWidget* chosen = groups[group];
        // The pane a user points at: the curve, or a group's second tab.
        auto* tabs = qobject_cast<QTabWidget*>(chosen);
        if (tabs) tabs->setCurrentIndex(1);
        QWidget* pane = tabs ? tabs->currentWidget() : chosen;
        const auto press = [&] {
            if (way == QStringLiteral("double-click")) {
                if (tabs)
                    QTest::mouseDClick(tabs->tabBar(), Qt::LeftButton, {},
                                       tabs->tabBar()->tabRect(1).center());
                else
                    QTest::mouseDClick(pane, Qt::LeftButton, {}, pane->rect().center());
            } else if (way == QStringLiteral("key")) {
                QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::keySequence(window.get(), QKeySequence(windowarea::enlarge_key));
            } else {
                QAction* item = nullptr;
                for (QAction* a : pane->actions())
                    if (a->text().startsWith(QStringLiteral("&Enlarge pane")) ||
                        a->text().startsWith(QStringLiteral("Show &all panes")))
                        item = a;
                QVERIFY(item);
                QVERIFY(item->text().endsWith(QStringLiteral("\tF11")));
                item->trigger();
            }
        };
        const QList<int> columns = area.columns()->sizes(), beside = area.beside()->sizes();
        QList<QRect> before;
        for (QWidget* g : groups)
            before << in_window(g);
        const QRect templ = in_window(window->template_area());

        press();
        QTest::qWait(0);
        QCOMPARE(area.enlarged(), chosen);
        QCOMPARE(in_window(chosen), in_window(&area));
        QVERIFY(!window->template_area()->isVisible());
        QVERIFY(!window->check_panel()->isVisible());
        for (QWidget* g : groups)
            QCOMPARE(g->isVisible(), g == chosen);
        QCOMPARE(tabs ? tabs->currentIndex() : 1, 1);

        press();
        QTest::qWait(0);
        QCOMPARE(area.enlarged(), static_cast<QWidget*>(nullptr));
        QCOMPARE(in_window(window->template_area()), templ);
        QVERIFY(window->check_panel()->isVisible());
        QCOMPARE(area.columns()->sizes(), columns);
        QCOMPARE(area.beside()->sizes(), beside);
        for (int g = 0; g < windowarea::group_count; ++g)
            QCOMPARE(in_window(groups[g]), before[g]);
    }
};

QTEST_MAIN(layouttest)
#include "layout_test.moc"
