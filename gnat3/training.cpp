// Train, Run and Stop: the training loop with its progress display, the run
// over a data file, and the logs both write.

#include <QFileInfo>
#include <cmath>
#include <new>

#include "neuralnetwindow.hpp"
#include "rangeedit.hpp"
#include "resultstable.hpp"
#include "resultsview.hpp"
#include "runerrors.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/runerror.hpp"
#include "textfiles/textopen.hpp"

namespace {

constexpr std::int32_t epochsperevent = 5; // an "Event # " line every fifth epoch
constexpr std::int16_t log_width = 80;
constexpr double starterror = 9999.0;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// The title line and the parameter line come before the patterns.
void skipheader(textfile& f)
{
    f.readln();
    f.readln();
}

// The pattern count of a data file standing at its first line; the file is
// left at the first pattern.
std::int16_t countpatterns(textfile& f)
{
    skipheader(f);
    const std::int16_t n = countlines(f);
    skipheader(f);
    return n;
}

QString toomanypatterns()
{
    return QStringLiteral("Error reading datafile ! It holds more than %1 patterns.")
        .arg(QString::fromStdString(format_int(max_pattern_lines, 0)));
}

// One row of the results view: the pattern just run and the answer.
resultstable::row resultrow(const dynavec& input, const backpropnet& net,
                            std::vector<double> desired)
{
    resultstable::row r;
    for (std::int16_t k = 1; k <= input.count(); ++k)
        r.inputs.push_back(input.get(k));
    for (const neuron* o : *net.outfield)
        r.outputs.push_back(o->output);
    r.desired = std::move(desired);
    return r;
}

// The outputs of the output field in field order, as 8:3.
void writeresponse(textfile& log, const backpropnet& net)
{
    for (const neuron* o : *net.outfield)
        log.write(format_real(o->output, 8, 3));
}

} // namespace

void neuralnetwindow::train()
{
    // A run that was stopped but has not yet returned still owns the
    // matrices and the files: a second one must wait for it.
    if (!dataspecified || !logspecified || !net || training || trainlockout()) {
        prompts_->beep();
        showstatus(QStringLiteral("Setup not complete !"));
        return;
    }
    logfailed_ = false;
    if (!openfiles()) return;
    training = true;
    stoprequested = false;
    begintrainlockout();
    showstatus(QStringLiteral("Training"));
    curve_->clear();
    curve_->setmaxerror(trainparams.maxerror);
    trainnet();
    if (logwritten()) {
        writetitle(logfile, "Final Weights");
        writematrix(logfile, *net->weights);
        writetitle(logfile, " ");
        logfile.flush();
        logwritten();
    }
    if (!datafile.reset()) {
        ioresult();
        dataopen = false;
    }
    if (logfailed_) showstatus(QStringLiteral("Error"));
    training = false;
    endtrainlockout();
}

bool neuralnetwindow::openfiles()
{
    bool openeddata = false;
    const auto giveupdata = [&] {
        if (!openeddata) return;
        datafile.close();
        ioresult();
    };
    if (!dataopen) {
        if (openread(datafile, datafilename) != 0) {
            reporterror(QStringLiteral("Could not open the data file ") + qtext(datafilename));
            return false;
        }
        openeddata = true;
    }
    if (!logopen) {
        // Rewriting the log must never empty the patterns it learns from.
        if (datafile.sameas(logfilename)) {
            giveupdata();
            reporterror(QStringLiteral("The log file cannot be the data file ") +
                        qtext(logfilename));
            return false;
        }
        // Append to a log that does not exist yet starts it.
        const bool append = appendlog && QFileInfo::exists(qtext(logfilename));
        const std::int16_t result =
            append ? openappend(logfile, logfilename) : openrewrite(logfile, logfilename);
        if (result != 0) {
            giveupdata();
            reporterror(QStringLiteral("Could not open the log file ") + qtext(logfilename));
            return false;
        }
    }
    dataopen = true;
    logopen = true;
    return true;
}

void neuralnetwindow::trainnet()
{
    if (!net) {
        prompts_->beep();
        prompts_->message(this, QStringLiteral("No Network defined !"), QString(), boxicon::none,
                          boxbuttons::ok);
        return;
    }
    netchanged = true;
    take_run_error();
    const std::int16_t patterncount = countpatterns(datafile);
    if (take_run_error() != 0) {
        reporterror(QStringLiteral("Error reading datafile !"));
        return;
    }
    if (patterncount > max_pattern_lines) {
        reporterror(toomanypatterns());
        return;
    }
    const std::int16_t ninput = net->ninput;
    const std::int16_t noutput = net->noutput;
    std::unique_ptr<dynamat> iomatrix;
    std::unique_ptr<dynamat> desiredmatrix;
    std::unique_ptr<dynavec> errorvector;
    try {
        iomatrix =
            std::make_unique<dynamat>(patterncount, static_cast<std::int16_t>(ninput + noutput));
        desiredmatrix = std::make_unique<dynamat>(patterncount, noutput);
        errorvector = std::make_unique<dynavec>(noutput);
    } catch (const std::bad_alloc&) {
        reporterror(QStringLiteral("Insufficient memory"));
        return;
    }
    if (readmatrix(datafile, *iomatrix) != 0 || take_run_error() != 0) {
        reporterror(QStringLiteral("Error reading datafile !"));
        return;
    }
    logfile.write("IO MATRIX");
    logfile.writeln();
    writematrix(logfile, *iomatrix);
    for (std::int16_t i = 1; i <= patterncount; ++i)
        for (std::int16_t j = 1; j <= noutput; ++j)
            desiredmatrix->put(i, j, iomatrix->get(i, static_cast<std::int16_t>(ninput + j)));
    logfile.write("DESIRED MATRIX");
    logfile.writeln();
    writematrix(logfile, *desiredmatrix);
    for (std::int16_t k = 1; k <= noutput; ++k)
        iomatrix->deletecol(static_cast<std::int16_t>(ninput + 1));
    dynamat& inputmatrix = *iomatrix; // the inputs alone from here on
    logfile.write("INPUT MATRIX");
    logfile.writeln();
    writematrix(logfile, inputmatrix);
    if (!logwritten()) return;

    net->learnrate = trainparams.learnrate;
    net->momentum = trainparams.momentum;
    showparameters();

    std::int32_t epochcount = 0;
    double errsum = starterror;
    inputmatrix_ = &inputmatrix;
    desiredmatrix_ = desiredmatrix.get();
    errorvector_ = errorvector.get();
    epochshown_ = epochcount;
    errorshown_ = errsum;
    looprunning_ = true;
    showprogress(); // the start values, before the first epoch
    for (;;) {
        pumpmessage();
        ++epochcount;
        errsum = trainepoch();
        // Kept here and shown at the next event pass, the only moment the
        // screen could show it anyway.
        epochshown_ = epochcount;
        errorshown_ = errsum;
        curve_->append(errsum);
        if (epochcount % epochsperevent == 0) {
            logfile.write("Event # ");
            logfile.write(format_int(epochcount, 0));
            logfile.write(format_real(errsum, 12, 6));
            logfile.writeln();
            if (!logwritten()) break;
        }
        if (stoprequested) {
            showstatus(QStringLiteral("Stopped"));
            writetitle(logfile, " ---- Unexpected Training stop ! -----");
            logwritten();
            break;
        }
        if (errsum < trainparams.maxerror || epochcount > trainparams.maxiterations) break;
    }
    showprogress();
    looprunning_ = false;
    inputmatrix_ = desiredmatrix_ = nullptr;
    errorvector_ = nullptr;
    if (logfailed_) return;

    showstatus(stoprequested ? QStringLiteral("Unexpected stop") : QStringLiteral("Trained !"));
    writetitle(logfile, "Network response: ");
    resultstable results;
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        dynavec* input = nullptr;
        inputmatrix.getrow(i, input);
        net->run(*input);
        std::vector<double> desired;
        for (std::int16_t j = 1; j <= noutput; ++j)
            desired.push_back(desiredmatrix->get(i, j));
        results.add(resultrow(*input, *net, std::move(desired)));
        logfile.write(" inputvec  :");
        writevector(logfile, log_width, *input);
        logfile.write(" response : ");
        writeresponse(logfile, *net);
        logfile.writeln();
        if (!logwritten()) return;
    }
    resultspane_->showresults(QStringLiteral("Train on ") + qtext(datafilename), results);
    logfile.flush();
    logwritten();
}

double neuralnetwindow::trainepoch()
{
    // Commands handled inside pumpmessage may change the network's weights
    // and parameters, never the network itself or the matrices (New, Open
    // and closing wait for the run): they are held in locals, which keeps
    // the loop as lean as the toolkit's own.
    backpropnet& network = *net;
    dynamat& inputs = *inputmatrix_;
    const dynamat& desired = *desiredmatrix_;
    dynavec& errors = *errorvector_;
    const neuronfield& outputs = *network.outfield;
    const std::int16_t patterncount = inputs.nrows();
    const auto noutput = static_cast<std::int16_t>(outputs.count());
    double errsum = 0.0;
    if (patterncount < 1) return errsum;
    dynavec* input = nullptr;
    inputs.getrow(1, input);
    network.run(*input);
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        for (std::int16_t j = 1; j <= noutput; ++j) {
            pumpmessage();
            const double e = desired.get(i, j) - outputs.at(j - 1)->output;
            errsum += std::fabs(e);
            errors.put(j, e);
        }
        // Each pattern's learning step and the next one's run in one pass.
        if (i < patterncount) {
            inputs.getrow(static_cast<std::int16_t>(i + 1), input);
            network.learn_then_run(errors, *input);
        } else {
            network.learn(errors);
        }
    }
    return errsum;
}

void neuralnetwindow::showprogress()
{
    if (!looprunning_) return;
    std::int32_t epoch = epochshown_;
    double error = errorshown_;
    control<intrangeedit>(406)->transferfield(&epoch, transferdirection::set);
    control<realrangeedit>(408)->transferfield(&error, transferdirection::set);
}

bool neuralnetwindow::logwritten()
{
    if (logfailed_) return false;
    io_check(); // a plain write leaves its failure pending: report it too
    if (take_run_error() == 0) return true;
    logfailed_ = true;
    logfile.close();
    ioresult();
    logopen = false; // the next Train or Run opens it afresh
    reporterror(QStringLiteral("Could not write the log file ") + qtext(logfilename));
    return false;
}

void neuralnetwindow::run()
{
    // Running the net between the run and the learning step of an epoch
    // would write into the middle of the training log.
    if (trainlockout()) return;
    if (!net || !dataspecified || !logspecified) {
        prompts_->beep();
        showstatus(QStringLiteral("Setup not complete !"));
        return;
    }
    logfailed_ = false;
    if (!openfiles()) return;
    take_run_error();
    if (!datafile.reset()) {
        ioresult();
        dataopen = false;
        reporterror(QStringLiteral("Could not open the data file ") + qtext(datafilename));
        return;
    }
    const std::int16_t patterncount = countpatterns(datafile);
    if (take_run_error() != 0 || patterncount > max_pattern_lines) {
        reporterror(patterncount > max_pattern_lines ? toomanypatterns()
                                                     : QStringLiteral("Error reading datafile !"));
        return;
    }
    std::unique_ptr<dynamat> runmatrix;
    try {
        runmatrix = std::make_unique<dynamat>(patterncount, net->ninput);
    } catch (const std::bad_alloc&) {
        reporterror(QStringLiteral("Insufficient memory"));
        return;
    }
    writetitle(logfile, "  ------ Run Start ------");
    readmatrix(datafile, *runmatrix); // short rows are filled as the reader does
    if (take_run_error() != 0) {
        reporterror(QStringLiteral("Error reading datafile !"));
        return;
    }
    logfile.write("DATA MATRIX");
    logfile.writeln();
    writematrix(logfile, *runmatrix);
    writetitle(logfile, "Network response");
    if (!logwritten()) return;
    auto* patternshown = control<intrangeedit>(406);
    // The desired outputs, where the file has them, for the results view only.
    const auto desired = readdesiredoutputs(datafilename, net->ninput, net->noutput, patterncount);
    resultstable results;
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        dynavec* input = nullptr;
        runmatrix->getrow(i, input);
        net->run(*input);
        results.add(resultrow(*input, *net,
                              desired ? (*desired)[static_cast<std::size_t>(i - 1)]
                                      : std::vector<double>{}));
        std::int32_t shown = i;
        patternshown->transferfield(&shown, transferdirection::set);
        writevector(logfile, log_width, *input);
        writeresponse(logfile, *net);
        logfile.writeln();
        if (!logwritten()) return;
    }
    resultspane_->showresults(QStringLiteral("Run on ") + qtext(datafilename), results);
    logfile.flush();
    if (!logwritten()) return;
    if (!datafile.reset()) {
        ioresult();
        dataopen = false;
    }
    showstatus(QStringLiteral("Run Complete"));
    writetitle(logfile, "Run Complete");
    // Written out with the rest, so that the editor shows the whole run.
    logfile.flush();
    logwritten();
}

void neuralnetwindow::stop()
{
    if (!training) return;
    training = false;
    stoprequested = true;
}
