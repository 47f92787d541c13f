#pragma once

// The numbers of the controls, commands and menu items, named once. Each
// template numbers its own controls, so the same number means different
// things in different dialogs: each has a namespace of its own. A button of
// the main window is also the command it issues (command(allin_id::stop)).

// Button results and buttons shared by every dialog.
namespace dialog_id {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
} // namespace dialog_id

// The main window (ALLIN).
namespace allin_id {
inline constexpr int close_button = 2; // the picture button at the bottom
inline constexpr int reset = 201;
inline constexpr int shake = 202;
inline constexpr int save_net = 203;
inline constexpr int read_net = 204;
inline constexpr int stop = 205;
inline constexpr int status_frame = 206;
inline constexpr int train = 207;
inline constexpr int layer_frame = 208;
inline constexpr int log_open = 209;
inline constexpr int status = 210;
inline constexpr int log_close = 211;
inline constexpr int data_open = 212;
inline constexpr int data_close = 213;
inline constexpr int parameters = 214;
inline constexpr int append = 215;
inline constexpr int set_transfer = 216;
inline constexpr int random = 217;
inline constexpr int data_edit = 218;
inline constexpr int log_edit = 219;
// The training parameters as last applied.
inline constexpr int learn_rate = 300;
inline constexpr int momentum = 301;
inline constexpr int epoch_size = 302;
inline constexpr int max_error = 303;
inline constexpr int max_iterations = 304;
inline constexpr int progress_frame = 305;
inline constexpr int data_frame = 306;
inline constexpr int learn_rate_label = 307; // also "Current Error"'s label
inline constexpr int momentum_label = 308;
inline constexpr int epoch_size_label = 309;
inline constexpr int max_error_label = 310;
inline constexpr int max_iterations_label = 311;
inline constexpr int log_frame = 312;
inline constexpr int files_frame = 320;
inline constexpr int middle_frame = 321;
inline constexpr int files_divider = 322;
inline constexpr int middle_divider = 323;
inline constexpr int name_frame = 326;
// The file names; 401 also labels "Data File:" and "Log File:".
inline constexpr int data_file = 401;
inline constexpr int log_file = 402;
// Progress of a run.
inline constexpr int progress_rate_label = 403;
inline constexpr int progress_momentum = 404;
inline constexpr int progress_momentum_label = 405;
inline constexpr int epoch_count = 406; // the pattern number during Run
inline constexpr int epoch_count_label = 407;
inline constexpr int current_error = 408;
inline constexpr int progress_rate = 409;
inline constexpr int net_name = 420;
// The layer sizes of the network.
inline constexpr int in_count = 600;
inline constexpr int hidden_count = 610;
inline constexpr int out_count = 615;
inline constexpr int net_icon = 651;
} // namespace allin_id

// The network sizes (NETSPEC1).
namespace netspec_id {
inline constexpr int in_label = 102;
inline constexpr int frame = 103;
inline constexpr int offset = 104;
inline constexpr int out_label = 106;
inline constexpr int hidden_label = 108;
inline constexpr int in_count = 201;
inline constexpr int out_count = 202;
inline constexpr int hidden_count = 203;
inline constexpr int clear = 205;
} // namespace netspec_id

// The training parameters (TRAINPARAM).
namespace trainparam_id {
inline constexpr int learn_rate = 300;
inline constexpr int momentum = 301;
inline constexpr int epoch_size = 302;
inline constexpr int max_error = 303;
inline constexpr int max_iterations = 304;
inline constexpr int frame = 305;
inline constexpr int learn_rate_label = 307;
inline constexpr int momentum_label = 308;
inline constexpr int epoch_size_label = 309;
inline constexpr int max_error_label = 310;
inline constexpr int max_iterations_label = 311;
} // namespace trainparam_id

// The transfer functions (TRANSFERDLG): one radio group per layer.
namespace transfer_id {
inline constexpr int hidden_tanh = 103;
inline constexpr int hidden_sigmoid = 104;
inline constexpr int hidden_linear = 105;
inline constexpr int hidden_frame = 108;
inline constexpr int output_frame = 109;
inline constexpr int output_tanh = 203;
inline constexpr int output_sigmoid = 204;
inline constexpr int output_linear = 205;
// "More...": the dialog ends with this result, and the per-layer dialog,
// which offers every function, opens instead.
inline constexpr int more = 110;
} // namespace transfer_id

// The About box (ABOUTDLG).
namespace about_id {
inline constexpr int frame = 491;
inline constexpr int icon = 651;
} // namespace about_id

// The menu's commands (THEMENU).
namespace menu_id {
inline constexpr int about = 101;
inline constexpr int help = 102;
inline constexpr int new_net = 105;
inline constexpr int open_net = 110;
inline constexpr int save_net = 115;
inline constexpr int save_as = 120;
inline constexpr int train_parameters = 132;
inline constexpr int set_transfer = 133;
inline constexpr int data_file = 140;
inline constexpr int log_file = 145;
inline constexpr int train = 150;
inline constexpr int run = 155;
inline constexpr int not_implemented = 160; // no item issues it
inline constexpr int exit = 24340;
} // namespace menu_id

// The Edit menu, the window's own beside THEMENU: numbers no template uses.
namespace editmenu_id {
inline constexpr int undo = 170;
inline constexpr int redo = 171;
} // namespace editmenu_id

// Items of the window's own placed in THEMENU's menus (ownitems.cpp).
namespace ownitem_id {
inline constexpr int export_curve = 180;
inline constexpr int export_results = 181;
inline constexpr int check_file = 182;
inline constexpr int stop_at_best = 183;
inline constexpr int train_epoch = 184;
inline constexpr int check_close = 185; // the check file's Close button
inline constexpr int import_table = 186;
inline constexpr int try_input = 187;
} // namespace ownitem_id
