/*
 * Holds the file helpers, the scripted user steps and the per-test fixture for the window tests.
 * script_new_net queues both of New's dialogs. when_modal_up polls for a real modal widget and
 * acts on it once it is visible. windowtest::init clears the toolkit's error state, points
 * QSettings at a fresh temporary folder, and shows a window whose prompts are scripted, keeping a
 * raw pointer to the prompts the window owns. cleanup closes the log, clears the changed mark and
 * checks that every queued answer was used, before the window and then the folder go.
 */
#include "gnat3/support/windowfixture.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "forms/ids.hpp"
#include "textfiles/ioresult.hpp"
#include "training/runerrors.hpp"

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, because the iterator pair is then
    // empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, std::string_view bytes)
{
    // trunc lets shorter contents replace a longer old file completely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// GNAT_EXAMPLES_DIR is a string literal joined to "/" at compile time.
std::string example_file(const char* name) { return std::string(GNAT_EXAMPLES_DIR "/") + name; }

std::string help_file_source() { return GNAT3_HELP_FILE; }

void script_new_net(scriptedprompts& s, int in, int hidden, int out)
{
    s.run_dialog_with([=](QDialog& d) {
        // Each edit is reached by id, so the order in which they are typed does not matter.
        set_text(d, netspec_id::in_count, QString::number(in));
        set_text(d, netspec_id::out_count, QString::number(out));
        set_text(d, netspec_id::hidden_count, QString::number(hidden));
        return press_ok_or_cancel(d);
    });
    // The second dialog, for the transfer functions, is accepted as it opens.
    s.run_dialog_with([](QDialog& d) { return press_ok_or_cancel(d); });
}

void when_modal_up(const std::function<void(QWidget&)>& act)
{
    // The timer is on the heap so it outlives this call. It stops and deletes itself through
    // deleteLater after acting once.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* up = QApplication::activeModalWidget();
        // Polling goes on every 10 ms until a modal widget is both active and visible.
        if (!up || !up->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        // The poll is stopped before act runs, so a nested event loop inside act cannot fire it
        // again.
        act(*up);
    });
    poll->start();
}

void type_key_in(QWidget& box, Qt::Key key)
{
    QWidget* focused = box.focusWidget();
    // Falls back to the box itself when nothing in it has the focus.
    QTest::keyClick(focused ? focused : &box, key);
}

void clear_toolkit_errors()
{
    neterror = 0;
    reset_io_result();
    take_run_error();
}

std::unique_ptr<neuralnetwindow> windowtest::make_window(std::unique_ptr<prompts> p)
{
    return std::make_unique<neuralnetwindow>(std::move(p));
}

QString windowtest::status() const { return window->control<QLabel>(allin_id::status)->text(); }

void windowtest::new_net(int in, int hidden, int out)
{
    script_new_net(*script, in, hidden, out);
    window->command(menu_id::new_net);
    QVERIFY(work().network());
}

void windowtest::choose_files(const std::string& data, const std::string& log)
{
    script->choose_file_with({data, true});
    window->command(menu_id::data_file);
    script->choose_file_with({log, true});
    window->command(menu_id::log_file);
}

void windowtest::train_while(const std::function<void()>& during)
{
    const std::string data = path(QStringLiteral("whiletraining.dat"));
    // A copy of the example in the test's folder, so the example file itself is never opened for
    // the run.
    write_file(data, read_file(example_file("xor.dat")));
    work().files().use_data_file(data);
    work().files().use_log_file(path(QStringLiteral("whiletraining.log")), false);
    trainparams& params = work().trainparams();
    // An error below 0 is never reached and the limit is far away, so only Stop ends this run.
    params.maxerror = 0.0;
    params.maxiterations = 100000;
    bool called = false;
    // A zero-delay shot runs at the first event pass the training loop allows. If Train returned
    // without letting events through, called stays false and the check after it fails.
    QTimer::singleShot(0, window.get(), [&] {
        called = true;
        during();
        window->command(allin_id::stop);
    });
    window->command(menu_id::train);
    QVERIFY(called);
}

void windowtest::initTestCase() { init_toolkit(); }

void windowtest::init()
{
    clear_toolkit_errors();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Each test's window starts from no settings, and what it keeps stays
    // with the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir->path());
    // The raw pointer is taken before ownership moves into the window.
    auto p = std::make_unique<scriptedprompts>();
    script = p.get();
    window = make_window(std::move(p));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void windowtest::cleanup()
{
    // The log closed (its last lines written: a failure there is a prompt the
    // script does not expect) and the net's changed mark cleared before the
    // window goes.
    window->closelogfile();
    work().set_changed(false);
    // A leftover answer means a prompt the test expected never came.
    QCOMPARE(script->pending(), std::size_t{0});
    // The window goes before script is cleared, because the window owns the prompts script points
    // to.
    window.reset();
    script = nullptr;
    dir.reset();
    // The current folder is moved off the temporary folder that has just been removed.
    QDir::setCurrent(QDir::tempPath());
}
