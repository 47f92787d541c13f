#pragma once

// What the tests of Train and Run share: a reference training of XOR with
// the toolkit alone, readers of the log, and the steps a user takes on the
// window for a run.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>
#include <random>
#include <sys/stat.h>

#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/helpwindow.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/weightview.hpp"
#include "support/xorlog.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"

inline constexpr std::uint64_t seed = 7;

inline constexpr double xorpatterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

// Counts the paints a widget gets while it lives.
class paintcounter : public QObject {
public:
    explicit paintcounter(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~paintcounter() override { widget_->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QWidget* widget_;
};

// What a training run on xor.dat must give, worked out with the toolkit
// alone: the network New makes from the same seed, trained pattern by
// pattern in file order until the rule ends it.
struct reference {
    std::string events;  // the "Event # " lines
    std::string weights; // the final weights as the log writes them
    std::int32_t epochs = 0;
    double errsum = 0.0;
};

inline reference trainxor(double maxerror, std::int32_t maxiterations, std::int16_t nhidden = 2)
{
    seed_random(seed);
    backpropnet net(2, nhidden, 1, 0.5, 0.5);
    net.shake(0.1);
    net.setfieldsignal(net.hiddenfield, sigmoid_signal);
    net.setfieldsignal(net.outfield, linear_signal);
    net.learnrate = 0.5;
    net.momentum = 0.8;
    reference r;
    dynavec input(2), error(1);
    do {
        r.errsum = 0.0;
        for (const auto& p : xorpatterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            net.run(input);
            const double e = p[2] - net.outfield->at(0)->output;
            r.errsum += std::fabs(e);
            error.put(1, e);
            net.learn(error);
        }
        ++r.epochs;
        if (r.epochs % 5 == 0)
            r.events +=
                "Event # " + format_int(r.epochs, 0) + format_real(r.errsum, 12, 6) + "\r\n";
    } while (!(r.errsum < maxerror || r.epochs > maxiterations));
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i) {
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            r.weights += format_real(net.weights->get(i, j), 8, 4);
        r.weights += "\r\n";
    }
    r.weights += "\r\n";
    return r;
}

inline QString edittext(const neuralnetwindow& w, int id)
{
    return w.control<QLineEdit>(id)->text();
}

// Text between two markers of a log (or to its end when `to` is empty).
inline std::string between(const std::string& log, const std::string& from, const std::string& to)
{
    const auto a = log.find(from);
    if (a == std::string::npos) return "<no " + from + ">";
    const auto b = to.empty() ? log.size() : log.find(to, a + from.size());
    if (b == std::string::npos) return "<no " + to + ">";
    return log.substr(a + from.size(), b - a - from.size());
}

inline int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Whether this process holds a handle on the file at path.
inline bool heldopen(const std::string& path)
{
    const QString file = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    const QDir handles(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : handles.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(handles.filePath(fd)) == file) return true;
    return false;
}

class trainingwindowtest : public windowtest {
protected:
    // New from the seed the reference training starts from.
    void seedednewnet(int in, int hidden, int out)
    {
        seed_random(seed);
        new_net(in, hidden, out);
    }

    void save_as_file(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

    void choosefileslogged(const std::string& data, const std::string& log)
    {
        choose_files(data, log);
        QCOMPARE(status(), QStringLiteral("Logfile specified"));
    }

    // New 2-nhidden-1, xor.dat and a log, parameters as given.
    void xorsetup(double maxerror = 0.1, std::int32_t maxiterations = 20000, int nhidden = 2)
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, nhidden, 1);
        choosefileslogged(path("xor.dat"), path("xor.log"));
        work().trainparams().maxerror = maxerror;
        work().trainparams().maxiterations = maxiterations;
    }

    // Closes the log and reads what it holds.
    std::string closedlog()
    {
        window->closelogfile();
        return read_file(work().files().log_to_show());
    }

    // Drops the file on the window; true when the window took it.
    bool dropfile(const QString& name)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(name)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    void clickstop()
    {
        QTest::mouseClick(window->control<QAbstractButton>(allin_id::stop), Qt::LeftButton);
    }
};
