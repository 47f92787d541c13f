#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QPushButton;

// Parameters > Set transfer function... for a network of several hidden
// layers (or from the three-layer dialog's "More..."): a transfer function per
// layer after the input, the hidden layers in order and then the output
// layer, with relu and leaky relu for any of them and softmax for the output
// layer alone. OK writes the choice into the numbers given; Cancel leaves them.
class layertransferdialog : public QDialog {
    Q_OBJECT
public:
    // sizes: every layer, input first; transfers: one number per layer after it.
    layertransferdialog(const std::vector<std::int16_t>& sizes, std::vector<std::uint8_t>& transfers,
                        QWidget* parent);

    // The choice of layer k (0 the first hidden layer), and the OK button.
    QComboBox* layer_box(int k) const { return boxes_.at(static_cast<std::size_t>(k)); }
    QPushButton* ok_button() const { return ok_; }

    void accept() override;
    void reject() override;

private:
    // Shows the numbers in the boxes.
    void show_transfers();

    std::vector<std::uint8_t>& transfers_;
    std::vector<QComboBox*> boxes_;
    QPushButton* ok_ = nullptr;
};
