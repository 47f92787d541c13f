// The help window: where it opens beside the main window, how it closes,
// and what its text says of the program's numbers.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "forms/helpwindow.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "textfiles/patternread.hpp"

class helptest : public windowtest {
    Q_OBJECT

    helpwindow* help() const { return window->findChild<helpwindow*>(); }

private slots:
    // Escape (wherever the focus is) and the Close button hide the window;
    // Help brings the same one back.
    void closes_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Close button") << false;
    }

    void closes()
    {
        QFETCH(bool, escape);
        window->command(menu_id::help);
        helpwindow* h = help();
        QVERIFY(h && h->isVisible());
        // Escape is the help window's own key: it must have the keyboard.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(h));
        h->browser()->setFocus();
        if (escape)
            QTest::keyClick(h->browser(), Qt::Key_Escape);
        else
            QTest::mouseClick(h->close_button(), Qt::LeftButton);
        QVERIFY(!h->isVisible());
        QVERIFY(window->isVisible());
        window->command(menu_id::help);
        QCOMPARE(help(), h);
        QVERIFY(h->isVisible());
    }

    // Beside the owner: right when it fits, else left, else overlapping on
    // the roomier side; wholly on the owner's screen, shrunk if need be.
    void opensbesideowner_data()
    {
        QTest::addColumn<QString>("owner"); // where on the screen: left, right, wide
        QTest::addColumn<int>("ownertop");  // from the screen's top; < 0: from its bottom
        QTest::addColumn<QSize>("helpsize");
        QTest::addColumn<QString>("side"); // right, left, over
        QTest::newRow("room on the right") << "left" << 20 << QSize(300, 200) << "right";
        QTest::newRow("room only on the left") << "right" << 20 << QSize(300, 200) << "left";
        QTest::newRow("room on neither side") << "wide" << 20 << QSize(300, 200) << "over";
        QTest::newRow("owner low on the screen") << "left" << -100 << QSize(300, 300) << "right";
        QTest::newRow("taller than the screen") << "left" << 0 << QSize(300, 5000) << "right";
        QTest::newRow("wider than the screen") << "left" << 20 << QSize(5000, 200) << "over";
    }

    void opensbesideowner()
    {
        QFETCH(QString, owner);
        QFETCH(int, ownertop);
        QFETCH(QSize, helpsize);
        QFETCH(QString, side);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int width = owner == "wide" ? screen.width() - 200 : 300;
        const int x = owner == "left"    ? screen.left()
                      : owner == "right" ? screen.right() - width - 10
                                         : screen.left() + 40;
        const int y = ownertop >= 0 ? screen.top() + ownertop : screen.bottom() + ownertop;
        QWidget o;
        o.setGeometry(x, y, width, 150);
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        helpwindow h(&o);
        h.resize(helpsize);
        h.show_index();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        const QRect frame = h.frameGeometry(), ownerframe = o.frameGeometry();
        const auto shown = [&] {
            return QStringLiteral("help %1,%2 %3x%4 owner %5,%6 %7x%8 screen %9x%10")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(ownerframe.x())
                .arg(ownerframe.y())
                .arg(ownerframe.width())
                .arg(ownerframe.height())
                .arg(screen.width())
                .arg(screen.height());
        };
        QVERIFY2(screen.contains(frame), qPrintable(shown()));
        if (side == "right") QVERIFY2(frame.left() > ownerframe.right(), qPrintable(shown()));
        if (side == "left") QVERIFY2(frame.right() < ownerframe.left(), qPrintable(shown()));
        if (side == "over") {
            QVERIFY2(frame.intersects(ownerframe), qPrintable(shown()));
            // Against the screen's edge on the side with more room, where
            // it hides least of the owner.
            if (screen.right() - ownerframe.right() >= ownerframe.left() - screen.left())
                QCOMPARE(frame.right(), screen.right());
            else
                QCOMPARE(frame.left(), screen.left());
        }
        // Level with the owner where the screen leaves room for that.
        if (ownertop > 0 && frame.height() < screen.height() - ownertop)
            QCOMPARE(frame.top(), ownerframe.top());
    }

    // Where the help file is looked for, from a program in prefix/bin:
    // beside it (a build), in prefix/share/gnat3 (installed), in the current
    // folder; the first found wins.
    void findsthefile_data()
    {
        QTest::addColumn<QStringList>("copies"); // folders holding a copy
        QTest::addColumn<QString>("found");      // empty: none found
        QTest::newRow("beside the program") << QStringList{"prefix/bin"} << "prefix/bin";
        QTest::newRow("installed") << QStringList{"prefix/share/gnat3"} << "prefix/share/gnat3";
        QTest::newRow("current folder") << QStringList{"work"} << "work";
        QTest::newRow("beside before installed")
            << QStringList{"prefix/bin", "prefix/share/gnat3", "work"} << "prefix/bin";
        QTest::newRow("installed before current")
            << QStringList{"prefix/share/gnat3", "work"} << "prefix/share/gnat3";
        QTest::newRow("another prefix's share") << QStringList{"other/share/gnat3"} << "";
    }

    void findsthefile()
    {
        QFETCH(QStringList, copies);
        QFETCH(QString, found);
        const QDir root(dir->path());
        for (const char* folder : {"prefix/bin", "work"})
            QVERIFY(root.mkpath(folder));
        for (const QString& folder : copies) {
            QVERIFY(root.mkpath(folder));
            write_file(path(folder + "/gnathlp3.hlp"), "<h2>Help</h2>");
        }
        QVERIFY(QDir::setCurrent(root.filePath("work")));
        const QString result = helpwindow::find_help_file(root.filePath("prefix/bin"));
        if (found.isEmpty())
            QVERIFY2(result.isEmpty(), qPrintable(result));
        else
            QCOMPARE(QFileInfo(result).canonicalFilePath(),
                     QFileInfo(root.filePath(found + "/gnathlp3.hlp")).canonicalFilePath());
    }

    // A help window still open stays where the user put it; one closed
    // opens beside its owner again.
    void reopens()
    {
        window->command(menu_id::help);
        helpwindow* h = help();
        QVERIFY(QTest::qWaitForWindowExposed(h));
        const QPoint beside = h->pos();
        const QPoint moved = beside + QPoint(-30, 40);
        h->move(moved);
        window->command(menu_id::help);
        QCOMPARE(h->pos(), moved);
        h->close();
        window->command(menu_id::help);
        QCOMPARE(h->pos(), beside);
    }

    // The numbers the help gives are the program's, wherever it gives them:
    // a new network's rate and momentum, the Training parameters dialog's
    // starting values, the epoch limit they make and the pattern limit; and
    // the parameters panel is empty after New, as the help says.
    void helpagreeswiththeprogram()
    {
        QTextDocument doc;
        doc.setHtml(QString::fromStdString(read_file(help_file_source())));
        const QString text = doc.toPlainText().simplified();
        const trainparams start = work().trainparams(); // what the dialog starts with
        new_net(2, 2, 1);
        const backpropnet& net = *work().three_layer();
        // Each lead-in, and what must follow it every time.
        const std::pair<QString, QString> statements[] = {
            {"small random weights, learning rate",
             QStringLiteral("small random weights, learning rate %1 and momentum %2")
                 .arg(net.learnrate)
                 .arg(net.momentum)},
            {"starts with learning rate",
             QStringLiteral("starts with learning rate %1, momentum %2, maximum error %3 and "
                            "maximum iterations %4")
                 .arg(start.learnrate)
                 .arg(start.momentum)
                 .arg(start.maxerror)
                 .arg(start.maxiterations)},
            {"with the defaults)",
             QStringLiteral("(%1 with the defaults)").arg(start.maxiterations + 1)},
            {"may hold at most",
             QStringLiteral("may hold at most %1 patterns").arg(max_pattern_lines)},
        };
        for (const auto& [leadin, whole] : statements) {
            QVERIFY2(text.contains(whole), qPrintable(whole));
            QVERIFY2(text.count(leadin) == text.count(whole), qPrintable(leadin));
        }
        QVERIFY(text.contains("stays empty until the training parameters are applied"));
        for (int id : {allin_id::learn_rate, allin_id::momentum, allin_id::max_error,
                       allin_id::max_iterations})
            QVERIFY(window->control<QLineEdit>(id)->text().isEmpty());
    }
};

QTEST_MAIN(helptest)
#include "help_test.moc"
