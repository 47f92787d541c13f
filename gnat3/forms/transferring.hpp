#pragma once

class QAbstractButton;
class prompts;

enum class transferdirection { size, get, set };

// A control that moves its value between itself and a slot of a dialog's
// transfer record. transferfield returns the slot's width in bytes in every
// direction; get writes the slot, set reads it. slot may be null for size.
class transferring {
public:
    virtual ~transferring() = default;
    virtual int transferfield(void* slot, transferdirection direction) = 0;
    // Asked when OK is pressed, in creation order; false keeps the dialog
    // open (and has told the user why).
    virtual bool validate(prompts&) { return true; }
};

// A check box or radio button: a 16-bit check state, 1 checked, 0 not.
class checktransfer : public transferring {
public:
    explicit checktransfer(QAbstractButton* button) : button_(button) {}
    int transferfield(void* slot, transferdirection direction) override;

private:
    QAbstractButton* button_; // owned by the dialog
};
