#pragma once

#include <QDialog>
#include <memory>
#include <span>
#include <vector>

#include "forms/dialogform.hpp"
#include "forms/prompts.hpp"
#include "forms/transferring.hpp"

// A modal dialog laid out from a template that edits a transfer record: on
// opening its fields show the record; OK asks every field to validate, in
// the order the fields were added, and stops at the first refusal; only when
// all agree are the values written back, in one step. Cancel (button 2,
// Escape, the close box) leaves the record as it was.
class recorddialog : public QDialog {
    Q_OBJECT
public:
    recorddialog(QWidget* owner, const dialogtemplate& form, prompts& p,
                 std::span<std::byte> record, const dialogform::editfactory& makeedit = {});

    QWidget* control(int id) const { return form_.control(id); }
    template <class W> W* control(int id) const { return form_.control<W>(id); }

    // Adds the next transferring field (record order), owned elsewhere.
    void addfield(transferring& field) { fields_.push_back(&field); }
    // Adds a transferring check box or radio button, owned by the dialog.
    void add_check(int id);

    // Fills the fields from the record; called once the fields are added.
    void setup_fields();

    // The OK button.
    void press_ok();

    void reject() override { done(idcancel); }

private:
    prompts& prompts_;
    std::span<std::byte> record_;
    dialogform form_;
    std::vector<transferring*> fields_;
    std::vector<std::unique_ptr<transferring>> checks_;
};

// A recorddialog whose button 205 ("Clear") sets 201, 202 and 203 to "0",
// where the template has them.
class paramdialog : public recorddialog {
    Q_OBJECT
public:
    paramdialog(QWidget* owner, const dialogtemplate& form, prompts& p, std::span<std::byte> record,
                const dialogform::editfactory& makeedit = {});

    void clear();
};

// The record of a dialog as bytes.
template <class Record> std::span<std::byte> record_bytes(Record& r)
{
    return std::as_writable_bytes(std::span<Record, 1>(&r, 1));
}
