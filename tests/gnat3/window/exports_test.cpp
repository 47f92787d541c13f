// Every file a window command exports (the curve, the results, a pane's
// picture) is written one way: never over a file the session uses, only
// onto a regular file or a new one, and whole or not at all.

#include <QAction>
#include <QTest>
#include <sys/stat.h>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/errorcurveview.hpp"
#include "support/file_size_limit.hpp"

namespace {

enum exportkind { curve, results, picture };

} // namespace

class exportstest : public windowtest {
    Q_OBJECT

    // New 2-2-1 from a seed, xor.dat and a log, a short Train: a curve and
    // results to export, the log open.
    void trained()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        write_file(path("check.dat"), read_file(example_file("xor.dat")));
        seed_random(3);
        new_net(2, 2, 1);
        choose_files(path("xor.dat"), path("train.log"));
        script->choose_file_with({path("check.dat"), true});
        window->command(ownitem_id::check_file);
        work().trainparams().maxiterations = 9;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        script->choose_file_with({path("net.ann"), true});
        window->command(menu_id::save_as);
        QCOMPARE(status(), QStringLiteral("Net saved"));
    }

    // The export of the kind given, to name; a box it shows is answered OK.
    void exportto(int kind, const std::string& name, bool box = false)
    {
        script->choose_file_with({name, true});
        if (box) script->answer(boxanswer::ok);
        if (kind == curve) {
            window->command(ownitem_id::export_curve);
        } else if (kind == results) {
            window->command(ownitem_id::export_results);
        } else {
            QAction* item = nullptr;
            for (QAction* a : window->curve_pane()->actions())
                if (a->text() == QStringLiteral("Export as PNG...")) item = a;
            QVERIFY(item);
            item->trigger();
        }
    }

    static void addkinds(const char* what, const char* target, const char* use)
    {
        for (auto [kind, name] : {std::pair{curve, "curve"}, std::pair{results, "results"},
                                  std::pair{picture, "picture"}})
            QTest::newRow((std::string(name) + ", " + what).c_str()) << int(kind) << target << use;
    }

private slots:
    // The log's later lines would go into a deleted file, the data file
    // would become a CSV: every export refuses the files in use.
    void exportsrefusethefilesinuse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("use");
        addkinds("onto the log", "train.log", "log file");
        addkinds("onto the data file", "xor.dat", "data file");
        addkinds("onto the check file", "check.dat", "check file");
        addkinds("onto the network's file", "net.ann", "network file");
    }

    void exportsrefusethefilesinuse()
    {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QString, use);
        trained();
        const std::string bytes = read_file(path(target));
        exportto(kind, path(target), true);
        QCOMPARE(script->messages.back().text,
                 QString::fromStdString("Nothing was written: " + path(target) + " is the ") + use +
                     QStringLiteral(" in use."));
        QCOMPARE(read_file(path(target)), bytes);
        QVERIFY(!status().contains(QStringLiteral("written")));
    }

    // A FIFO is refused without a wait for a reader that never comes.
    void exportsrefuseafifo_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("curve") << int(curve);
        QTest::newRow("results") << int(results);
        QTest::newRow("picture") << int(picture);
    }

    void exportsrefuseafifo()
    {
        QFETCH(int, kind);
        trained();
        QCOMPARE(::mkfifo(path("out.fifo").c_str(), 0600), 0);
        exportto(kind, path("out.fifo"), true);
        QVERIFY(script->messages.back().text.startsWith(
            QString::fromStdString("Could not write " + path("out.fifo"))));
        QVERIFY(!status().contains(QStringLiteral("written")));
    }

    // A disk that fills up during the export: the file that was there stays
    // whole, the failure is told and no success is claimed.
    void afailedexportkeepsthefilethere_data() { exportsrefuseafifo_data(); }

    void afailedexportkeepsthefilethere()
    {
        QFETCH(int, kind);
        trained();
        const std::string old(40, 'x');
        write_file(path("out.file"), old);
        with_file_size_limit(16, [&] { exportto(kind, path("out.file"), true); });
        QVERIFY(script->messages.back().text.startsWith(
            QString::fromStdString("Could not write " + path("out.file"))));
        QCOMPARE(read_file(path("out.file")), old);
        QVERIFY(!status().contains(QStringLiteral("written")));

        exportto(kind, path("out.file"));
        QVERIFY(status().endsWith(QString::fromStdString(" written to " + path("out.file"))));
        QVERIFY(read_file(path("out.file")) != old);
    }
};

QTEST_MAIN(exportstest)
#include "exports_test.moc"
