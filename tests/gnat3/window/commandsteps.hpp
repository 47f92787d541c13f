#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "core/random.hpp"
#include "forms/filetextwindow.hpp"
#include "forms/helpwindow.hpp"
#include "forms/ids.hpp"
#include "forms/recorddialog.hpp"
#include "gnat3/support/scriptedprompts.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "networkfiles/networkfile.hpp"
#include "support/file_size_limit.hpp"
#include "window/neuralnetwindow.hpp"

// What the command tests share: the window's texts, a network's bytes as the
// toolkit writes them, Save As and Open through the file dialog, and an
// editor that is only recorded.

inline QString edittext(const neuralnetwindow& w, int id)
{
    return w.control<QLineEdit>(id)->text();
}
inline QString labeltext(const neuralnetwindow& w, int id) { return w.control<QLabel>(id)->text(); }

// The bytes the toolkit's writer gives for a network.
inline std::string filebytes(const backpropnet& net, const std::string& path)
{
    if (!write_network_file(path, net).ok) return "<not written>";
    return read_file(path);
}

struct editorcall {
    QString program;
    QStringList arguments;
};

class commandwindowtest : public windowtest {
    Q_OBJECT

protected:
    std::vector<editorcall> editorcalls;
    bool editorstarts = true;

    void save_as(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

    void open(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::open_net);
    }

protected slots:
    void init()
    {
        windowtest::init();
        if (QTest::currentTestFailed()) return;
        seed_random(3); // the same shaken weights on every run
        editorcalls.clear();
        editorstarts = true;
        window->start_editor = [this](const QString& program, const QStringList& arguments,
                                      startoutcome done) {
            editorcalls.push_back({program, arguments});
            done(editorstarts, QStringLiteral("xdg-open ended with code 4"));
        };
    }
};
