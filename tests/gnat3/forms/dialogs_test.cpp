// The parameter dialogs: what they show, what they refuse, and that their
// records change only on an accepted OK. This suite runs under a German
// locale as well (see CMakeLists.txt): the numbers must not notice.

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstring>

#include "forms/ids.hpp"
#include "forms/paramdialogs.hpp"
#include "forms/rangeedit.hpp"
#include "gnat3/support/scriptedprompts.hpp"

namespace {

// The record's slot that field id of the training parameters fills.
double slotof(const trainparams& r, int id)
{
    switch (id) {
    case trainparam_id::learn_rate: return r.learnrate;
    case trainparam_id::momentum: return r.momentum;
    case trainparam_id::epoch_size: return r.epochsize;
    case trainparam_id::max_error: return r.maxerror;
    case trainparam_id::max_iterations: return double(r.maxiterations);
    }
    return -1.0; // no field of the dialog
}

// The name a field's refusal begins with.
QString nameof(int id)
{
    switch (id) {
    case trainparam_id::learn_rate: return QStringLiteral("Learning rate");
    case trainparam_id::momentum: return QStringLiteral("Momentum");
    case trainparam_id::epoch_size: return QStringLiteral("Epoch size");
    case trainparam_id::max_error: return QStringLiteral("Maximum error");
    case trainparam_id::max_iterations: return QStringLiteral("Maximum iterations");
    case netspec_id::in_count: return QStringLiteral("Input layer");
    }
    return QStringLiteral("<field %1>").arg(id);
}

} // namespace

class dialogstest : public QObject {
    Q_OBJECT

    scriptedprompts script;

    // Checks that exactly one range message was shown, naming the field and
    // these bounds, from the field id, and that the field took the focus with
    // its text selected.
    void expectrefusal(recorddialog& d, int id, const QString& bounds)
    {
        QCOMPARE(script.messages.size(), std::size_t{1});
        const auto& m = script.messages[0];
        QCOMPARE(m.caption, QStringLiteral("Data error"));
        QCOMPARE(m.text, nameof(id) + QStringLiteral(": Number must be between ") + bounds);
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
        auto d = make_trainparam_dialog(nullptr, script, record);
        QCOMPARE(d->windowTitle(), QStringLiteral("Network Training Parameters"));
        const QStringList shown = {"    0.5000", "    0.8000", "    0.0000", "    0.1000", "20000"};
        const int ids[] = {trainparam_id::learn_rate, trainparam_id::momentum,
                           trainparam_id::epoch_size, trainparam_id::max_error,
                           trainparam_id::max_iterations};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(d->control<QLineEdit>(ids[k])->text(), shown[k]);
        // What the dialog wrote reads back unchanged.
        d->control<QAbstractButton>(dialog_id::ok)->click();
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
        QTest::newRow("rate 100") << trainparam_id::learn_rate << "100"
                                  << "" << 100.0;
        QTest::newRow("rate 100.5") << trainparam_id::learn_rate << "100.5"
                                    << "0 and 100" << 0.0;
        QTest::newRow("rate -0.1") << trainparam_id::learn_rate << "-0.1"
                                   << "0 and 100" << 0.0;
        QTest::newRow("rate leading blanks") << trainparam_id::learn_rate << "   0.25"
                                             << "" << 0.25;
        QTest::newRow("rate trailing blank") << trainparam_id::learn_rate << "0.25 "
                                             << "0 and 100" << 0.0;
        QTest::newRow("rate comma") << trainparam_id::learn_rate << "0,25"
                                    << "0 and 100" << 0.0;
        QTest::newRow("rate exponent") << trainparam_id::learn_rate << "2.5e1"
                                       << "" << 25.0;
        QTest::newRow("momentum letters") << trainparam_id::momentum << "abc"
                                          << "0 and 100" << 0.0;
        QTest::newRow("epoch size empty") << trainparam_id::epoch_size << ""
                                          << "0 and 100" << 0.0;
        QTest::newRow("max error 10") << trainparam_id::max_error << "10"
                                      << "" << 10.0;
        QTest::newRow("max error 10.01") << trainparam_id::max_error << "10.01"
                                         << "0 and 10" << 0.0;
        QTest::newRow("iterations 100000") << trainparam_id::max_iterations << "100000"
                                           << "" << 100000.0;
        QTest::newRow("iterations 100001") << trainparam_id::max_iterations << "100001"
                                           << "0 and 100000" << 0.0;
        QTest::newRow("iterations empty") << trainparam_id::max_iterations << ""
                                          << "0 and 100000" << 0.0;
        QTest::newRow("iterations real") << trainparam_id::max_iterations << "1.5"
                                         << "0 and 100000" << 0.0;
        QTest::newRow("iterations hex") << trainparam_id::max_iterations << "$FF"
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
        auto d = make_trainparam_dialog(nullptr, script, record);
        d->show();
        d->control<QLineEdit>(id)->setText(text);
        if (!refusal.isEmpty()) script.answer(boxanswer::ok);
        d->control<QAbstractButton>(dialog_id::ok)->click();
        if (!refusal.isEmpty()) {
            expectrefusal(*d, id, refusal);
            QCOMPARE(std::memcmp(&record, &before, sizeof record), 0);
            return;
        }
        QCOMPARE(d->result(), idok);
        QCOMPARE(slotof(record, id), value);
    }

    void onlythefirstinvalidfieldreports()
    {
        trainparams record;
        auto d = make_trainparam_dialog(nullptr, script, record);
        d->show();
        d->control<QLineEdit>(trainparam_id::max_error)->setText("50"); // later field, also bad
        d->control<QLineEdit>(trainparam_id::momentum)->setText("200");
        script.answer(boxanswer::ok);
        d->control<QAbstractButton>(dialog_id::ok)->click();
        expectrefusal(*d, trainparam_id::momentum, "0 and 100");
        QCOMPARE(record.momentum, 0.8);
    }

    void fieldssaynameunitandrange_data()
    {
        QTest::addColumn<bool>("netspec"); // else the training parameters
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tip");
        QTest::newRow("learning rate")
            << false << trainparam_id::learn_rate
            << "Learning rate: 0 to 100, the factor of each weight step";
        QTest::newRow("momentum")
            << false << trainparam_id::momentum
            << "Momentum: 0 to 100, the share of the last weight change added to the next";
        QTest::newRow("epoch size")
            << false << trainparam_id::epoch_size
            << "Epoch size: 0 to 100; kept, but not used (an epoch presents every pattern once)";
        QTest::newRow("maximum error")
            << false << trainparam_id::max_error
            << "Maximum error: 0 to 10, an epoch's summed absolute error: training stops below "
               "it";
        QTest::newRow("maximum iterations")
            << false << trainparam_id::max_iterations
            << "Maximum iterations: 0 to 100000 epochs: training stops after one epoch more";
        QTest::newRow("input layer") << true << netspec_id::in_count
                                     << "Input layer: 1 to 999 neurons, one per input of a pattern";
        QTest::newRow("output layer")
            << true << netspec_id::out_count
            << "Output layer: 1 to 999 neurons, one per desired output of a pattern";
        QTest::newRow("hidden layer") << true << netspec_id::hidden_count
                                      << "Hidden layer: 1 to 999 neurons";
    }

    // Every field of the two dialogs says what it is, its unit and the range
    // it takes, and that range is the one it checks.
    void fieldssaynameunitandrange()
    {
        QFETCH(bool, netspec);
        QFETCH(int, id);
        QFETCH(QString, tip);
        trainparams params;
        ::netspec sizes;
        std::unique_ptr<paramdialog> d = netspec ? make_netspec_dialog(nullptr, script, sizes)
                                                 : make_trainparam_dialog(nullptr, script, params);
        QWidget* field = d->control(id);
        QCOMPARE(field->toolTip(), tip);
        QString range;
        if (auto* real = qobject_cast<realrangeedit*>(field))
            range = QStringLiteral("%1 to %2").arg(real->lowerbound).arg(real->upperbound);
        if (auto* whole = qobject_cast<intrangeedit*>(field))
            range = QStringLiteral("%1 to %2").arg(whole->lowerbound).arg(whole->upperbound);
        QVERIFY2(tip.contains(": " + range), qPrintable(range));
    }

    void cancelleavestherecord()
    {
        trainparams record;
        auto d = make_trainparam_dialog(nullptr, script, record);
        d->control<QLineEdit>(trainparam_id::learn_rate)->setText("7");
        d->control<QAbstractButton>(dialog_id::cancel)->click();
        QCOMPARE(d->result(), idcancel);
        QCOMPARE(record.learnrate, 0.5);
    }

    void netspecopenswiththerecordandclears()
    {
        netspec record;
        auto d = make_netspec_dialog(nullptr, script, record);
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("Backprop Network Specifications"));
        QCOMPARE(d->control<QLineEdit>(netspec_id::in_count)->text(), QStringLiteral("2"));
        QCOMPARE(d->control<QLineEdit>(netspec_id::out_count)->text(), QStringLiteral("1"));
        QCOMPARE(d->control<QLineEdit>(netspec_id::hidden_count)->text(), QStringLiteral("2"));
        QVERIFY(!d->control(netspec_id::offset)->isEnabled());

        d->control<QAbstractButton>(netspec_id::clear)->click();
        for (int id : {netspec_id::in_count, netspec_id::out_count, netspec_id::hidden_count})
            QCOMPARE(d->control<QLineEdit>(id)->text(), QStringLiteral("0"));
        script.answer(boxanswer::ok);
        d->control<QAbstractButton>(dialog_id::ok)->click();
        expectrefusal(*d, netspec_id::in_count, "1 and 999");
        QCOMPARE(record.incount, 2);

        // Three characters at most can be typed.
        auto* in = d->control<QLineEdit>(netspec_id::in_count);
        in->clear();
        QTest::keyClicks(in, "1234");
        QCOMPARE(in->text(), QStringLiteral("123"));
        d->control<QLineEdit>(netspec_id::out_count)->setText("999");
        d->control<QLineEdit>(netspec_id::hidden_count)->setText("7");
        d->control<QAbstractButton>(dialog_id::ok)->click();
        QCOMPARE(d->result(), idok);
        QCOMPARE(record.incount, 123);
        QCOMPARE(record.outcount, 999);
        QCOMPARE(record.hiddencount, 7);
    }

    void transferdlgkeepsonecheckpergroup()
    {
        transferchoice record = initialtransferchoice;
        auto d = make_transfer_dialog(nullptr, script, record);
        QCOMPARE(d->windowTitle(), QStringLiteral("Set Transfer Functions"));
        const int ids[] = {transfer_id::hidden_tanh,    transfer_id::hidden_sigmoid,
                           transfer_id::hidden_linear,  transfer_id::output_tanh,
                           transfer_id::output_sigmoid, transfer_id::output_linear};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(d->control<QAbstractButton>(ids[k])->isChecked(), record[k] == 1);
        d->control<QAbstractButton>(transfer_id::hidden_tanh)->click(); // the output group stays
        d->control<QAbstractButton>(transfer_id::output_tanh)->click();
        QVERIFY(!d->control<QAbstractButton>(transfer_id::hidden_sigmoid)->isChecked());
        QVERIFY(!d->control<QAbstractButton>(transfer_id::output_linear)->isChecked());
        QCOMPARE(record, initialtransferchoice); // nothing before OK
        d->control<QAbstractButton>(dialog_id::ok)->click();
        QCOMPARE(record, (transferchoice{1, 0, 0, 1, 0, 0}));
    }

    // The suite's environment asks for a German locale; the default set here
    // makes sure of it inside Qt.
    void germanlocaleshowsandreadspoints()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        trainparams record;
        record.learnrate = 0.125;
        auto d = make_trainparam_dialog(nullptr, script, record);
        QCOMPARE(d->control<QLineEdit>(trainparam_id::learn_rate)->text(),
                 QStringLiteral("    0.1250"));
        d->control<QLineEdit>(trainparam_id::momentum)->setText("0.75");
        d->control<QAbstractButton>(dialog_id::ok)->click();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(d->result(), idok);
        QCOMPARE(record.momentum, 0.75);
    }
};

QTEST_MAIN(dialogstest)
#include "dialogs_test.moc"
