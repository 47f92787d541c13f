/*
 * Builds the dialogs for the network's shape, the training parameters and the transfer choice,
 * each editing the bytes of its record. For the first two, a table of range fields drives both
 * steps. First, a factory given to the dialog's constructor turns the listed edits into
 * range-checked ones. Then addrangefields looks up the same ids, registers each field and calls
 * setupfields once.
 */
#include "paramdialogs.hpp"

#include "rangeedit.hpp"

namespace {

// One range-checked field of a dialog.
struct rangefield {
    int id;
    bool real;
    int n; // characters that can be typed
    double lower, upper;
};

// Edits of the listed ids become range-checked fields; others stay plain.
template <std::size_t N>
dialogform::editfactory rangefields(const std::array<rangefield, N>& fields)
{
    // The lambda keeps its own copy of the table, so the factory stays usable after rangefields
    // returns.
    return [fields](const controlentry& entry, QWidget* parent) -> QLineEdit* {
        for (const rangefield& f : fields) {
            if (f.id != entry.id) continue;
            if (f.real) return new realrangeedit(parent, f.id, f.n, f.lower, f.upper);
            // Integer bounds are kept as doubles in the table and narrowed here; the largest
            // listed bound, 100000, fits an int32.
            return new intrangeedit(parent, f.id, f.n, static_cast<std::int32_t>(f.lower),
                                    static_cast<std::int32_t>(f.upper));
        }
        return nullptr;
    };
}

template <std::size_t N>
void addrangefields(recorddialog& d, const std::array<rangefield, N>& fields)
{
    // Each listed id is looked up and dereferenced as a rangeedit, so the factory must already
    // have made it one; the two tables are shared for that reason.
    for (const rangefield& f : fields)
        d.addfield(*d.control<rangeedit>(f.id));
    // Called once, after every field is added.
    d.setupfields();
}

constexpr std::array<rangefield, 3> netspecfields = {{
    {201, false, 3, 1, 999},
    {202, false, 3, 1, 999},
    {203, false, 3, 1, 999},
}};

constexpr std::array<rangefield, 5> trainparamfields = {{
    {300, true, 10, 0, 100},
    {301, true, 10, 0, 100},
    {302, true, 10, 0, 100},
    {303, true, 10, 0, 10},
    {304, false, 6, 0, 100000},
}};

} // namespace

std::unique_ptr<paramdialog> makenetspecdialog(QWidget* owner, prompts& p, netspec& record)
{
    auto d = std::make_unique<paramdialog>(owner, netspec1, p, recordbytes(record),
                                           rangefields(netspecfields));
    addrangefields(*d, netspecfields);
    return d;
}

std::unique_ptr<paramdialog> maketrainparamdialog(QWidget* owner, prompts& p, trainparams& record)
{
    auto d = std::make_unique<paramdialog>(owner, trainparam, p, recordbytes(record),
                                           rangefields(trainparamfields));
    addrangefields(*d, trainparamfields);
    return d;
}

std::unique_ptr<recorddialog> maketransferdialog(QWidget* owner, prompts& p, transferchoice& record)
{
    auto d = std::make_unique<recorddialog>(owner, transferdlg, p, recordbytes(record));
    // This dialog has only check boxes, so it is a plain recorddialog with no edit factory.
    for (int id : {103, 104, 105, 203, 204, 205})
        d->addcheck(id);
    d->setupfields();
    return d;
}
