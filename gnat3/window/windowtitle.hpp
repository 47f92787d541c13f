#pragma once

class QWidget;
class session;

// The window's title names the network's file and marks unsaved changes the
// platform's way: "xor.ann[*] — Backpropagation Network", or without a file
// "Backpropagation Network[*]", the [*] shown as a mark while the network
// has changes. A network of several hidden layers adds its shape:
// "deep.ann[*] — Backpropagation Network 64-32-16-10". The file's whole path
// goes to the window as its file path.
void show_window_title(QWidget& window, const session& work);
