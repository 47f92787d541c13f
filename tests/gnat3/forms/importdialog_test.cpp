// The Import CSV dialog on its own: the table as read with the roles over
// it, the summary following every choice, OK greyed while the import fails,
// and OK writing the files or telling why not.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "forms/importdialog.hpp"
#include "gnat3/support/irisrows.hpp"
#include "gnat3/support/scriptedprompts.hpp"
#include "gnat3/support/windowfixture.hpp"

// Each test builds an importdialog over an importchoices read from an iris CSV, written into a
// temporary folder of its own. Every prompt the dialog raises goes to a scriptedprompts, which
// records file dialogs and message boxes and hands back answers queued beforehand. init gives each
// test a new folder and an empty script, and cleanup fails any test that left a queued answer
// unused. The tests set controls through the dialog's accessors, then check the summary label,
// whether OK is enabled, the choices object and the files on disk.
class importdialogtest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Records each prompt the dialog raises and answers it from the queue, so a test can check
    // both what was asked and what followed.
    scriptedprompts script;

    // Names a file inside this test's temporary folder; only valid once init has made dir.
    std::string path(const QString& name) const { return dir->filePath(name).toStdString(); }
    std::string iris_file()
    {
        // The iris text is written again on each call, so every test starts from the same table.
        write_file(path("iris.csv"), iris_csv);
        return path("iris.csv");
    }

private slots:
    void init()
    {
        // Replacing the pointer destroys the last test's QTemporaryDir, which removes that folder
        // with its files.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // A fresh script keeps prompts recorded by an earlier test out of this one's counts.
        script = scriptedprompts();
    }
    // An answer still queued means the dialog skipped a prompt the test expected.
    void cleanup() { QCOMPARE(script.pending(), std::size_t{0}); }

    void showsthetableasread()
    {
        importchoices choices(iris_file());
        // No path-refusing function is passed here; okthatcannotwritetellswhy passes one.
        importdialog d(choices, script, {}, nullptr);
        QTableWidget* t = d.preview();
        QCOMPARE(t->columnCount(), 5);
        // One Role row sits above the preview_rows data rows.
        QCOMPARE(t->rowCount(), 1 + importdialog::preview_rows);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("sepal_length"));
        QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("class"));
        QCOMPARE(t->verticalHeaderItem(0)->text(), QStringLiteral("Role"));
        // Each row by its line in the file: the header is line 1.
        QCOMPARE(t->verticalHeaderItem(1)->text(), QStringLiteral("2"));
        QCOMPARE(t->item(1, 4)->text(), QStringLiteral("Iris-setosa"));
        QCOMPARE(t->item(12, 0)->text(), QStringLiteral("6.4"));
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(d.role_box(c)->currentText(), QStringLiteral("feature"));
        QCOMPARE(d.role_box(4)->currentText(), QStringLiteral("target"));
        QCOMPARE(d.separator_box()->itemText(0), QStringLiteral("found (comma)"));
        QCOMPARE(d.header_box()->itemText(0), QStringLiteral("found (yes)"));
        QCOMPARE(d.heldout_box()->value(), 20);
        // With 20% held out of 30 rows, 6 are held out and 24 kept. The 4 feature columns are the
        // inputs, and the target column's 3 distinct names are the classes.
        QVERIFY(d.summary()->text().startsWith(
            QStringLiteral("30 rows: 24 for training, 6 held out for checking; 4 inputs, 3 classes")));
        QVERIFY(d.ok_button()->isEnabled());
        // The default output names come from the CSV's name, in the same folder.
        QCOMPARE(d.training_edit()->text(), QString::fromStdString(path("iris.dat")));
        QCOMPARE(d.check_edit()->text(), QString::fromStdString(path("iris-check.dat")));
    }

    // Each control changes the choices and the summary at once; a choice
    // that makes the import fail greys OK and says why.
    void choiceschangethesummary_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("ok");
        QTest::newRow("a column ignored") << "ignore 1" << "; 3 inputs, 3 classes" << true;
        QTest::newRow("no target") << "feature 4" << "No column is the target" << false;
        QTest::newRow("nothing held out") << "heldout 0" << "30 rows, all for training" << true;
        // A value below the middle of its column, which min-max never gives.
        QTest::newRow("symmetric scaling") << "scaling 1" << " -0." << true;
        QTest::newRow("no header") << "header 2" << "line 1" << false;
        QTest::newRow("tab separator") << "separator 3" << "Cannot import" << false;
    }
    void choiceschangethesummary()
    {
        QFETCH(QString, change);
        QFETCH(QString, says);
        QFETCH(bool, ok);
        importchoices choices(iris_file());
        importdialog d(choices, script, {}, nullptr);
        const QString before = d.summary()->text();
        const QString what = change.section(' ', 0, 0);
        // Each change is a word and a number, such as "ignore 1".
        const int value = change.section(' ', 1, 1).toInt();
        // The ignore number counts columns from 1. Role index 2 is used for ignore and index 0 for
        // feature, as the row names have it.
        if (what == "ignore") d.role_box(value - 1)->setCurrentIndex(2);
        if (what == "feature") d.role_box(value)->setCurrentIndex(0);
        if (what == "heldout") d.heldout_box()->setValue(value);
        if (what == "scaling") d.scaling_box()->setCurrentIndex(value);
        if (what == "header") d.header_box()->setCurrentIndex(value);
        if (what == "separator") d.separator_box()->setCurrentIndex(value);
        // Every row must change the summary, so a control that does not refresh it fails even if
        // the expected words were already there.
        QVERIFY2(d.summary()->text() != before, qPrintable(before));
        QVERIFY2(d.summary()->text().contains(says), qPrintable(d.summary()->text()));
        QCOMPARE(d.ok_button()->isEnabled(), ok);
        // The dialog's OK and the choices object must agree on whether the import would work.
        QCOMPARE(choices.ok(), ok);
    }

    // Nothing held out: no check file to write, so its name is greyed.
    void thecheckfileisgreyedwithoutheldoutrows()
    {
        importchoices choices(iris_file());
        importdialog d(choices, script, {}, nullptr);
        QVERIFY(d.check_edit()->isEnabled());
        d.heldout_box()->setValue(0);
        QVERIFY(!d.check_edit()->isEnabled());
        QCOMPARE(choices.heldout_percent(), 0);
    }

    void okwritesthefiles()
    {
        importchoices choices(iris_file());
        importdialog d(choices, script, {}, nullptr);
        // Queues the file name the save dialog will hand back.
        script.choose_file_with({path("train.dat"), true});
        d.findChild<QPushButton*>(QStringLiteral("training_browse"))->click();
        QCOMPARE(script.filedialogs.size(), std::size_t{1});
        QCOMPARE(script.filedialogs[0].kind, filedialogkind::save);
        QCOMPARE(d.training_edit()->text(), QString::fromStdString(path("train.dat")));
        d.ok_button()->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(QString::fromStdString(path("train.dat"))));
        QVERIFY(QFile::exists(QString::fromStdString(path("iris-check.dat"))));
        // No default-named training file shows that the browsed name was used. The check file kept
        // its default name.
        QVERIFY(!QFile::exists(QString::fromStdString(path("iris.dat"))));
    }

    // A refusal or a failure to write is told in a box; the dialog stays and
    // nothing is written.
    void okthatcannotwritetellswhy_data()
    {
        QTest::addColumn<QString>("training");
        QTest::addColumn<QString>("told");
        QTest::newRow("the log file") << "run.log" << "is the log file in use";
        QTest::newRow("the table itself") << "iris.csv" << "iris.csv";
        QTest::newRow("a folder") << "sub" << "sub";
    }
    void okthatcannotwritetellswhy()
    {
        QFETCH(QString, training);
        QFETCH(QString, told);
        importchoices choices(iris_file());
        // Writing to a path that is a folder must fail, which the "a folder" row relies on.
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        const std::string log = path("run.log");
        importdialog d(choices, script,
                       [&](const std::string& p) {
                           // A non-empty string refuses the path and gives the reason; only the
                           // log path is refused.
                           return p == log ? p + " is the log file in use: no." : std::string();
                       },
                       nullptr);
        d.training_edit()->setText(dir->filePath(training));
        // Answers the single message box that tells why OK failed.
        script.answer(boxanswer::ok);
        d.ok_button()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(script.messages.size(), std::size_t{1});
        QVERIFY2(script.messages[0].text.contains(told), qPrintable(script.messages[0].text));
        QVERIFY(!QFile::exists(QString::fromStdString(path("iris-check.dat"))));
        QVERIFY(!QFile::exists(QString::fromStdString(log)));
        // The CSV must be unchanged even when it was chosen as the training file.
        QCOMPARE(read_file(path("iris.csv")), std::string(iris_csv));
    }

    void abadtablegreysok()
    {
        write_file(path("bad.csv"), iris_bad_csv);
        importchoices choices(path("bad.csv"));
        importdialog d(choices, script, {}, nullptr);
        QVERIFY(!d.ok_button()->isEnabled());
        QVERIFY2(d.summary()->text().contains("line 5"), qPrintable(d.summary()->text()));
        // Rows are still shown, so that the user sees the bad one.
        QCOMPARE(d.preview()->item(4, 1)->text(), QStringLiteral("abc"));
        // Dropping the bad rows lets the import succeed, and the summary counts only the rows
        // kept.
        d.drop_box()->setChecked(true);
        QVERIFY(d.ok_button()->isEnabled());
        QVERIFY2(d.summary()->text().startsWith("7 rows"), qPrintable(d.summary()->text()));
    }
};

QTEST_MAIN(importdialogtest)
#include "importdialog_test.moc"
