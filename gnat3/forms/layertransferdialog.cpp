/*
 * Builds a form with one combo box per layer after the input; each item carries its transfer
 * number as data, so the boxes are read and set by number rather than by position. The constructor
 * fills the boxes from transferitems, adds any function the network already uses that the list
 * leaves out, then selects each current number through show_transfers. accept copies every box's
 * number back into the caller's vector and ends with idok, while reject ends with idcancel and
 * leaves the vector untouched. Only a reference to that vector is kept, so it must outlive the
 * dialog.
 */
#include "forms/layertransferdialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/transfer.hpp"
#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

namespace {

// The functions offered, in the order shown. Step, one and zero learn
// nothing (their partners are 0) and are not offered; a network that has one
// shows it as its own entry.
struct transferitem {
    // Stored as the item's data; this is what accept writes back on OK.
    std::uint8_t number;
    const char* label;
    // Only the last box, the output layer, gets such items; Softmax is the one entry so marked.
    bool outputonly;
};

constexpr std::array transferitems = std::to_array<transferitem>({
    {sigmoid_signal, "Sigmoid", false},
    {tanh_signal, "Tanh", false},
    {linear_signal, "Linear", false},
    {relu_signal, "ReLU", false},
    {leakyrelu_signal, "Leaky ReLU", false},
    {arctangent_signal, "Arctangent", false},
    {halfsine_signal, "Half sine", false},
    {gaussian_signal, "Gaussian", false},
    {softmax_signal, "Softmax (one-of-N classes)", true},
});

// For k 1 of 3 layers with size 5 this gives "Hidden layer &2 (5 neurons):"; the last k gives the
// output label instead, and the & marks the keyboard mnemonic.
QString layer_name(std::size_t k, std::size_t layers, std::int16_t size)
{
    const QString neurons = size == 1 ? QStringLiteral("1 neuron") : QStringLiteral("%1 neurons").arg(size);
    if (k + 1 == layers) return QStringLiteral("&Output layer (%1):").arg(neurons);
    return QStringLiteral("Hidden layer &%1 (%2):").arg(k + 1).arg(neurons);
}

} // namespace

layertransferdialog::layertransferdialog(const std::vector<std::int16_t>& sizes,
                                         std::vector<std::uint8_t>& transfers, QWidget* parent)
    : QDialog(parent), transfers_(transfers)
{
    setWindowTitle(QStringLiteral("Set Transfer Functions"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("A transfer function for each layer after the input. "
                                           "Softmax suits an output layer of one-of-N classes."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    for (std::size_t k = 0; k < transfers.size(); ++k) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("layer%1").arg(k + 1));
        // The last transfer belongs to the output layer, so only its box is offered the
        // output-only items.
        const bool output = k + 1 == transfers.size();
        for (const transferitem& item : transferitems)
            if (output || !item.outputonly) box->addItem(QString::fromLatin1(item.label), item.number);
        // A function not offered stays choosable as the network has it.
        if (box->findData(transfers[k]) < 0 && transfers[k] < layered_transfer_table.size())
            box->addItem(qt_text(layered_transfer_table[transfers[k]].name), transfers[k]);
        // sizes starts with the input layer, so layer k after it has size sizes[k + 1]; a shorter
        // sizes vector shows "0 neurons".
        const std::int16_t size = k + 1 < sizes.size() ? sizes[k + 1] : 0;
        form->addRow(layer_name(k, transfers.size(), size), box);
        // boxes_[k] matches transfers[k]; show_transfers and accept both rely on that pairing.
        boxes_.push_back(box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    show_transfers();
}

// Selects by data, not by index, since each box's item order depends on the output flag and on any
// added entry.
void layertransferdialog::show_transfers()
{
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        boxes_[k]->setCurrentIndex(boxes_[k]->findData(transfers_[k]));
}

// Writes each box's number back into the caller's vector, then ends with idok, the result that
// run_dialog's callers test for.
void layertransferdialog::accept()
{
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        transfers_[k] = static_cast<std::uint8_t>(boxes_[k]->currentData().toUInt());
    done(idok);
}

// Ends with idcancel (2), not QDialog::Rejected (0), which callers would read as a dialog that
// could not run.
void layertransferdialog::reject() { done(idcancel); }
