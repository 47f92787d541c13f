/*
 * Builds a modal dialog from a template and moves a byte record into and out of its fields. Fields
 * added with addfield or add_check lie back to back in the record, in the order they were added,
 * and each is as wide as its size call reports. setup_fields fills the controls from the record.
 * press_ok validates every field, reads them into a copy and writes that copy back before closing
 * with idok.
 */
#include "forms/recorddialog.hpp"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "forms/ids.hpp"
#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

recorddialog::recorddialog(QWidget* owner, const dialogtemplate& form, prompts& p,
                           std::span<std::byte> record, const dialogform::editfactory& makeedit)
    : QDialog(owner), prompts_(p), record_(record), form_(this, form, makeedit)
{
    setWindowTitle(qt_text(form.caption));
    setFixedSize(form_.size());
    // A template may lack either button (the About box has only OK), so each connection is made
    // only when the control exists.
    if (auto* ok = control<QAbstractButton>(dialog_id::ok))
        connect(ok, &QAbstractButton::clicked, this, &recorddialog::press_ok);
    if (auto* cancel = control<QAbstractButton>(dialog_id::cancel))
        connect(cancel, &QAbstractButton::clicked, this, &recorddialog::reject);
}

void recorddialog::add_check(int id)
{
    // The dialog keeps the checktransfer alive in checks_, because fields_ stores only a raw
    // pointer to it.
    checks_.push_back(std::make_unique<checktransfer>(control<QAbstractButton>(id)));
    addfield(*checks_.back());
}

void recorddialog::setup_fields()
{
    std::size_t offset = 0;
    for (transferring* f : fields_) {
        const auto width =
            static_cast<std::size_t>(f->transferfield(nullptr, transferdirection::size));
        // Example: a 6-byte record with fields 4, 2 and 2 bytes wide. The third field would end at
        // 8 and is skipped, and so is every field after it.
        if (offset + width > record_.size()) break; // more fields than record: never past its end
        f->transferfield(record_.data() + offset, transferdirection::set);
        offset += width;
    }
}

void recorddialog::press_ok()
{
    // The first refusal returns with the dialog still open and the record untouched. Fields after
    // it are not asked.
    for (transferring* f : fields_)
        if (!f->validate(prompts_)) return;
    // Read into a copy first, so the record changes in one step.
    std::vector<std::byte> copy(record_.begin(), record_.end());
    std::size_t offset = 0;
    for (transferring* f : fields_) {
        const auto width =
            static_cast<std::size_t>(f->transferfield(nullptr, transferdirection::size));
        if (offset + width > copy.size()) break;
        f->transferfield(copy.data() + offset, transferdirection::get);
        offset += width;
    }
    // A dialog without a record (About) has nothing to write back.
    if (!copy.empty()) std::memcpy(record_.data(), copy.data(), copy.size());
    done(idok);
}

paramdialog::paramdialog(QWidget* owner, const dialogtemplate& form, prompts& p,
                         std::span<std::byte> record, const dialogform::editfactory& makeedit)
    : recorddialog(owner, form, p, record, makeedit)
{
    if (auto* clearbutton = control<QAbstractButton>(netspec_id::clear))
        connect(clearbutton, &QAbstractButton::clicked, this, &paramdialog::clear);
}

void paramdialog::clear()
{
    // These ids exist only in the network-specification template; in any other template control
    // returns null and the id is passed over.
    for (int id : {netspec_id::in_count, netspec_id::out_count, netspec_id::hidden_count})
        if (auto* edit = control<QLineEdit>(id)) edit->setText(QStringLiteral("0"));
}
