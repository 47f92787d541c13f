// Files handed to gnat3 at start: each taken for what its content says.

#include <QLineEdit>
#include <QTest>
#include <sys/stat.h>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "networkfiles/networkfile.hpp"
#include "window/startfiles.hpp"

class startfilestest : public windowtest {
    Q_OBJECT

private slots:
    void kindoffile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("a network file") << "net.ann" << int(filekind::network);
        QTest::newRow("a network file by another name") << "net.dat" << int(filekind::network);
        QTest::newRow("a network with a table's encoding") << "encoded.ann" << int(filekind::network);
        QTest::newRow("a network of two hidden layers") << "deep.ann" << int(filekind::network);
        QTest::newRow("a pattern file") << "xor.dat" << int(filekind::patterns);
        QTest::newRow("a table") << "iris.csv" << int(filekind::table);
        QTest::newRow("a network named as a table") << "net.csv" << int(filekind::network);
        QTest::newRow("one byte") << "one.ann" << int(filekind::patterns);
        QTest::newRow("missing") << "missing.ann" << int(filekind::unreadable);
        QTest::newRow("a folder") << "sub" << int(filekind::unreadable);
        // A FIFO with no writer must be reported unreadable without opening it for reading, or the
        // check would block here.
        QTest::newRow("a FIFO, never waited on") << "fifo" << int(filekind::unreadable);
    }

    // The kind is compared as an int because the data column holds it as one; each row's file is
    // made fresh by makefiles just before the check.
    void kindoffile()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        makefiles();
        QCOMPARE(int(kind_of_file(path(name))), kind);
    }

    // A network opens as with File > Open, a pattern file becomes the data
    // file, and a file that cannot be read is told.
    void opensthefilesgiven()
    {
        makefiles();
        // One OK is queued for the single box that missing.ann raises; the count of one message
        // below shows that the other two files raise none.
        script->answer(boxanswer::ok);
        // missing.ann sits between the two good files, so this also shows that a failure does not
        // stop the files after it from opening.
        open_start_files(*window, {path("net.ann"), path("missing.ann"), path("xor.dat")});
        QVERIFY(work().network());
        // 3 is the hidden count given to the backpropnet that makefiles wrote as net.ann.
        QCOMPARE(work().three_layer()->nhidden, 3);
        QCOMPARE(work().netfilename(), path("net.ann"));
        QCOMPARE(window->control<QLineEdit>(allin_id::net_name)->text(),
                 QString::fromStdString(path("net.ann")));
        QVERIFY(work().files().dataspecified());
        QCOMPARE(work().files().datafilename(), path("xor.dat"));
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text,
                 "Could not open " + QString::fromStdString(path("missing.ann")));
    }

    // A network of several hidden layers opens as one too.
    void opensalayerednetwork()
    {
        makefiles();
        open_start_files(*window, {path("deep.ann")});
        QVERIFY(work().network());
        // 4 layers come from the sizes {2, 3, 3, 1} written to deep.ann.
        QCOMPARE(work().network()->layer_count(), 4);
        QCOMPARE(work().netfilename(), path("deep.ann"));
        // Only a network was given, so no data file is set.
        QVERIFY(!work().files().dataspecified());
    }

private:
    // mkdir and mkfifo fail when their names exist, so this must run in a folder that holds no sub
    // or fifo yet.
    void makefiles()
    {
        const backpropnet net(2, 3, 1, 0.5, 0.5);
        QVERIFY(write_network_file(path("net.ann"), net).ok);
        // net.dat and net.csv copy net.ann's bytes under other extensions, so their rows show that
        // content, not name, decides the kind.
        write_file(path("net.dat"), read_file(path("net.ann")));
        tableencoding e;
        e.columns = {{"x", encodedcolumn::role::feature, {"a", "b"}, {}},
                     {"y", encodedcolumn::role::target, {}, {columnscaling::kind::minmax, 1, 2}}};
        QVERIFY(write_network_file(path("encoded.ann"), net, &e).ok);
        const std::int16_t sizes[] = {2, 3, 3, 1};
        // There is one transfer per layer after the input, so four sizes take three transfers.
        const std::uint8_t transfers[] = {relu_signal, relu_signal, sigmoid_signal};
        QVERIFY(write_network_file(path("deep.ann"), layerednet(sizes, transfers, 0.5, 0.5)).ok);
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        // A single byte is too short to be a network, and its row expects it to be taken as
        // patterns.
        write_file(path("one.ann"), "\x8a");
        write_file(path("iris.csv"), "a,b\n1,2\n");
        write_file(path("net.csv"), read_file(path("net.ann")));
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        QCOMPARE(::mkfifo(path("fifo").c_str(), 0600), 0);
    }
};

QTEST_MAIN(startfilestest)
#include "startfiles_test.moc"
