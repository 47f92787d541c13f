// Try an input and the table's units in the window: the item wants a
// network, the dialog shows the class a raw row is given and what is wrong
// with a row it cannot take, New drops the table's encoding, and a network
// with a number target shows and exports its answers in the table's units.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "forms/trydialog.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/resultsview.hpp"
#include "tables/importfiles.hpp"

namespace {

encodedcolumn column(std::string name, encodedcolumn::role use, std::vector<std::string> words,
                     columnscaling scaling = {})
{
    return {std::move(name), use, std::move(words), scaling};
}

// length (4.9 .. 6.9 to 0..1), colour (red, blue): 3 inputs; species: 2 outputs.
tableencoding flowers()
{
    using enum encodedcolumn::role;
    tableencoding e;
    e.columns = {column("length", feature, {}, {columnscaling::kind::minmax, 4.9, 6.9}),
                 column("colour", feature, {"red", "blue"}),
                 column("species", target, {"setosa", "versicolor"})};
    return e;
}

// x (0..1 as it is): 1 input; price (100 .. 300 to 0..1): 1 output.
tableencoding prices()
{
    using enum encodedcolumn::role;
    tableencoding e;
    e.columns = {column("x", feature, {}, {columnscaling::kind::none, 0, 0}),
                 column("price", target, {}, {columnscaling::kind::minmax, 100, 300})};
    return e;
}

} // namespace

class tryinputtest : public windowtest {
    Q_OBJECT

    // Try an input with the row typed and Try pressed; the answer shown.
    QString try_row(const QString& row)
    {
        QString shown;
        script->run_dialog_with([&](QDialog& d) {
            auto& dialog = dynamic_cast<trydialog&>(d);
            QTest::keyClicks(dialog.row_edit(), row);
            QTest::mouseClick(dialog.try_button(), Qt::LeftButton);
            shown = dialog.answer_label()->text();
            return idcancel;
        });
        window->command(ownitem_id::try_input);
        return shown;
    }

private slots:
    void theitemwantsanetwork()
    {
        QAction* item = window->menu_item(ownitem_id::try_input);
        QVERIFY(item);
        QVERIFY(!item->isEnabled());
        window->command(ownitem_id::try_input);
        QCOMPARE(script->dialogs, 0);
        new_net(3, 2, 2);
        QVERIFY(item->isEnabled());
    }

    void arawrowisansweredwithitsclass()
    {
        seed_random(5);
        new_net(3, 2, 2);
        const tableencoding e = flowers();
        QVERIFY(work().set_encoding(e));
        const tryanswer direct = try_input(*work().network(), &e, "5.1,red");
        QVERIFY(direct.error.empty());
        const QString shown = try_row(QStringLiteral("5.1,red"));
        QVERIFY2(shown.startsWith(QStringLiteral("Class: ") + QString::fromStdString(direct.chosen)),
                 qPrintable(shown));
        QVERIFY(direct.chosen == "setosa" || direct.chosen == "versicolor");
        // The one class target's answer is the class: said once.
        QCOMPARE(shown.count(QString::fromStdString(direct.chosen)), 1);
        // length 5.1 is 0.1 of its span: the inputs shown are scaled.
        QVERIFY2(shown.contains(QStringLiteral("takes them: 0.1000 1.0000 0.0000")), qPrintable(shown));

        const QString wrong = try_row(QStringLiteral("5.1,purple"));
        QVERIFY2(wrong.contains(QStringLiteral("purple")), qPrintable(wrong));
        QVERIFY2(wrong.at(0).isUpper(), qPrintable(wrong));
        QVERIFY(!wrong.contains(QStringLiteral("Class")));
    }

    void withoutanencodingtheinputsaretakenastheyare()
    {
        new_net(2, 2, 1);
        const QString shown = try_row(QStringLiteral("1 0"));
        QVERIFY2(shown.contains(QStringLiteral("takes them: 1.0000 0.0000")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("output 1: ")));
        QCOMPARE(try_row(QStringLiteral("1")), QStringLiteral("1 number given; the network takes 2."));
    }

    void newdropstheencoding()
    {
        new_net(3, 2, 2);
        QVERIFY(work().set_encoding(flowers()));
        new_net(3, 2, 2);
        QVERIFY(!work().encoding());
        // Undo brings back the network with its encoding.
        window->command(editmenu_id::undo);
        QVERIFY(work().encoding());
        QCOMPARE(*work().encoding(), flowers());
    }

    // Save As and Open carry the encoding through the file.
    void saveandopenkeeptheencoding()
    {
        new_net(3, 2, 2);
        QVERIFY(work().set_encoding(flowers()));
        script->choose_file_with({path("net.ann"), true});
        window->command(menu_id::save_as);
        QCOMPARE(status(), QStringLiteral("Net saved"));
        new_net(3, 2, 2);
        QVERIFY(!work().encoding());
        script->choose_file_with({path("net.ann"), true});
        window->command(menu_id::open_net);
        QVERIFY(work().encoding());
        QCOMPARE(*work().encoding(), flowers());
    }

    // Results of a network with a number target: its answers in the
    // table's units beside its own outputs, in the pane and the export; the
    // log keeps the network's outputs.
    void numbertargetsareshownandexportedinthetablesunits()
    {
        const tableencoding e = prices();
        write_file(path("prices.dat"),
                   pattern_file_text("prices", {{0, 0}, {0.5, 0.5}, {1, 1}}, e));
        seed_random(2);
        new_net(1, 2, 1);
        choose_files(path("prices.dat"), path("run.log"));
        work().trainparams().maxiterations = 50;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        QVERIFY(work().encoding());
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));

        const QAbstractItemModel* table = window->results_pane()->table()->model();
        const int last = table->columnCount() - 1;
        QCOMPARE(table->headerData(last, Qt::Horizontal).toString(),
                 QStringLiteral("price desired (table units)"));
        QCOMPARE(table->headerData(last - 1, Qt::Horizontal).toString(),
                 QStringLiteral("price (table units)"));
        const resultstable& results = window->results_pane()->results();
        QCOMPARE(results.rows().size(), std::size_t{3});
        const double output = results.rows()[2].outputs[0];
        QCOMPARE(table->index(2, last).data().toString(), QStringLiteral("300"));
        QCOMPARE(table->index(2, last - 1).data().toString().toDouble(), 100 + output * 200);

        script->choose_file_with({path("answers.csv"), true});
        window->command(ownitem_id::export_results);
        const std::string csv = read_file(path("answers.csv"));
        QVERIFY2(csv.starts_with("input_1,desired_1,output_1,error,price (table units),"
                                 "price desired (table units)\r\n"),
                 csv.c_str());
        work().files().closelogfile();
        QVERIFY(read_file(path("run.log")).find("300") == std::string::npos);
    }
};

QTEST_MAIN(tryinputtest)
#include "tryinput_test.moc"
