// The main window's Set transfer function: the three-layer dialog's two
// groups for a three-layer network, a function per layer for any other (or
// after the three-layer dialog's "More...").

#include <new>

#include "forms/ids.hpp"
#include "forms/layertransferdialog.hpp"
#include "forms/paramdialogs.hpp"
#include "session/layertransfers.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::set_transfer()
{
    if (!session_.network()) return;
    if (!session_.three_layer()) {
        set_layer_transfers();
        return;
    }
    std::unique_ptr<recorddialog> dialog;
    try {
        dialog = make_transfer_dialog(this, *prompts_, session_.transferchoice());
    } catch (const std::bad_alloc&) {
        return;
    }
    const int result = prompts_->run_dialog(*dialog);
    if (result <= 0) {
        reporterror("Could not open dialog");
        return;
    }
    if (result == idok) session_.applytransfer();
    if (result == transfer_id::more) set_layer_transfers();
}

void neuralnetwindow::set_layer_transfers()
{
    const feedforward* net = session_.network();
    if (!net) return;
    std::vector<std::uint8_t> transfers = network_transfers(*net);
    int result = 0;
    try {
        layertransferdialog dialog(network_sizes(*net), transfers, this);
        result = prompts_->run_dialog(dialog);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result <= 0) {
        reporterror("Could not open dialog");
        return;
    }
    if (result != idok) return;
    if (!session_.set_layer_transfers(transfers)) {
        reporterror("Not enough memory to change the transfer functions");
        return;
    }
    // A three-layer network that took relu or softmax is a layered one now.
    showlayercounts();
    update_controls();
}
