/*
 * Keeps every main-window command number in one static table, each paired with the neuralnetwindow
 * slot it runs and what a training run does with it. A menu item and a button often share one
 * slot, so two numbers lead to the same member. find walks the table for a number and hands back a
 * pointer into it. The entries live for the whole program, so that pointer and the span from table
 * stay valid.
 */
#include "window/windowcommands.hpp"

#include <array>

#include "forms/ids.hpp"
#include "window/neuralnetwindow.hpp"

// The array is a function-local static constexpr, built at compile time, so there is no start-up
// order to worry about, and the span returned always points at the same storage.
std::span<const commandentry> windowcommands::table()
{
    using enum duringrun;
    // std::to_array deduces the element count, so an entry is added or removed without touching
    // any size. A number listed twice would only ever reach its first entry, because find stops at
    // the first match.
    static constexpr auto entries = std::to_array<commandentry>({
        {menu_id::new_net, &neuralnetwindow::new_net, locked},
        {menu_id::open_net, &neuralnetwindow::open_net, locked},
        {allin_id::read_net, &neuralnetwindow::open_net, locked},
        {menu_id::save_net, &neuralnetwindow::save_net, allowed},
        {allin_id::save_net, &neuralnetwindow::save_net, allowed},
        {menu_id::save_as, &neuralnetwindow::save_as, allowed},
        {menu_id::exit, &neuralnetwindow::exit_command, locked},
        {menu_id::train_parameters, &neuralnetwindow::train_parameters, allowed},
        {allin_id::parameters, &neuralnetwindow::train_parameters, allowed},
        {menu_id::set_transfer, &neuralnetwindow::set_transfer, allowed},
        {allin_id::set_transfer, &neuralnetwindow::set_transfer, allowed},
        {menu_id::data_file, &neuralnetwindow::choose_data_file, locked},
        {allin_id::data_open, &neuralnetwindow::choose_data_file, locked},
        {menu_id::log_file, &neuralnetwindow::choose_log_file, locked},
        {allin_id::log_open, &neuralnetwindow::choose_log_file, locked},
        {menu_id::train, &neuralnetwindow::train, allowed},
        {allin_id::train, &neuralnetwindow::train, allowed},
        {menu_id::run, &neuralnetwindow::run, locked},
        {menu_id::about, &neuralnetwindow::about, allowed},
        {menu_id::help, &neuralnetwindow::help, allowed},
        {menu_id::not_implemented, &neuralnetwindow::not_implemented, allowed},
        {allin_id::reset, &neuralnetwindow::reset_net, allowed},
        {allin_id::shake, &neuralnetwindow::shake_net, allowed},
        {allin_id::stop, &neuralnetwindow::stop, allowed},
        {allin_id::log_close, &neuralnetwindow::closelogfile, locked},
        {allin_id::data_close, &neuralnetwindow::closedatafile, locked},
        {allin_id::random, &neuralnetwindow::random_command, allowed},
        {allin_id::data_edit, &neuralnetwindow::edit_data, allowed},
        {allin_id::log_edit, &neuralnetwindow::edit_log, refused},
        {allin_id::close_button, &neuralnetwindow::exit_command, locked},
        // It only reads the results.
        {ownitem_id::export_results, &neuralnetwindow::export_results, allowed},
        // The running loop holds the network that Undo and Redo would replace.
        {editmenu_id::undo, &neuralnetwindow::undo_net, locked},
        {editmenu_id::redo, &neuralnetwindow::redo_net, locked},
        // The check file is read when a Train starts; the running loop
        // holds the stopping rule it began with.
        {ownitem_id::check_file, &neuralnetwindow::choose_check_file, locked},
        {ownitem_id::check_close, &neuralnetwindow::close_check_file, locked},
        {ownitem_id::stop_at_best, &neuralnetwindow::stop_at_best_dialog, locked},
        {ownitem_id::train_epoch, &neuralnetwindow::train_one_epoch, allowed},
        {ownitem_id::export_curve, &neuralnetwindow::export_curve, allowed},
        // It changes the data and check files under the run.
        {ownitem_id::import_table, &neuralnetwindow::import_table, locked},
        // The running loop changes the network it would answer with.
        {ownitem_id::try_input, &neuralnetwindow::try_input, locked},
    });
    return entries;
}

// Linear scan over a few dozen entries. The order of the table decides which entry wins for a
// number.
const commandentry* windowcommands::find(int command)
{
    for (const commandentry& c : table())
        if (c.command == command) return &c;
    // An unknown command number gives null, so every caller must check before using run or
    // whilerunning.
    return nullptr;
}
