// Data > Import CSV... in the window: the table chosen, the dialog's OK
// writing the pattern files that become the data and check files, the
// encoding kept for the network, and New offered with the sizes they need;
// the same dialog for a table given at start or dropped on the window.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include "core/transfer.hpp"
#include "forms/ids.hpp"
#include "forms/importdialog.hpp"
#include "gnat3/support/irisrows.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/checkpanel.hpp"
#include "window/startfiles.hpp"

// The window with its drop handler within a test's reach: Qt hands a drop
// only to the target of a drag it runs itself.
class dropwindow : public neuralnetwindow {
public:
    using neuralnetwindow::neuralnetwindow;
    void drop(QDropEvent& event) { dropEvent(&event); }
};

class importtest : public windowtest {
    Q_OBJECT

    std::unique_ptr<neuralnetwindow> make_window(std::unique_ptr<prompts> p) override
    {
        return std::make_unique<dropwindow>(std::move(p));
    }

    std::string iris_file()
    {
        write_file(path("iris.csv"), iris_csv);
        return path("iris.csv");
    }

    // Queues the user's steps in New's dialogs: the sizes offered are read,
    // then OK in both.
    void script_new_dialogs(QStringList& sizes)
    {
        script->run_dialog_with([&sizes](QDialog& d) {
            sizes << text_of(d, netspec_id::in_count) << text_of(d, netspec_id::hidden_count)
                  << text_of(d, netspec_id::out_count);
            return press_ok_or_cancel(d);
        });
        script->run_dialog_with([](QDialog& d) { return press_ok_or_cancel(d); });
    }

    // Queues the import dialog: seen is called with it, then OK.
    void script_import(const std::function<void(importdialog&)>& seen = {})
    {
        script->run_dialog_with([seen](QDialog& d) {
            auto* dialog = qobject_cast<importdialog*>(&d);
            if (!dialog) return -1;
            if (seen) seen(*dialog);
            dialog->ok_button()->click();
            return dialog->result();
        });
    }

private slots:
    void theitemisindataandhasitsownkey()
    {
        QAction* item = window->menu_item(ownitem_id::import_table);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("I&mport CSV..."));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QStringList holders;
        for (const QAction* a : window->findChildren<QAction*>())
            if (a->shortcuts().contains(item->shortcut())) holders << a->text();
        QCOMPARE(holders, QStringList{item->text()});
        QVERIFY(item->toolTip().endsWith(QStringLiteral("(Ctrl+I)")));
        QVERIFY(read_file(help_file_source()).find("Ctrl+I Import CSV") != std::string::npos);
    }

    // The whole way: the table chosen, OK, the files written and taken, the
    // encoding kept, and New offering 4-3-3 (hidden: the mean of 4 and 3).
    void okmakesthedataandcheckfilesandoffersthesizes()
    {
        script->choose_file_with({iris_file(), true});
        script_import();
        QStringList sizes;
        script_new_dialogs(sizes);
        window->command(ownitem_id::import_table);
        QCOMPARE(script->filedialogs.size(), std::size_t{1});
        QCOMPARE(script->filedialogs[0].kind, filedialogkind::open);
        QVERIFY(script->filedialogs[0].start.ends_with("CSV tables (*.csv *.txt *.tsv)"));
        QVERIFY(QFile::exists(QString::fromStdString(path("iris.dat"))));
        QVERIFY(QFile::exists(QString::fromStdString(path("iris-check.dat"))));
        QVERIFY(work().files().dataspecified());
        QCOMPARE(work().files().datafilename(), path("iris.dat"));
        QCOMPARE(window->control<QLineEdit>(allin_id::data_file)->text(),
                 QString::fromStdString(path("iris.dat")));
        QCOMPARE(work().checkfile().name(), path("iris-check.dat"));
        QVERIFY(work().import_encoding().has_value());
        QCOMPARE(work().import_encoding()->inputs(), 4);
        QCOMPARE(work().import_encoding()->class_names(),
                 (std::vector<std::string>{"Iris-setosa", "Iris-versicolor", "Iris-virginica"}));
        QCOMPARE(sizes, (QStringList{"4", "3", "3"}));
        QVERIFY(work().network());
        QCOMPARE(work().three_layer()->ninput, 4);
        QCOMPARE(work().three_layer()->noutput, 3);
        // Sigmoid outputs for the 0s and 1s of the classes: the linear
        // default overshoots them and never learns iris.
        const backpropnet& net = *work().three_layer();
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), int(sigmoid_signal));
        QCOMPARE(int(net.neuron_at(net.firstoutput()).signal), int(sigmoid_signal));
        // The data file stays through New: Train can start on it.
        QVERIFY(work().files().dataspecified());
    }

    // Nothing held out: no check file, and one chosen before is closed (its
    // patterns were of other data). Cancelling New leaves the files taken.
    void withoutheldoutrowsthecheckfileisclosed()
    {
        write_file(path("other.dat"), read_file(example_file("xor.dat")));
        script->choose_file_with({path("other.dat"), true});
        window->command(ownitem_id::check_file);
        QVERIFY(work().checkfile().chosen());
        script->choose_file_with({iris_file(), true});
        script_import([](importdialog& d) { d.heldout_box()->setValue(0); });
        script->run_dialog_with([](QDialog&) { return idcancel; });
        window->command(ownitem_id::import_table);
        QVERIFY(!QFile::exists(QString::fromStdString(path("iris-check.dat"))));
        QVERIFY(!work().checkfile().chosen());
        QCOMPARE(work().files().datafilename(), path("iris.dat"));
        QVERIFY(work().import_encoding().has_value());
        QVERIFY(!work().network());
    }

    // A table that cannot be imported: the dialog says why, OK is greyed and
    // Cancel writes nothing and changes nothing.
    void abadtablewritesnothing()
    {
        write_file(path("bad.csv"), iris_bad_csv);
        choose_files(example_file("xor.dat"), path("run.log"));
        script->choose_file_with({path("bad.csv"), true});
        QString said;
        bool ok_enabled = true;
        script->run_dialog_with([&](QDialog& d) {
            auto& dialog = static_cast<importdialog&>(d);
            said = dialog.summary()->text();
            ok_enabled = dialog.ok_button()->isEnabled();
            dialog.ok_button()->click(); // greyed: nothing happens
            dialog.reject();
            return dialog.result();
        });
        window->command(ownitem_id::import_table);
        QVERIFY2(said.startsWith("Cannot import: ") && said.contains("line 5"), qPrintable(said));
        QVERIFY(!ok_enabled);
        QVERIFY(!QFile::exists(QString::fromStdString(path("bad.dat"))));
        QVERIFY(!QFile::exists(QString::fromStdString(path("bad-check.dat"))));
        QCOMPARE(work().files().datafilename(), example_file("xor.dat"));
        QVERIFY(!work().import_encoding());
    }

    // The log in use is never an import's target; the data file is (a
    // second import of the same table).
    void theloginuseisnotwrittenover()
    {
        choose_files(example_file("xor.dat"), path("run.log"));
        write_file(path("run.log"), "kept");
        script->choose_file_with({iris_file(), true});
        script->run_dialog_with([this](QDialog& d) {
            auto& dialog = static_cast<importdialog&>(d);
            dialog.training_edit()->setText(QString::fromStdString(path("run.log")));
            dialog.ok_button()->click();
            const int refused = dialog.result();
            dialog.reject();
            return refused == QDialog::Accepted ? idok : idcancel;
        });
        script->answer(boxanswer::ok);
        window->command(ownitem_id::import_table);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QVERIFY2(script->messages[0].text.contains("is the log file in use"),
                 qPrintable(script->messages[0].text));
        QCOMPARE(read_file(path("run.log")), std::string("kept"));
    }

    // The encoding is the imported data's alone: another data file drops it.
    void anotherdatafiledropstheencoding()
    {
        script->choose_file_with({iris_file(), true});
        script_import();
        script->run_dialog_with([](QDialog&) { return idcancel; });
        window->command(ownitem_id::import_table);
        QVERIFY(work().import_encoding().has_value());
        script->choose_file_with({example_file("xor.dat"), true});
        window->command(menu_id::data_file);
        QVERIFY(!work().import_encoding());
    }

    // `gnat3 iris.csv` and a CSV dropped on the window open the same dialog
    // on that file; a pattern file is still the data file.
    void atablegivenatstartordroppedisimported_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("given at start") << false;
        QTest::newRow("dropped") << true;
    }
    void atablegivenatstartordroppedisimported()
    {
        QFETCH(bool, dropped);
        const std::string table = iris_file();
        QCOMPARE(int(kind_of_file(table)), int(filekind::table));
        QString shown;
        script->run_dialog_with([&](QDialog& d) {
            auto* dialog = qobject_cast<importdialog*>(&d);
            if (!dialog) return -1;
            shown = dialog->preview()->horizontalHeaderItem(0)->text();
            dialog->ok_button()->click();
            return dialog->result();
        });
        script->run_dialog_with([](QDialog&) { return idcancel; });
        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(table))});
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            static_cast<dropwindow&>(*window).drop(drop);
        } else {
            open_start_files(*window, {table});
        }
        QTRY_COMPARE(shown, QStringLiteral("sepal_length"));
        QCOMPARE(script->filedialogs.size(), std::size_t{0});
        QCOMPARE(work().files().datafilename(), path("iris.dat"));
        QCOMPARE(work().checkfile().name(), path("iris-check.dat"));
    }
};

QTEST_MAIN(importtest)
#include "import_test.moc"
