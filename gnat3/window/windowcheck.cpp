// The main window's commands of the check file and of following training
// closely: Check file and its Close, Stop at best check network, One Epoch
// and Export curve.

#include "forms/bestdialog.hpp"
#include "forms/qtstrings.hpp"
#include "panes/checkpanel.hpp"
#include "panes/resultsview.hpp"
#include "training/curveexport.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::choose_check_file()
{
    const ::checkfile& check = session_.checkfile();
    std::string chosen = check.chosen() ? check.name() : std::string("*.dat");
    if (!chooser_.choose(this, filedialogkind::open, filechooser::data,
                         QStringLiteral("Choose the check file"), chosen))
        return;
    if (!readable_choice(chosen, "check file")) return;
    chooser_.remember(filechooser::data, chosen);
    session_.checkfile().use(chosen);
    check_->show_file(qt_text(chosen));
    showstatus("Check file specified");
}

void neuralnetwindow::close_check_file()
{
    if (!session_.checkfile().chosen()) return;
    session_.checkfile().close();
    check_->show_file(QString());
    showstatus("Check file closed");
}

void neuralnetwindow::stop_at_best_dialog()
{
    bestdialog dialog(session_.stop_at_best(), this);
    prompts_->run_dialog(dialog);
    const session::bestoption& best = session_.stop_at_best();
    check_->show_stop_at_best(best.on, best.patience);
}

void neuralnetwindow::train_one_epoch() { session_.train(1); }

void neuralnetwindow::export_curve()
{
    if (session_.curve().epochs() == 0) {
        beep();
        showstatus("No error curve yet: Train draws one");
        return;
    }
    std::string chosen = "*.csv";
    if (!chooser_.choose(this, filedialogkind::save, filechooser::exports,
                         QStringLiteral("Export curve"), chosen))
        return;
    if (!write_export(QStringLiteral("Export curve"), chosen, curve_csv(session_.curve()))) return;
    chooser_.remember(filechooser::exports, chosen);
    showstatus("Error curve written to " + chosen);
}

void neuralnetwindow::show_training_end(std::string_view why)
{
    panes_->results_pane()->show_note(qt_text(why));
}

void neuralnetwindow::show_check_figures()
{
    errorcurve::point shown = session_.curve().latest();
    // Without a check file the panel shows nothing: its figures stand for
    // the check file, and a network without one has none.
    if (!session_.checkfile().chosen() || !session_.network()) shown = errorcurve::point{0, 0.0};
    // After stopping at the best check network, the figures are those of the
    // network kept, not of the last epoch trained.
    const trainingend& end = session_.training_end();
    if (session_.idle() && end.bestepoch > 0 && end.check && shown.epoch > 0) {
        shown.mse = end.bestmse;
        shown.checkerror = end.check->summed;
        shown.checkmse = end.check->mse;
        shown.checkright = end.check->right.value_or(errorcurve::none);
    }
    check_->show_figures(shown);
}
