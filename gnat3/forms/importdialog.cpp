/*
 * Builds the CSV import dialog around an importchoices object that it edits in place. Every
 * control writes its choice into choices_ at once, and show_state then refreshes the found labels,
 * the summary, OK and the check file's controls from it. Changing the separator or header rereads
 * the table and rebuilds the preview, whose first row holds one role combo per column. Each
 * combo's index maps to the constant tables below by position, so a table's order is its combo's
 * item order. accept checks the output paths with the refusal callback, writes the files, and
 * closes only when every step succeeded.
 */
#include "forms/importdialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <limits>

#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

namespace {

using role = encodedcolumn::role;

// A separator choice of the Separator combo; its position in separators is its item index.
struct separatorchoice {
    const char* text;
    char separator; // 0: found from the first lines
};
// The first entry, 0, asks for the separator found from the first lines; show_state relabels item
// 0, so it must stay first.
constexpr std::array<separatorchoice, 4> separators = {{
    {"found", 0}, {"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}}};

// The enum shares its name with the member that holds it.
using headerkind = decltype(csvoptions{}.header);
struct headerchoice {
    const char* text;
    headerkind header;
};
// Item 0 is "found", the one show_state relabels with what the reading found.
constexpr std::array<headerchoice, 3> headers = {{
    {"found", headerkind::found}, {"yes", headerkind::yes}, {"no", headerkind::no}}};

struct scalingchoice {
    const char* text;
    tablescaling scaling;
    const char* tip;
};
// The first two literals are split after their hex escapes so that the following "1" is not read
// as one more hex digit of the escape.
constexpr std::array<scalingchoice, 3> scalings = {{
    {"min\xE2\x80\x93max, 0 to 1", tablescaling::minmax,
     "Each number column from its least (0) to its largest value (1)"},
    {"symmetric, \xE2\x88\x92" "1 to 1 (suits tanh)", tablescaling::symmetric,
     "Each number column from its least (-1) to its largest value (1), the range of tanh"},
    {"standard scores", tablescaling::standard,
     "Each number feature as its distance from the mean in standard deviations"}}};

struct rolechoice {
    const char* text;
    role use;
};
// The role combos of the preview list these in this order, and a combo's index picks the role back
// out of this table.
constexpr std::array<rolechoice, 3> roles = {{
    {"feature", role::feature}, {"target", role::target}, {"ignore", role::ignored}}};

// The position of the first entry that matches, or 0 when none does, so an unlisted value shows
// the first item of its combo.
template <class T, std::size_t N, class F>
int index_of(const std::array<T, N>& table, F matches)
{
    const auto found = std::ranges::find_if(table, matches);
    return found == table.end() ? 0 : static_cast<int>(found - table.begin());
}

// One item per entry, in table order, so item k of the combo stands for table[k].
template <class T, std::size_t N>
QComboBox* combo_of(const std::array<T, N>& table, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const T& entry : table)
        box->addItem(qt_text(entry.text));
    return box;
}

QString separator_name(char separator)
{
    // ',' gives index 1, "comma"; a character not listed falls back to index 0, "found".
    const int k = index_of(separators, [=](const separatorchoice& c) { return c.separator == separator; });
    return qt_text(separators[static_cast<std::size_t>(k)].text);
}

} // namespace

// choices is held by reference and must outlive the dialog; refuse, when set, may reject an output
// path by returning a non-empty reason.
importdialog::importdialog(importchoices& choices, prompts& p, refusal refuse, QWidget* parent)
    : QDialog(parent), choices_(choices), prompts_(p), refuse_(std::move(refuse))
{
    setWindowTitle(QStringLiteral("Import CSV"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(create_reading());
    preview_ = new QTableWidget(this);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->setToolTip(QStringLiteral("The first rows of the table as read, each column with "
                                        "its role: a feature the network is given, the target "
                                        "it is to answer, or left out"));
    layout->addWidget(preview_, 1);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setTextFormat(Qt::PlainText);
    layout->addWidget(summary_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(create_choices());
    lower->addWidget(create_files(), 1);
    layout->addLayout(lower);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // fill_preview builds the role row from the table already read; show_state needs ok_ and the
    // check controls, so both run only after every control exists.
    fill_preview();
    show_state();
    // Room for a few columns and the rows shown.
    const QFontMetrics metrics = fontMetrics();
    // 110 widths of "x" by 36 line heights: an "x" of 7 pixels and a height of 16 give 770 by 576.
    resize(QSize(metrics.horizontalAdvance(QLatin1Char('x')) * 110, metrics.height() * 36));
}

QWidget* importdialog::create_reading()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    // The table's path is shown as selectable text, not an edit, since nothing in the dialog
    // changes it.
    file_ = new QLabel(qt_text(choices_.table_path()), area);
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20);
    row->addWidget(file_, 1);
    separator_ = combo_of(separators, area);
    header_ = combo_of(headers, area);
    separator_->setToolTip(QStringLiteral("The character between the fields; found: the one "
                                          "that splits the first lines alike"));
    header_->setToolTip(QStringLiteral("Whether the first line names the columns; found: when "
                                       "it holds words over columns of numbers"));
    auto* separator_label = new QLabel(QStringLiteral("&Separator:"), area);
    separator_label->setBuddy(separator_);
    auto* header_label = new QLabel(QStringLiteral("&Header:"), area);
    header_label->setBuddy(header_);
    row->addWidget(separator_label);
    row->addWidget(separator_);
    row->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 2);
    row->addWidget(header_label);
    row->addWidget(header_);
    // A change of either combo rereads the table with both current choices; the index passed in is
    // unused, since read_again reads both combos itself.
    const auto reread = [this](int) { read_again(); };
    connect(separator_, &QComboBox::currentIndexChanged, this, reread);
    connect(header_, &QComboBox::currentIndexChanged, this, reread);
    return area;
}

QWidget* importdialog::create_choices()
{
    auto* group = new QGroupBox(QStringLiteral("Patterns"), this);
    auto* form = new QFormLayout(group);
    scaling_ = combo_of(scalings, group);
    for (std::size_t k = 0; k < scalings.size(); ++k)
        scaling_->setItemData(static_cast<int>(k), qt_text(scalings[k].tip), Qt::ToolTipRole);
    // The starting item is the scaling already in choices_, found by value, so the table's order
    // need not match the enum's.
    scaling_->setCurrentIndex(index_of(scalings, [this](const scalingchoice& c) {
        return c.scaling == choices_.scaling();
    }));
    heldout_ = new QSpinBox(group);
    // most_heldout bounds the percentage, and the spin box keeps typed values within it.
    heldout_->setRange(0, importchoices::most_heldout);
    heldout_->setSuffix(QStringLiteral(" %"));
    heldout_->setValue(choices_.heldout_percent());
    heldout_->setToolTip(QStringLiteral("The share of rows written to the check file instead of "
                                        "the training file"));
    seed_ = new QSpinBox(group);
    seed_->setRange(0, std::numeric_limits<int>::max());
    seed_->setValue(static_cast<int>(choices_.seed()));
    seed_->setToolTip(QStringLiteral("The draw of the held-out rows: the same seed draws the same "
                                     "rows"));
    drop_ = new QCheckBox(QStringLiteral("&Drop bad rows"), group);
    drop_->setChecked(choices_.drop_bad_rows());
    drop_->setToolTip(QStringLiteral("Leave out rows with a missing or unreadable number, or the "
                                     "wrong number of fields, instead of refusing the table"));
    classes_ = new QCheckBox(QStringLiteral("Target &numbers are classes"), group);
    classes_->setChecked(choices_.targets_as_classes());
    classes_->setToolTip(QStringLiteral("Read the target's values as class labels, one output per "
                                        "class, also where they are numbers (1, 2, 3); otherwise a "
                                        "target of numbers is one number output"));
    // Typing a number imports once, when it is done.
    heldout_->setKeyboardTracking(false);
    seed_->setKeyboardTracking(false);
    form->addRow(QStringLiteral("S&caling:"), scaling_);
    form->addRow(QStringLiteral("He&ld out:"), heldout_);
    form->addRow(QStringLiteral("S&eed:"), seed_);
    form->addRow(classes_);
    form->addRow(drop_);
    // Each handler stores its value in choices_ and calls show_state, which rereads the summary
    // and whether the import can go ahead; the scaling's index k maps back through the scalings
    // table.
    connect(scaling_, &QComboBox::currentIndexChanged, this, [this](int k) {
        choices_.set_scaling(scalings[static_cast<std::size_t>(k)].scaling);
        show_state();
    });
    connect(heldout_, &QSpinBox::valueChanged, this, [this](int v) {
        choices_.set_heldout_percent(v);
        show_state();
    });
    connect(seed_, &QSpinBox::valueChanged, this, [this](int v) {
        // The box's range starts at 0, so the cast to unsigned keeps the number.
        choices_.set_seed(static_cast<std::uint32_t>(v));
        show_state();
    });
    connect(classes_, &QCheckBox::toggled, this, [this](bool on) {
        choices_.set_targets_as_classes(on);
        show_state();
    });
    connect(drop_, &QCheckBox::toggled, this, [this](bool on) {
        choices_.set_drop_bad_rows(on);
        show_state();
    });
    return group;
}

QWidget* importdialog::create_files()
{
    auto* group = new QGroupBox(QStringLiteral("Files written"), this);
    auto* form = new QFormLayout(group);
    // Makes an edit with a Browse button, sets the member through the edit reference, and returns
    // the button so that the check row's button can be enabled along with its edit.
    const auto file_row = [&](const QString& label, const std::string& name, QLineEdit*& edit,
                              const QString& title, const QString& button_name) {
        edit = new QLineEdit(qt_text(name), group);
        auto* browse_button = new QPushButton(QStringLiteral("Browse..."), group);
        browse_button->setObjectName(button_name);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browse_button);
        // A label of its own: only a label with a buddy shows its key.
        auto* shown = new QLabel(label, group);
        shown->setBuddy(edit);
        form->addRow(shown, row);
        // The click handler captures copies of the edit pointer and the title, since file_row's
        // parameters no longer exist by the time Browse is clicked.
        QLineEdit* target = edit;
        connect(browse_button, &QPushButton::clicked, this,
                [this, target, title] { browse(target, title); });
        return browse_button;
    };
    file_row(QStringLiteral("&Training file:"), choices_.training_file, training_,
             QStringLiteral("Training file"), QStringLiteral("training_browse"));
    check_browse_ = file_row(QStringLiteral("Chec&k file:"), choices_.check_file, check_,
                             QStringLiteral("Check file"), QStringLiteral("check_browse"));
    training_->setToolTip(QStringLiteral("The pattern file of the rows to train on: it becomes "
                                         "the data file"));
    check_->setToolTip(QStringLiteral("The pattern file of the held-out rows: it becomes the "
                                      "check file"));
    // The file names follow the edits as they change, so choices_ holds what the edits show when
    // accept writes.
    connect(training_, &QLineEdit::textChanged, this,
            [this](const QString& t) { choices_.training_file = t.toStdString(); });
    connect(check_, &QLineEdit::textChanged, this,
            [this](const QString& t) { choices_.check_file = t.toStdString(); });
    return group;
}

QComboBox* importdialog::role_box(int column) const
{
    // A column out of range gives null, as does one with no combo in row 0.
    if (column < 0 || column >= preview_->columnCount()) return nullptr;
    return qobject_cast<QComboBox*>(preview_->cellWidget(0, column));
}

void importdialog::fill_preview()
{
    preview_->clear();
    const csvtable* table = choices_.table();
    // With no table read, the preview is emptied to no rows and no columns.
    if (!table) {
        preview_->setRowCount(0);
        preview_->setColumnCount(0);
        return;
    }
    // Each count is capped by its limit, so a table within the limits shows whole, and a larger
    // one shows only its first columns and rows.
    const int columns = std::min(static_cast<int>(table->names.size()), preview_columns);
    const int rows = std::min(static_cast<int>(table->rows.size()), preview_rows);
    preview_->setColumnCount(columns);
    // Row 0 holds the role combos, so data row r goes into table row r + 1, and the vertical
    // labels start with "Role" before the line numbers.
    preview_->setRowCount(rows + 1);
    QStringList names, lines{QStringLiteral("Role")};
    for (int c = 0; c < columns; ++c)
        names << qt_text(table->names[static_cast<std::size_t>(c)]);
    for (int r = 0; r < rows; ++r)
        lines << QString::number(table->lines[static_cast<std::size_t>(r)]);
    preview_->setHorizontalHeaderLabels(names);
    preview_->setVerticalHeaderLabels(lines);
    preview_->verticalHeader()->setToolTip(QStringLiteral("The line of each row in the file"));
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& fields = table->rows[static_cast<std::size_t>(r)];
        // A row with fewer fields than columns leaves its last cells empty.
        for (int c = 0; c < columns && c < static_cast<int>(fields.size()); ++c)
            preview_->setItem(r + 1, c,
                              new QTableWidgetItem(qt_text(fields[static_cast<std::size_t>(c)])));
    }
    for (int c = 0; c < columns; ++c) {
        QComboBox* box = combo_of(roles, preview_);
        // choices_.roles() is indexed by c, so it must hold a role for each column shown.
        const role now = choices_.roles()[static_cast<std::size_t>(c)];
        box->setCurrentIndex(index_of(roles, [now](const rolechoice& k) { return k.use == now; }));
        box->setToolTip(QStringLiteral("The role of %1").arg(names[c]));
        // The column is captured by value, so each combo sets the role of its own column.
        connect(box, &QComboBox::currentIndexChanged, this, [this, c](int k) {
            choices_.set_role(static_cast<std::size_t>(c), roles[static_cast<std::size_t>(k)].use);
            show_state();
        });
        preview_->setCellWidget(0, c, box);
    }
    preview_->resizeColumnsToContents();
    preview_->resizeRowsToContents();
}

void importdialog::read_again()
{
    csvoptions reading;
    // A fresh csvoptions takes only the separator and the header from the combos; index 0 of each
    // asks for what is found.
    reading.separator = separators[static_cast<std::size_t>(separator_->currentIndex())].separator;
    reading.header = headers[static_cast<std::size_t>(header_->currentIndex())].header;
    choices_.set_reading(reading);
    // The preview is rebuilt from the new reading, since its columns and rows may differ from the
    // last one.
    fill_preview();
    show_state();
}

void importdialog::show_state()
{
    const csvtable* table = choices_.table();
    // "found" says what was found.
    separator_->setItemText(0, table ? QStringLiteral("found (%1)").arg(separator_name(table->separator))
                                     : QStringLiteral("found"));
    header_->setItemText(0, table ? QStringLiteral("found (%1)").arg(table->header ? QStringLiteral("yes")
                                                                                   : QStringLiteral("no"))
                                  : QStringLiteral("found"));
    summary_->setText(qt_text(choices_.summary()));
    // A failure reads as one: the summary in the colour of a warning.
    summary_->setStyleSheet(choices_.ok() ? QString() : QStringLiteral("color: #b00020"));
    // OK follows whether choices_ can import, and the check file's edit and Browse button follow
    // whether a check file will be written.
    ok_->setEnabled(choices_.ok());
    check_->setEnabled(choices_.writes_check_file());
    check_browse_->setEnabled(choices_.writes_check_file());
}

void importdialog::browse(QLineEdit* edit, const QString& title)
{
    // An empty edit starts the dialog from the pattern "*.dat"; the edit's text changes only on
    // OK, and its textChanged handler carries the new name into choices_.
    std::string name = edit->text().isEmpty() ? std::string("*.dat") : edit->text().toStdString();
    if (!prompts_.choose_file(this, filedialogkind::save, title, name)) return;
    edit->setText(qt_text(name));
}

bool importdialog::refused(const std::string& path)
{
    // With no refusal callback, or an empty reason, the path goes through; a reason is shown to
    // the user and stops the accept.
    const std::string why = refuse_ ? refuse_(path) : std::string();
    if (why.empty()) return false;
    prompts_.message(this, QStringLiteral("Import CSV"), qt_text(why), boxicon::exclamation,
                     boxbuttons::ok);
    return true;
}

void importdialog::accept()
{
    // The checks run in order, and any failure keeps the dialog open: a failing state, a refused
    // training file, a refused check file when one is written, then the write itself.
    if (!choices_.ok()) return;
    if (refused(choices_.training_file)) return;
    if (choices_.writes_check_file() && refused(choices_.check_file)) return;
    // write returns an empty string on success and a reason otherwise.
    if (const std::string why = choices_.write(); !why.empty()) {
        prompts_.message(this, QStringLiteral("Import CSV"), qt_text(why), boxicon::exclamation,
                         boxbuttons::ok);
        return;
    }
    QDialog::accept();
}
