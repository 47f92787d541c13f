// gnat3: the desktop trainer for small backpropagation networks.

#include <QApplication>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/startup.hpp"
#include "neuralnetwindow.hpp"
#include "stream/writesignals.hpp"
#include "vectors/startup.hpp"

namespace {

// Points at the main window's prompts only while that window exists; outside that time it is null.
prompts* errorprompts = nullptr;

// The toolkit's error box: ownerless, with the stop icon.
void show_error_box(std::string_view caption, std::string_view text)
{
    // An error raised before the window exists or after it is destroyed shows nothing.
    if (!errorprompts) return;
    errorprompts->message(nullptr, QString::fromUtf8(caption.data(), caption.size()),
                          QString::fromUtf8(text.data(), text.size()), boxicon::stop,
                          boxbuttons::ok);
}

} // namespace

int main(int argc, char* argv[])
{
    // The libraries' start-up calls run before the QApplication is created.
    init_vectors();
    init_core();
    init_backprop();
    ignore_write_signals();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gnat Program 2"));

    int code = 0;
    {
        neuralnetwindow window;
        errorprompts = &window.userprompts();
        set_neterror_hook(show_error_box);
        window.show();
        code = QApplication::exec();
        // The hook and the pointer are cleared before the block ends and destroys the window, so a
        // late error cannot reach its prompts.
        set_neterror_hook(nullptr);
        errorprompts = nullptr;
    }
    return code;
}
