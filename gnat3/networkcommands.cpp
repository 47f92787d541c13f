// The network commands of the main window: New, Open, Save, Save As, Reset
// and Shake.

#include <QFileInfo>
#include <QLineEdit>
#include <unistd.h>

#include "core/neterror.hpp"
#include "networkfiles/networkfile.hpp"
#include "neuralnetwindow.hpp"
#include "paramdialogs.hpp"
#include "resultsview.hpp"
#include "runerrors.hpp"
#include "stream/replacefile.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/logwrite.hpp"

namespace {

// Serves as the starting name for the file dialogs; iswildcardname treats it as no file name.
constexpr const char* netpattern = "*.ann";
constexpr double newrate = 0.5, newmomentum = 0.5;
constexpr double newshake = 0.1;
constexpr double shakeamplitude = 1.5;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A name that still holds a wildcard is a dialog pattern, not a file the user
// named: saving must not create a file called "*.ann".
bool iswildcardname(const std::string& name)
{
    return name.empty() || name.find_first_of("*?") != std::string::npos;
}

std::string folderof(const std::string& path)
{
    // A relative path is resolved against the current folder, so "nets/a.ann" gives the absolute
    // path of nets.
    return QFileInfo(qtext(path)).absolutePath().toStdString();
}

// A file written while no network exists: the one int16 0 of "no object".
replace_result writenonetwork(const std::string& path)
{
    return replace_file(path, [](filestream& s) { s.put_i16(0); });
}

} // namespace

bool neuralnetwindow::choosefilein(filedialogkind kind, const std::string& folder,
                                   std::string& name)
{
    // The dialog starts in the folder of the last file of its kind.
    std::string start = name;
    // The folder is prefixed only when name is bare: with folder "/x", "a.ann" starts at
    // "/x/a.ann", while "/y/a.ann" is kept as it is. name changes only when the user confirms.
    if (!folder.empty() && QFileInfo(qtext(name)).fileName() == qtext(name))
        start = folder + "/" + name;
    if (!prompts_->choosefile(this, kind, start)) return false;
    name = start;
    return true;
}

void neuralnetwindow::newnet()
{
    // Does nothing while training or when trainlockout refuses, and stops if dropnet returns
    // false.
    if (training || trainlockout()) return;
    if (!dropnet()) return;
    curve_->clear();
    resultspane_->clearresults();
    control<QLineEdit>(420)->clear();
    netfilename.clear();
    netopenname.clear();
    if (dataopen) closedatafile();
    makenet();
    if (net) {
        showneticon(true);
        showlayercounts();
        applytransfer();
    } else {
        showneticon(false);
        showstatus(QStringLiteral("No Network"));
        // The network error is reported only when one was recorded; a plain cancel leaves only the
        // status text.
        if (neterror != 0) showneterror();
    }
}

void neuralnetwindow::makenet()
{
    dropnet();
    if (dataopen) closedatafile();
    std::unique_ptr<paramdialog> dialog;
    int result = 0;
    try {
        dialog = makenetspecdialog(this, *prompts_, netspec);
        result = prompts_->rundialog(*dialog);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result <= 0) reporterror(QStringLiteral("Could not open the dialog"));
    if (result == idok) {
        // neterror keeps old codes forever; this construction is judged by
        // its own, and an earlier one comes back when it succeeds.
        const std::int16_t earlier = neterror;
        neterror = 0;
        try {
            net = std::make_unique<backpropnet>(static_cast<std::int16_t>(netspec.incount),
                                                static_cast<std::int16_t>(netspec.hiddencount),
                                                static_cast<std::int16_t>(netspec.outcount),
                                                newrate, newmomentum);
        } catch (const std::bad_alloc&) {
            net.reset();
            neterror = neterror_no_space;
        }
        // Example: earlier 7. If the construction records nothing, neterror returns to 7 and the
        // network is kept. If it records 3, the network is dropped and 3 stays.
        if (neterror != 0)
            net.reset();
        else
            neterror = earlier;
        if (net) {
            // A new network is shaken by 0.1 before its first use.
            net->shake(newshake);
            showstatus(QStringLiteral("New network created"));
            settransfer();
        }
    }
    // Cleared even when no network was made, since there is then nothing unsaved.
    netchanged = false;
}

void neuralnetwindow::opennet()
{
    if (training || trainlockout()) return;
    netopenname = netpattern;
    std::string chosen = netopenname;
    // The file is chosen before dropnet runs, so cancelling the dialog keeps the current network.
    if (!choosefilein(filedialogkind::open, netfolder_, chosen)) return;
    if (!dropnet()) return;
    curve_->clear();
    resultspane_->clearresults();
    netopenname = chosen;
    netfilename = netopenname;
    // The folder is remembered even when the read below fails, so the next dialog opens there.
    netfolder_ = folderof(netopenname);
    if (::access(netopenname.c_str(), R_OK) != 0) {
        reporterror(QStringLiteral("Could not open file ! "));
        return;
    }
    networkfile_read read = read_network_file(netopenname);
    if (!read.network) {
        reporterror(QStringLiteral("No network present !"));
        showstatus(QStringLiteral("Error"));
        showneticon(false);
        // After a failed read, the names fall back to the pattern and to empty, so Save cannot
        // write to the unreadable file.
        netopenname = netpattern;
        netfilename.clear();
        control<QLineEdit>(420)->clear();
        return;
    }
    net = std::move(read.network);
    showneticon(true);
    showlayercounts();
    control<QLineEdit>(420)->setText(qtext(netopenname));
    if (dataopen) closedatafile();
    // The dialog records take the loaded network's sizes and rates, so the next dialogs start from
    // them.
    netspec.incount = net->ninput;
    netspec.outcount = net->noutput;
    netspec.hiddencount = net->nhidden;
    trainparams.learnrate = net->learnrate;
    trainparams.momentum = net->momentum;
}

void neuralnetwindow::savenet()
{
    if (!net) return;
    if (netfilename.empty()) {
        saveas();
        return;
    }
    // A name still holding a wildcard is refused without touching the disk, and reported like any
    // failed write.
    const networkfile_result saved = iswildcardname(netfilename)
                                         ? networkfile_result{false, "not a file name"}
                                         : write_network_file(netfilename, *net);
    if (!saved.ok) {
        reporterror(QStringLiteral("Could not open file ! "));
        showstatus(QStringLiteral("Error during stream access"));
        return;
    }
    // The folder is remembered and the changes are cleared only after the write succeeded.
    netfolder_ = folderof(netfilename);
    netchanged = false;
    showstatus(QStringLiteral("Net written"));
}

void neuralnetwindow::saveas()
{
    // With a current file name, Save As starts from the name last opened; otherwise it starts from
    // the pattern.
    if (netfilename.empty())
        netfilename = netpattern;
    else
        netfilename = netopenname;
    // The dialog offers the pattern when there is no name to start from.
    std::string chosen = iswildcardname(netfilename) ? std::string(netpattern) : netfilename;
    if (!choosefilein(filedialogkind::save, netfolder_, chosen)) return;
    netfilename = chosen;
    netfolder_ = folderof(netfilename);
    control<QLineEdit>(420)->setText(qtext(netfilename));
    // A save that failed has not kept the changes: they stay marked.
    const bool changedbefore = netchanged;
    netchanged = false;
    const replace_result saved =
        net ? write_network_file(netfilename, *net) : writenonetwork(netfilename);
    if (!saved.ok) {
        netchanged = changedbefore;
        reporterror(QStringLiteral("Could not create file ! "));
        return;
    }
    showstatus(QStringLiteral("Net saved"));
}

void neuralnetwindow::resetnet()
{
    if (!net) return;
    net->resetweights();
    // While the loop runs, the curve is marked at the point where the weights changed.
    if (looprunning_) curve_->mark();
    showstatus(QStringLiteral("Weights Reset to near zero"));
    // The reset is written to the log only when a log file is open.
    if (logopen) {
        writetitle(logfile, "----- Reset ------");
        logwritten();
    }
}

void neuralnetwindow::shakenet()
{
    if (!net) return;
    net->shake(shakeamplitude);
    if (looprunning_) curve_->mark();
}
