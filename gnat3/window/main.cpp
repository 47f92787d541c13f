// gnat3: the desktop trainer for small backpropagation networks.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/startoptions.hpp"
#include "forms/qtstrings.hpp"
#include "stream/writesignals.hpp"
#include "window/displaycheck.hpp"
#include "window/neuralnetwindow.hpp"
#include "window/startfiles.hpp"

namespace {

prompts* errorprompts = nullptr;

// The toolkit's error box: ownerless, with the stop icon.
void show_error_box(std::string_view caption, std::string_view text)
{
    if (!errorprompts) return;
    errorprompts->message(nullptr, qt_text(caption), qt_text(text), boxicon::stop, boxbuttons::ok);
}

// The answer to the shared options: printed, and the exit code or -1 to go on.
int print_answer(const startanswer& answer)
{
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.exitcode;
}

// --help, --version and a bad --seed are answered before Qt starts, so that
// they work without a display. Other arguments may still be Qt's own.
int handle_start_options(const startoptions& options)
{
    return print_answer(answer_start_options(
        options, "gnat3",
        "Usage: gnat3 [--seed N] [Qt options] [FILE...]\n"
        "The desktop trainer for small backpropagation networks. Each FILE is\n"
        "opened for what it holds: a network file as with File, Open; a table\n"
        "(.csv, .tsv) in Data, Import CSV...; a pattern file as the data file.\n\n" +
            start_options_help() +
            "Qt's own options (such as -platform offscreen) are accepted too.\n",
        GNAT_VERSION, false));
}

// What is left once Qt has taken its own options must be ours: options, and
// the files to open (every argument not starting with "-", and all after
// "--").
int check_leftover_arguments(const QStringList& arguments, std::vector<std::string>& files)
{
    std::vector<std::string> texts;
    bool onlyfiles = false;
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        const std::string a = arguments[k].toStdString();
        if (k > 0 && !onlyfiles && a == "--") {
            onlyfiles = true;
        } else if (!onlyfiles && a == "--seed" && k + 1 < arguments.size()) {
            texts.push_back(a); // its number is no file
            texts.push_back(arguments[++k].toStdString());
        } else if (k > 0 && (onlyfiles || !a.starts_with('-')))
            files.push_back(a);
        else
            texts.push_back(a);
    }
    std::vector<const char*> pointers;
    for (const std::string& t : texts)
        pointers.push_back(t.c_str());
    const startoptions left =
        parse_start_options(static_cast<int>(pointers.size()), pointers.data());
    return print_answer(answer_start_options(left, "gnat3", {}, GNAT_VERSION, true));
}

// Without a display Qt would abort with a message about its plugins: say
// instead what is missing, as a usage error.
int check_display(int argc, char* argv[])
{
    const auto message =
        missing_display_message(argc, argv, [](const char* name) { return std::getenv(name); });
    if (!message) return -1;
    std::fputs(message->c_str(), stderr);
    return 2;
}

// Qt ends the program with a fatal message and an abort when its platform
// cannot start, even on a display that answered a moment before: the user
// gets the one-line hint and a usage error instead. Other messages are
// written as Qt writes them.
void startup_messages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(display_failure_message(std::getenv("DISPLAY")).c_str(), stderr);
        std::_Exit(2);
    }
    std::fputs((qFormatLogMessage(type, context, text) + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    init_toolkit();
    ignore_write_signals();

    const startoptions options = parse_start_options(argc, argv);
    if (const int code = handle_start_options(options); code >= 0) return code;
    if (options.seed) seed_random(*options.seed);
    if (const int code = check_display(argc, argv); code >= 0) return code;

    qInstallMessageHandler(startup_messages);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    std::vector<std::string> files;
    if (const int code = check_leftover_arguments(QApplication::arguments(), files); code >= 0)
        return code;
    QApplication::setApplicationName(QStringLiteral("Gnat Program 2"));

    int code = 0;
    {
        neuralnetwindow window;
        errorprompts = &window.user_prompts();
        set_neterror_hook(show_error_box);
        window.show();
        open_start_files(window, files);
        code = QApplication::exec();
        set_neterror_hook(nullptr);
        errorprompts = nullptr;
    }
    return code;
}
