/*
 * Adds the window's own entries to the menu laid out from the template. Each group of entries is
 * placed after a template item, found by its command number, in that item's drop-down or on the
 * bar. Two of the new items then get keyboard keys. The template menu must already exist, since
 * add_after finds its anchor through item() and skips a group whose anchor item is absent.
 */
#include "window/ownitems.hpp"

#include <QAction>
#include <QKeySequence>
#include <array>

#include "forms/ids.hpp"
#include "window/templatemenu.hpp"

namespace {

// One group of entries and the command whose item they follow; the span views one of the constexpr
// arrays below, which last for the whole program.
struct placement {
    int after; // the template's item they follow
    std::span<const menuentry> entries;
};

// The separator comes first so the exports stand apart from Save As; the entries keep this order
// because add_after inserts each one before the same following item.
constexpr auto file_items = std::to_array<menuentry>({
    {menukind::separator, ""},
    {menukind::item, "&Export curve...", ownitem_id::export_curve},
    {menukind::item, "Export &results...", ownitem_id::export_results},
});
constexpr auto data_items = std::to_array<menuentry>({
    {menukind::item, "&Check file...", ownitem_id::check_file},
    {menukind::separator, ""},
    {menukind::item, "I&mport CSV...", ownitem_id::import_table},
});
constexpr auto parameter_items = std::to_array<menuentry>({
    {menukind::separator, ""},
    {menukind::item, "Stop at &best check network...", ownitem_id::stop_at_best},
});
// Train's item sits on the bar itself, so One Epoch is placed on the bar too, right after it.
constexpr auto bar_items = std::to_array<menuentry>({
    {menukind::item, "One &Epoch", ownitem_id::train_epoch},
});
constexpr auto run_items = std::to_array<menuentry>({
    {menukind::item, "Tr&y an input...", ownitem_id::try_input},
});

} // namespace

void add_own_items(templatemenu& menu)
{
    const std::array<placement, 5> placements = {{
        {menu_id::save_as, file_items},
        {menu_id::log_file, data_items},
        {menu_id::set_transfer, parameter_items},
        {menu_id::train, bar_items},
        {menu_id::run, run_items},
    }};
    for (const placement& p : placements)
        menu.add_after(p.after, p.entries);
    // Keys are set only after placing, since item() finds an action only once add_after has made
    // it; if an anchor was missing, the lookup gives null and no key is set.
    if (QAction* epoch = menu.item(ownitem_id::train_epoch))
        epoch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    if (QAction* import = menu.item(ownitem_id::import_table))
        import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
}
