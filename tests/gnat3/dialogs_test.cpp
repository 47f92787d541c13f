// The parameter dialogs: what they show, what they refuse, and that their
// records change only on an accepted OK. This suite runs under a German
// locale as well (see CMakeLists.txt): the numbers must not notice.

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstring>

#include "paramdialogs.hpp"
#include "rangeedit.hpp"
#include "scriptedprompts.hpp"

class dialogstest : public QObject {
    Q_OBJECT

    scriptedprompts script;

    // Checks that exactly one range message was shown, naming these bounds,
    // from the field id, and that the field took the focus with its text
    // selected.
    void expectrefusal(recorddialog& d, int id, const QString& bounds)
    {
        QCOMPARE(script.messages.size(), std::size_t{1});
        const auto& m = script.messages[0];
        QCOMPARE(m.caption, QStringLiteral("Data error"));
        QCOMPARE(m.text, QStringLiteral("Number must be between ") + bounds);
        QCOMPARE(m.icon, boxicon::exclamation);
        QCOMPARE(m.buttons, boxbuttons::ok);
        QCOMPARE(m.owner.data(), d.control(id));
        auto* edit = d.control<QLineEdit>(id);
        QCOMPARE(edit->selectedText(), edit->text());
        QCOMPARE(d.focusWidget(), static_cast<QWidget*>(edit));
        QVERIFY(d.result() != idok);
    }

private slots:
    void init() { script = scriptedprompts(); }
    void cleanup() { QCOMPARE(script.pending(), std::size_t{0}); }

    void trainparamshowsthedefaults()
    {
        trainparams record;
        auto d = maketrainparamdialog(nullptr, script, record);
        QCOMPARE(d->windowTitle(), QStringLiteral("Network Training Parameters"));
        const QStringList shown = {"    0.5000", "    0.8000", "    0.0000", "    0.1000", "20000"};
        const int ids[] = {300, 301, 302, 303, 304};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(d->control<QLineEdit>(ids[k])->text(), shown[k]);
        // What the dialog wrote reads back unchanged.
        d->control<QAbstractButton>(idok)->click();
        QCOMPARE(d->result(), idok);
        QCOMPARE(record.learnrate, 0.5);
        QCOMPARE(record.momentum, 0.8);
        QCOMPARE(record.epochsize, 0.0);
        QCOMPARE(record.maxerror, 0.1);
        QCOMPARE(record.maxiterations, 20000);
    }

    void trainparamchecksitsbounds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<double>("value");    // the record's slot after OK
        QTest::newRow("rate 100") << 300 << "100"
                                  << "" << 100.0;
        QTest::newRow("rate 100.5") << 300 << "100.5"
                                    << "0 and 100" << 0.0;
        QTest::newRow("rate -0.1") << 300 << "-0.1"
                                   << "0 and 100" << 0.0;
        QTest::newRow("rate leading blanks") << 300 << "   0.25"
                                             << "" << 0.25;
        QTest::newRow("rate trailing blank") << 300 << "0.25 "
                                             << "0 and 100" << 0.0;
        QTest::newRow("rate comma") << 300 << "0,25"
                                    << "0 and 100" << 0.0;
        QTest::newRow("rate exponent") << 300 << "2.5e1"
                                       << "" << 25.0;
        QTest::newRow("momentum letters") << 301 << "abc"
                                          << "0 and 100" << 0.0;
        QTest::newRow("epoch size empty") << 302 << ""
                                          << "0 and 100" << 0.0;
        QTest::newRow("max error 10") << 303 << "10"
                                      << "" << 10.0;
        QTest::newRow("max error 10.01") << 303 << "10.01"
                                         << "0 and 10" << 0.0;
        QTest::newRow("iterations 100000") << 304 << "100000"
                                           << "" << 100000.0;
        QTest::newRow("iterations 100001") << 304 << "100001"
                                           << "0 and 100000" << 0.0;
        QTest::newRow("iterations empty") << 304 << ""
                                          << "0 and 100000" << 0.0;
        QTest::newRow("iterations real") << 304 << "1.5"
                                         << "0 and 100000" << 0.0;
        QTest::newRow("iterations hex") << 304 << "$FF"
                                        << "" << 255.0;
    }

    void trainparamchecksitsbounds()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(double, value);
        trainparams record;
        const trainparams before = record;
        auto d = maketrainparamdialog(nullptr, script, record);
        d->show();
        d->control<QLineEdit>(id)->setText(text);
        if (!refusal.isEmpty()) script.answer(boxanswer::ok);
        d->control<QAbstractButton>(idok)->click();
        if (!refusal.isEmpty()) {
            expectrefusal(*d, id, refusal);
            QCOMPARE(std::memcmp(&record, &before, sizeof record), 0);
            return;
        }
        QCOMPARE(d->result(), idok);
        const double fields[] = {record.learnrate, record.momentum, record.epochsize,
                                 record.maxerror, double(record.maxiterations)};
        QCOMPARE(fields[id - 300], value);
    }

    void onlythefirstinvalidfieldreports()
    {
        trainparams record;
        auto d = maketrainparamdialog(nullptr, script, record);
        d->show();
        d->control<QLineEdit>(303)->setText("50"); // later field, also bad
        d->control<QLineEdit>(301)->setText("200");
        script.answer(boxanswer::ok);
        d->control<QAbstractButton>(idok)->click();
        expectrefusal(*d, 301, "0 and 100");
        QCOMPARE(record.momentum, 0.8);
    }

    void cancelleavestherecord()
    {
        trainparams record;
        auto d = maketrainparamdialog(nullptr, script, record);
        d->control<QLineEdit>(300)->setText("7");
        d->control<QAbstractButton>(idcancel)->click();
        QCOMPARE(d->result(), idcancel);
        QCOMPARE(record.learnrate, 0.5);
    }

    void netspecopenswiththerecordandclears()
    {
        netspec record;
        auto d = makenetspecdialog(nullptr, script, record);
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("Backprop Network Specifications"));
        QCOMPARE(d->control<QLineEdit>(201)->text(), QStringLiteral("2")); // input
        QCOMPARE(d->control<QLineEdit>(202)->text(), QStringLiteral("1")); // output
        QCOMPARE(d->control<QLineEdit>(203)->text(), QStringLiteral("2")); // hidden
        QVERIFY(!d->control(104)->isEnabled());

        d->control<QAbstractButton>(205)->click(); // Clear
        for (int id : {201, 202, 203})
            QCOMPARE(d->control<QLineEdit>(id)->text(), QStringLiteral("0"));
        script.answer(boxanswer::ok);
        d->control<QAbstractButton>(idok)->click();
        expectrefusal(*d, 201, "1 and 999");
        QCOMPARE(record.incount, 2);

        // Three characters at most can be typed.
        auto* in = d->control<QLineEdit>(201);
        in->clear();
        QTest::keyClicks(in, "1234");
        QCOMPARE(in->text(), QStringLiteral("123"));
        d->control<QLineEdit>(202)->setText("999");
        d->control<QLineEdit>(203)->setText("7");
        d->control<QAbstractButton>(idok)->click();
        QCOMPARE(d->result(), idok);
        QCOMPARE(record.incount, 123);
        QCOMPARE(record.outcount, 999);
        QCOMPARE(record.hiddencount, 7);
    }

    void transferdlgkeepsonecheckpergroup()
    {
        transferchoice record = initialtransferchoice;
        auto d = maketransferdialog(nullptr, script, record);
        QCOMPARE(d->windowTitle(), QStringLiteral("Set Transfer Functions"));
        const int ids[] = {103, 104, 105, 203, 204, 205};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(d->control<QAbstractButton>(ids[k])->isChecked(), record[k] == 1);
        d->control<QAbstractButton>(103)->click(); // hidden tanh: the output group stays
        d->control<QAbstractButton>(203)->click();
        QVERIFY(!d->control<QAbstractButton>(104)->isChecked());
        QVERIFY(!d->control<QAbstractButton>(205)->isChecked());
        QCOMPARE(record, initialtransferchoice); // nothing before OK
        d->control<QAbstractButton>(idok)->click();
        QCOMPARE(record, (transferchoice{1, 0, 0, 1, 0, 0}));
    }

    // The suite's environment asks for a German locale; the default set here
    // makes sure of it inside Qt.
    void germanlocaleshowsandreadspoints()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        trainparams record;
        record.learnrate = 0.125;
        auto d = maketrainparamdialog(nullptr, script, record);
        QCOMPARE(d->control<QLineEdit>(300)->text(), QStringLiteral("    0.1250"));
        d->control<QLineEdit>(301)->setText("0.75");
        d->control<QAbstractButton>(idok)->click();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(d->result(), idok);
        QCOMPARE(record.momentum, 0.75);
    }
};

QTEST_MAIN(dialogstest)
#include "dialogs_test.moc"
