#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gnat3/support/scriptedprompts.hpp"
#include "window/neuralnetwindow.hpp"

// File helpers and shared user steps of the window tests.

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view bytes);

// A file of the project's examples folder.
std::string example_file(const char* name);
// The help file as shipped.
std::string help_file_source();

// Queues what a user does in New's two dialogs: types the sizes and presses
// OK, then OK in the transfer dialog.
void script_new_net(scriptedprompts& s, int in, int hidden, int out);

// For the real prompts: acts on the modal box or dialog once it is up (a
// step queued before the prompt, which waits for it), and types a key as the
// user does, to the widget that has the focus in it.
void when_modal_up(const std::function<void(QWidget&)>& act);
void type_key_in(QWidget& box, Qt::Key key);

// Clears what one test may leave for the next: neterror, a pending
// input/output error and a recorded run-time error.
void clear_toolkit_errors();

// The set-up the window tests share: the toolkit started once; for each test
// a fresh temporary folder and a shown window whose prompts are scripted;
// after it, the log closed (its last lines written, a failure reported as any
// other prompt) and every scripted answer used.
class windowtest : public QObject {
    Q_OBJECT
protected:
    scriptedprompts* script = nullptr; // owned by the window
    std::unique_ptr<neuralnetwindow> window;
    std::unique_ptr<QTemporaryDir> dir;

    // The window a test runs on; a test class may make one of its own kind.
    virtual std::unique_ptr<neuralnetwindow> make_window(std::unique_ptr<prompts> p);

    // A file in the test's folder.
    std::string path(const QString& name) const { return dir->filePath(name).toStdString(); }
    ::session& work() { return window->session(); }
    QString status() const;

    // New with the given sizes, answered through the script.
    void new_net(int in, int hidden, int out);
    // The data and log files chosen through Data > Input file and Output file.
    void choose_files(const std::string& data, const std::string& log);
    // Starts a Train that only Stop ends (XOR, maximum error 0, the largest
    // iteration limit) on the window's network, calls during at the run's
    // first event pass, then presses Stop; returns once Train has returned.
    void train_while(const std::function<void()>& during);

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};
