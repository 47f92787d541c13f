// The window's title: the network's file by name, and the mark of unsaved
// changes following the session through New, changes, Save As, Save and Open.

#include <QTest>
#include <QWindow>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"

class titletest : public windowtest {
    Q_OBJECT

    // The title as the desktop shows it ([*] replaced by the mark or by
    // nothing).
    QString shown() const { return window->windowHandle()->title(); }

    void save_as(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

    // A command number that none has: the window only brings its controls
    // up to date.
    static constexpr int no_change = -1;

private slots:
    void titlefollowsthefileandthechanges()
    {
        QCOMPARE(shown(), QStringLiteral("Backpropagation Network"));
        seed_random(3);
        new_net(2, 2, 1);
        QCOMPARE(shown(), QStringLiteral("Backpropagation Network"));
        QVERIFY(!window->isWindowModified());

        train_while([] {}); // training changes the network
        QVERIFY(window->isWindowModified());
        QCOMPARE(shown(), QStringLiteral("Backpropagation Network*"));

        save_as(path("xor.ann"));
        QCOMPARE(shown(), QStringLiteral("xor.ann \u2014 Backpropagation Network"));
        QCOMPARE(window->windowFilePath().toStdString(), path("xor.ann"));
        QVERIFY(!window->isWindowModified());

        work().set_changed(true); // as a Train leaves it
        window->command(no_change);
        QVERIFY(window->isWindowModified());
        QCOMPARE(shown(), QStringLiteral("xor.ann* \u2014 Backpropagation Network"));
        window->command(menu_id::save_net);
        QVERIFY(!window->isWindowModified());

        // A save that fails keeps the mark: the changes are nowhere yet.
        work().set_changed(true);
        write_file(path("plain"), "x");
        script->choose_file_with({path("plain/b.ann"), true});
        script->answer(boxanswer::ok);
        window->command(menu_id::save_as);
        QVERIFY(window->isWindowModified());
        work().set_changed(false);

        // New forgets the file; Open names the file read.
        script_new_net(*script, 2, 2, 1);
        window->command(menu_id::new_net);
        QCOMPARE(shown(), QStringLiteral("Backpropagation Network"));
        QVERIFY(window->windowFilePath().isEmpty());
        script->choose_file_with({path("xor.ann"), true});
        window->command(menu_id::open_net);
        QCOMPARE(shown(), QStringLiteral("xor.ann \u2014 Backpropagation Network"));
        QVERIFY(!window->isWindowModified());
    }
};

QTEST_MAIN(titletest)
#include "title_test.moc"
