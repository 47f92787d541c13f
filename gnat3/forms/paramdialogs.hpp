#pragma once

#include <functional>
#include <memory>

#include "forms/recorddialog.hpp"
#include "session/records.hpp"

class prompts;
class QWidget;

// The three parameter dialogs of the main window, each over its record.

// NETSPEC1: the three layer sizes, 1 to 999 each, with "Clear".
std::unique_ptr<paramdialog> make_netspec_dialog(QWidget* owner, prompts& p, netspec& record);

// TRAINPARAM: learning rate, momentum and epoch size 0 to 100, maximum error
// 0 to 10, maximum iterations 0 to 100000.
std::unique_ptr<paramdialog> make_trainparam_dialog(QWidget* owner, prompts& p,
                                                    trainparams& record);

// Runs the dialog that make builds: its result, or 0 when there was no
// memory to build it.
int run_param_dialog(prompts& p, const std::function<std::unique_ptr<paramdialog>()>& make);

// TRANSFERDLG: one radio group per layer; "More..." ends it with
// transfer_id::more, for the per-layer dialog.
std::unique_ptr<recorddialog> make_transfer_dialog(QWidget* owner, prompts& p,
                                                   transferchoice& record);
