// Networks of several hidden layers in the window: New's list of hidden
// sizes and its refusals, the per-layer transfer dialog, a Train against the
// toolkit's own run of the same network, Save and Open, Undo after New.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/random.hpp"
#include "forms/ids.hpp"
#include "forms/layertransferdialog.hpp"
#include "forms/paramdialogs.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "networkfiles/networkfile.hpp"
#include "session/layertransfers.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/newnetwork.hpp"
#include "training/patterncheck.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"

namespace {

// Every weight and last change of the network, gap by gap.
std::vector<double> learnt(const feedforward& net)
{
    // Pairs each weight with its last change, gap by gap, then by the sending index and then by
    // the receiving index. The sending index runs to layer_size(g) inclusive, so each gap has one
    // row more than its layer: for 2-8-8-1 that is 3*8 + 9*8 + 9*1 = 105 pairs, 210 values. Two
    // networks compare equal only if every value matches in the same place.
    std::vector<double> all;
    for (int g = 0; g + 1 < net.layer_count(); ++g)
        for (int i = 0; i <= net.layer_size(g); ++i)
            for (int j = 0; j < net.layer_size(g + 1); ++j) {
                all.push_back(net.weight_at(g, i, j));
                all.push_back(net.change_at(g, i, j));
            }
    return all;
}

// The toolkit's run as nettrain makes it: the parameters go into the
// network when the run starts.
class parameterwatch : public trainingwatch {
public:
    // Only keeps the two values; nothing reaches a network until a run calls starting().
    parameterwatch(double rate, double momentum) : rate_(rate), momentum_(momentum) {}
    // Called as the run begins, so the toolkit's run trains with the same rate and momentum the
    // window's Train puts into its network.
    void starting(feedforward& net) override
    {
        net.learnrate = rate_;
        net.momentum = momentum_;
    }

private:
    double rate_, momentum_;
};

} // namespace

// Drives the fixture's window through scripted dialogs and checks the network that work() holds
// afterwards.
class layeredtest : public windowtest {
    Q_OBJECT

    // New with the hidden field as typed, then OK in the transfer dialog
    // that follows (the per-layer one for a list).
    void new_list(int in, const QString& hidden, int out)
    {
        // Scripts are queued before the command that opens their dialogs, and they answer in the
        // order queued: the network dialog first.
        script->run_dialog_with([=](QDialog& d) {
            set_text(d, netspec_id::in_count, QString::number(in));
            set_text(d, netspec_id::out_count, QString::number(out));
            set_text(d, netspec_id::hidden_count, hidden);
            return press_ok_or_cancel(d);
        });
        // The dialog after New may be the per-layer transfer dialog or another one; either is
        // accepted so New goes through.
        script->run_dialog_with([](QDialog& d) {
            if (auto* layers = qobject_cast<layertransferdialog*>(&d)) {
                layers->ok_button()->click();
                return layers->result();
            }
            return press_ok_or_cancel(d);
        });
        window->command(menu_id::new_net);
        // Without a network here, every test that calls this would go on to dereference a null
        // network.
        QVERIFY(work().network());
    }

    std::string saved_bytes(const QString& name)
    {
        const std::string p = path(name);
        const auto written = write_network_file(p, *work().network());
        // A failed write yields text that holds the reason, so a comparison of saved bytes fails
        // and shows why.
        return written.ok ? read_file(p) : std::string("not written: ") + written.reason;
    }

private slots:
    void newwithalistmakesalayerednetwork()
    {
        new_list(2, QStringLiteral("8 8"), 1);
        const feedforward& net = *work().network();
        QCOMPARE(network_sizes(net), (std::vector<std::int16_t>{2, 8, 8, 1}));
        QVERIFY(dynamic_cast<const layerednet*>(&net));
        QVERIFY(!work().three_layer());
        // The transfer choice's hidden function in every hidden layer.
        QCOMPARE(network_transfers(net),
                 (std::vector<std::uint8_t>{sigmoid_signal, sigmoid_signal, linear_signal}));
        // The title joins the sizes with hyphens.
        QVERIFY2(window->windowTitle().contains(QStringLiteral("2-8-8-1")),
                 qPrintable(window->windowTitle()));
        // The hidden sizes alone, joined with hyphens rather than the blanks typed.
        QCOMPARE(window->control<QLabel>(allin_id::hidden_count)->text(), QStringLiteral("8-8"));
        // The dialog opens again with the list.
        script->run_dialog_with([](QDialog& d) {
            const QString shown = text_of(d, netspec_id::hidden_count);
            d.reject();
            // Gives idcancel only if the field shows the list as typed, so the checks below only
            // pass when the text came back.
            return shown == QStringLiteral("8 8") ? idcancel : -1;
        });
        window->command(menu_id::new_net);
        // Cancelling keeps the typed list in the record but leaves no network.
        QCOMPARE(work().netspec().deeper[0], 8);
        QVERIFY(!work().network());
    }

    // One number stays the three-layer network, commas and blanks both part
    // the numbers.
    void onenumberstaysthreelayers()
    {
        // Blanks around a single number are accepted, and the network stays the three-layer kind.
        new_list(3, QStringLiteral(" 5 "), 2);
        QVERIFY(work().three_layer());
        QCOMPARE(work().three_layer()->nhidden, 5);
        // "4, 3,2" is three hidden layers, so five sizes in all.
        new_list(3, QStringLiteral("4, 3,2"), 2);
        QCOMPARE(network_sizes(*work().network()), (std::vector<std::int16_t>{3, 4, 3, 2, 2}));
    }

    void badhiddenlistsarerefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // With a single number the message says "Hidden layer"; from a list it names the layer by
        // its place, as the next row does with "Hidden layer 2".
        QTest::newRow("zero") << "0" << "Hidden layer: Number must be between 1 and 999";
        QTest::newRow("second too large")
            << "8 1000" << "Hidden layer 2: Number must be between 1 and 999";
        QTest::newRow("a word") << "8 x"
                                << "Hidden layers: \"x\" is not a number of neurons; give 1 to 8 "
                                   "numbers such as 30 or 64 32 16";
        QTest::newRow("nine layers")
            << "1 2 3 4 5 6 7 8 9" << "Hidden layers: at most 8 hidden layers, 9 numbers given";
        // Only separators, so the list is empty.
        QTest::newRow("empty") << " , " << "Hidden layers: give one number of neurons per hidden "
                                           "layer, such as 30 or 64 32 16";
    }

    void badhiddenlistsarerefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A fresh record whose hidden count is 2, and the prompts collected in place of message
        // boxes.
        netspec record;
        scriptedprompts asked;
        auto d = make_netspec_dialog(nullptr, asked, record);
        d->show();
        d->control<QLineEdit>(netspec_id::hidden_count)->setText(typed);
        // The answer for the message box the refusal raises.
        asked.answer(boxanswer::ok);
        d->control<QAbstractButton>(dialog_id::ok)->click();
        // Exactly one message, tied to the hidden field so the user is sent back to it.
        QCOMPARE(asked.messages.size(), std::size_t{1});
        QCOMPARE(asked.messages[0].caption, QStringLiteral("Data error"));
        QCOMPARE(asked.messages[0].text, message);
        QCOMPARE(asked.messages[0].owner.data(), d->control(netspec_id::hidden_count));
        QVERIFY(d->result() != idok);
        // A refused list leaves the record as it was.
        QCOMPARE(record.hiddencount, 2);
        // Retyped, it is taken.
        d->control<QLineEdit>(netspec_id::hidden_count)->setText(QStringLiteral("64 32 16"));
        d->control<QAbstractButton>(dialog_id::ok)->click();
        QCOMPARE(d->result(), idok);
        QCOMPARE(hidden_sizes(record), (std::vector<std::int16_t>{64, 32, 16}));
    }

    // gnat3 --seed 5, New 2-8-8-1, Train on xor: the log's bytes are those of
    // the toolkit's training run of the network New makes from that seed.
    void trainlogsasthetoolkit()
    {
        const std::string data = path(QStringLiteral("xor.dat"));
        write_file(data, read_file(example_file("xor.dat")));
        // Seeding before New fixes the weights New draws; the same seed is set again below for the
        // toolkit's network.
        seed_random(5);
        new_list(2, QStringLiteral("8 8"), 1);
        choose_files(data, path(QStringLiteral("g.log")));
        work().trainparams().maxiterations = 300;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        // Closing the log writes it out before its bytes are read.
        window->closelogfile();

        seed_random(5);
        const std::int16_t sizes[] = {2, 8, 8, 1};
        // The transfers New gave, as the first test checks: sigmoid in both hidden layers, linear
        // at the output.
        const std::uint8_t transfers[] = {sigmoid_signal, sigmoid_signal, linear_signal};
        const std::unique_ptr<feedforward> net = make_new_network(sizes, transfers);
        QVERIFY(net);
        textfile in, log;
        QVERIFY(openread(in, data) == 0);
        std::int16_t count = 0;
        QVERIFY(count_pattern_lines(in, count).ok());
        QVERIFY(openrewrite(log, path(QStringLiteral("t.log"))) == 0);
        trainingsettings settings;
        // The window's defaults, so both runs stop on the same error or at 300 iterations.
        settings.maxerror = default_maxerror;
        settings.maxiterations = 300;
        parameterwatch watch(default_learnrate, default_momentum);
        trainingend end;
        QCOMPARE(train_and_log(*net, in, count, {}, settings, log, watch, end),
                 trainoutcome::trained);
        // The window's log ends with the final weights too, so both files end alike.
        write_final_weights(log, *net);
        log.close();
        in.close();
        QVERIFY(ioresult() == 0);
        const std::string ours = read_file(path(QStringLiteral("g.log")));
        // Guards against two empty or short logs comparing equal.
        QVERIFY(ours.size() > 1000);
        QVERIFY(ours == read_file(path(QStringLiteral("t.log"))));
        // Beyond the logs, both runs must end with the same weights and changes.
        QVERIFY(learnt(*work().network()) == learnt(*net));
    }

    void saveandopenkeepthelayers()
    {
        new_list(2, QStringLiteral("8 8"), 1);
        const std::vector<double> made = learnt(*work().network());
        const std::string file = path(QStringLiteral("deep.ann"));
        script->choose_file_with({file, true});
        window->command(menu_id::save_as);
        QCOMPARE(status(), QStringLiteral("Net saved"));
        // A three-layer network in between, so Open has to bring back the layers, not merely keep
        // them.
        new_list(2, QStringLiteral("3"), 1);
        script->choose_file_with({file, true});
        window->command(menu_id::open_net);
        QVERIFY(!work().three_layer());
        QCOMPARE(network_sizes(*work().network()), (std::vector<std::int16_t>{2, 8, 8, 1}));
        QVERIFY(learnt(*work().network()) == made);
        QCOMPARE(hidden_sizes(work().netspec()), (std::vector<std::int16_t>{8, 8}));
        // Saving what was opened gives the file's bytes again.
        QCOMPARE(saved_bytes(QStringLiteral("again.ann")), read_file(file));
    }

    // Undo after New gives back the network before it, of either kind, and
    // Redo the new one.
    void undoafternewreturnsthepreviousnetwork()
    {
        new_list(2, QStringLiteral("8 8"), 1);
        const std::string layered = saved_bytes(QStringLiteral("a.ann"));
        new_list(2, QStringLiteral("3"), 1);
        const std::string three = saved_bytes(QStringLiteral("b.ann"));
        // Three News in a row: layered, three-layer, layered again.
        new_list(2, QStringLiteral("4 4 4"), 1);
        // The first Undo gives back the three-layer network and the second the layered one; Redo
        // then returns the three-layer one.
        window->command(editmenu_id::undo);
        QVERIFY(work().three_layer());
        QCOMPARE(saved_bytes(QStringLiteral("c.ann")), three);
        window->command(editmenu_id::undo);
        QVERIFY(!work().three_layer());
        QCOMPARE(saved_bytes(QStringLiteral("d.ann")), layered);
        QVERIFY2(window->windowTitle().contains(QStringLiteral("2-8-8-1")),
                 qPrintable(window->windowTitle()));
        window->command(editmenu_id::redo);
        QCOMPARE(saved_bytes(QStringLiteral("e.ann")), three);
    }

    // Set transfer on a layered network: a function per layer, softmax for
    // the output; the weights stay.
    void perlayertransfersreachthenetwork()
    {
        // Three outputs, so the output layer can take softmax.
        new_list(2, QStringLiteral("8 8"), 3);
        const std::vector<double> before = learnt(*work().network());
        script->run_dialog_with([](QDialog& d) {
            auto& layers = dynamic_cast<layertransferdialog&>(d);
            // Softmax is offered for the output layer only.
            if (layers.layer_box(0)->findData(softmax_signal) >= 0) return -1;
            // Box 0 is the first hidden layer and box 2 the output; box 1 keeps sigmoid.
            layers.layer_box(0)->setCurrentIndex(layers.layer_box(0)->findData(relu_signal));
            layers.layer_box(2)->setCurrentIndex(layers.layer_box(2)->findData(softmax_signal));
            layers.ok_button()->click();
            return layers.result();
        });
        window->command(menu_id::set_transfer);
        QCOMPARE(network_transfers(*work().network()),
                 (std::vector<std::uint8_t>{relu_signal, sigmoid_signal, softmax_signal}));
        // Changing transfers must leave every weight and change as it was.
        QVERIFY(learnt(*work().network()) == before);
    }

    // "More..." in the three-layer dialog: relu makes the network layered,
    // of the same sizes and weights.
    void morechoicesmakeathreelayernetworklayered()
    {
        new_list(2, QStringLiteral("3"), 1);
        const std::vector<double> before = learnt(*work().network());
        script->run_dialog_with([](QDialog& d) {
            // The first dialog is the three-layer transfer dialog; "More..." moves on to the
            // per-layer one.
            static_cast<recorddialog&>(d).control<QAbstractButton>(transfer_id::more)->click();
            return d.result();
        });
        script->run_dialog_with([](QDialog& d) {
            auto& layers = dynamic_cast<layertransferdialog&>(d);
            layers.layer_box(0)->setCurrentIndex(layers.layer_box(0)->findData(relu_signal));
            layers.ok_button()->click();
            return layers.result();
        });
        window->command(menu_id::set_transfer);
        QVERIFY(!work().three_layer());
        // Same sizes; only the network's kind changes.
        QCOMPARE(network_sizes(*work().network()), (std::vector<std::int16_t>{2, 3, 1}));
        QCOMPARE(network_transfers(*work().network()),
                 (std::vector<std::uint8_t>{relu_signal, linear_signal}));
        QVERIFY(learnt(*work().network()) == before);
    }
};

// QTEST_MAIN makes the application and runs each private slot; the moc include is needed because
// the class declares Q_OBJECT in this file.
QTEST_MAIN(layeredtest)
#include "layered_test.moc"
