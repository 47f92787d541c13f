// What the window remembers between runs: geometry, the panes' splitter, the
// file dialogs' folders and the recent networks and data files, which the
// File menu opens again.

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <sys/stat.h>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/viewpanes.hpp"
#include "window/recentmenu.hpp"
#include "window/windowarea.hpp"
#include "window/windowsettings.hpp"

class settingstest : public windowtest {
    Q_OBJECT

    scriptedprompts* nextscript = nullptr;

    // The window of the next run, reading what this one kept.
    std::unique_ptr<neuralnetwindow> next_window()
    {
        auto p = std::make_unique<scriptedprompts>();
        nextscript = p.get();
        auto w = make_window(std::move(p));
        w->show();
        return w;
    }
    // A folder of the test's folder, made.
    std::string folder(const QString& name)
    {
        QDir(dir->path()).mkpath(name);
        return path(name);
    }
    // The sizes of the client area's splitters: the columns', then the
    // curve's and the results'.
    static QList<int> splitter_sizes(neuralnetwindow& w)
    {
        return w.client_area()->columns()->sizes() + w.client_area()->beside()->sizes();
    }
    // The name each kind's file dialog starts from, the dialog cancelled.
    static std::string start_of(neuralnetwindow& w, scriptedprompts& s, int command)
    {
        s.choose_file_with({"", false});
        w.command(command);
        return s.filedialogs.back().start;
    }
    void save_as(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

private slots:
    // One window's size, splitter, folders and recent files are the next
    // one's; the training parameters are not kept.
    void settingsreachthenextwindow()
    {
        seed_random(3);
        new_net(2, 2, 1);
        const std::string nets = folder("nets"), data = folder("data"), logs = folder("logs");
        write_file(data + "/xor.dat", read_file(example_file("xor.dat")));
        choose_files(data + "/xor.dat", logs + "/xor.log");
        save_as(nets + "/xor.ann");
        // Larger than the least, within the (800-pixel) test screen.
        const QSize room = window->screen()->availableGeometry().size() - window->minimumSizeHint();
        window->resize(window->minimumSizeHint() + QSize(std::min(123, room.width()), 45));
        window->client_area()->columns()->setSizes({window->template_area()->width() + 200, 100});
        window->client_area()->beside()->setSizes({100, 200});
        const QList<int> sizes = splitter_sizes(*window);
        const QSize size = window->size();
        const double rate = work().trainparams().learnrate;
        work().trainparams().learnrate = rate / 2;
        window->closelogfile();
        QVERIFY(window->close());

        auto next = next_window();
        QCOMPARE(next->size(), size);
        QCOMPARE(splitter_sizes(*next), sizes);
        QCOMPARE(next->remembered()->recent_networks()->names(),
                 QStringList{QString::fromStdString(nets + "/xor.ann")});
        QCOMPARE(next->remembered()->recent_data()->names(),
                 QStringList{QString::fromStdString(data + "/xor.dat")});
        QCOMPARE(start_of(*next, *nextscript, menu_id::open_net), nets + "/*.ann");
        QCOMPARE(start_of(*next, *nextscript, menu_id::data_file), data + "/*.dat");
        QCOMPARE(start_of(*next, *nextscript, menu_id::log_file), logs + "/*.log");
        QCOMPARE(next->session().trainparams().learnrate, rate);
        QCOMPARE(nextscript->pending(), std::size_t{0});
    }

    // A window closed with a pane enlarged comes back with every pane, at
    // the sizes they had before the pane was enlarged.
    void enlargedpaneisnotremembered()
    {
        window->client_area()->columns()->setSizes({window->template_area()->width() + 100, 100});
        window->client_area()->beside()->setSizes({150, 150});
        const QList<int> sizes = splitter_sizes(*window);
        window->client_area()->enlarge(window->results_tabs());
        QVERIFY(!window->template_area()->isVisible());
        QVERIFY(window->close());

        auto next = next_window();
        QCOMPARE(next->client_area()->enlarged(), static_cast<QWidget*>(nullptr));
        QVERIFY(next->template_area()->isVisible());
        QVERIFY(next->curve_pane()->isVisible());
        QCOMPARE(splitter_sizes(*next), sizes);
    }

    // What the settings hold for the panes but this layout did not write
    // (the one splitter of the older side-by-side panes, or anything else)
    // is left alone: the room is shared as for a first start.
    void splitterstatesnotoursareleftalone_data()
    {
        QTest::addColumn<QByteArray>("state");
        QSplitter older;
        for (int k = 0; k < 3; ++k)
            older.addWidget(new QWidget);
        older.setSizes({300, 100, 200});
        QTest::newRow("older layout") << older.saveState();
        QTest::newRow("other bytes") << QByteArray("\x72\x6f\x6f\x6d\x00\x01", 6);
        QTest::newRow("empty") << QByteArray();
    }
    void splitterstatesnotoursareleftalone()
    {
        QFETCH(QByteArray, state);
        QVERIFY(window->close());
        const QByteArray geometry = QSettings(QStringLiteral("gnat"), QStringLiteral("gnat3"))
                                        .value(QStringLiteral("window/geometry"))
                                        .toByteArray();
        QVERIFY(!geometry.isEmpty());
        auto fresh = next_window();
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        const QList<int> shared = splitter_sizes(*fresh);
        fresh->close();
        QSettings(QStringLiteral("gnat"), QStringLiteral("gnat3"))
            .setValue(QStringLiteral("window/panes"), state);

        auto next = next_window();
        QVERIFY(QTest::qWaitForWindowExposed(next.get()));
        QCOMPARE(next->size(), fresh->size());
        QCOMPARE(splitter_sizes(*next), shared);
        QVERIFY(!next->client_area()->restore_state(state));
    }

    // A window kept larger than this screen comes back within it.
    void geometryisclampedtothescreen()
    {
        window->resize(4000, 3000);
        QVERIFY(window->close());
        auto next = next_window();
        const QSize room = next->screen()->availableGeometry().size();
        QVERIFY(next->width() <= std::max(room.width(), next->minimumSizeHint().width()));
        QVERIFY(next->height() <= std::max(room.height(), next->minimumSizeHint().height()));
    }

    // The latest first, each once, at most six.
    void recentlistkeepsthelatest()
    {
        recentmenu list(
            QStringLiteral("Recent"), [](const QString&) {}, nullptr);
        QVERIFY(!list.isEnabled());
        for (int k = 1; k <= 8; ++k)
            list.add(QStringLiteral("/f%1").arg(k));
        list.add(QStringLiteral("/f5"));
        QCOMPARE(list.names(), (QStringList{"/f5", "/f8", "/f7", "/f6", "/f4", "/f3"}));
        QCOMPARE(list.actions().size(), 6);
        QVERIFY(list.isEnabled());
    }

    // A recent item opens its file as Open or the data Open would have after
    // their dialogs; one whose file is gone, or is now a FIFO or a folder,
    // is told for what it is and taken off the list.
    void recentitemopensortells_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("becomes");
        QTest::addColumn<QString>("told");
        QTest::newRow("network") << true << "" << "";
        QTest::newRow("data file") << false << "" << "";
        QTest::newRow("network gone") << true << "gone" << " no longer exists; it is taken off the list.";
        QTest::newRow("data file gone") << false << "gone" << " no longer exists; it is taken off the list.";
        QTest::newRow("network now a FIFO") << true << "fifo" << " is a FIFO; it is taken off the list.";
        QTest::newRow("data file now a folder") << false << "folder" << " is a folder; it is taken off the list.";
    }
    void recentitemopensortells()
    {
        QFETCH(bool, network);
        QFETCH(QString, becomes);
        QFETCH(QString, told);
        const bool gone = !becomes.isEmpty();
        seed_random(3);
        new_net(2, 2, 1);
        const std::string net = path("kept.ann"), data = path("kept.dat");
        save_as(net);
        write_file(data, read_file(example_file("xor.dat")));
        script->choose_file_with({data, true});
        window->command(menu_id::data_file);
        // Another network and no data file, so that the item's work shows.
        new_net(3, 2, 1);
        window->closedatafile();

        const std::string name = network ? net : data;
        if (gone) QVERIFY(QFile::remove(QString::fromStdString(name)));
        if (becomes == QStringLiteral("fifo")) QCOMPARE(::mkfifo(name.c_str(), 0600), 0);
        if (becomes == QStringLiteral("folder")) QVERIFY(QDir().mkdir(QString::fromStdString(name)));
        recentmenu* list =
            network ? window->remembered()->recent_networks() : window->remembered()->recent_data();
        QCOMPARE(list->names().front().toStdString(), name);
        const std::size_t dialogs = script->filedialogs.size();
        if (gone) script->answer(boxanswer::ok);
        list->actions().front()->trigger();
        QCOMPARE(script->filedialogs.size(), dialogs); // no dialog: the item is the answer
        if (gone) {
            QCOMPARE(script->messages.back().text, QString::fromStdString(name) + told);
            QVERIFY(!list->names().contains(QString::fromStdString(name)));
            QCOMPARE(work().three_layer()->ninput, 3);
            QVERIFY(!work().files().dataspecified());
        } else if (network) {
            QCOMPARE(work().netfilename(), net);
            QCOMPARE(work().three_layer()->ninput, 2);
        } else {
            QCOMPARE(work().files().datafilename(), data);
        }
    }
};

QTEST_MAIN(settingstest)
#include "settings_test.moc"
