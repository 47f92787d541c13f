/*
 * Implements the helpers the header declares: whole-file binary reads and writes, example and help
 * paths built from build-time macros, the answers to New's two dialogs, a reset of the toolkit's
 * shared error state, and a shown window whose scripted prompts object the caller reaches through
 * a borrowed pointer.
 */
#include "windowfixture.hpp"

#include <QDialog>
#include <QTest>
#include <fstream>
#include <iterator>

#include "core/neterror.hpp"
#include "neuralnetwindow.hpp"
#include "runerrors.hpp"
#include "scriptedprompts.hpp"
#include "textfiles/ioresult.hpp"

std::string readfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writefile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string examplefile(const char* name) { return std::string(GNAT_EXAMPLES_DIR "/") + name; }

std::string helpfilesource() { return GNAT3_HELP_FILE; }

void scriptnewnet(scriptedprompts& s, int in, int hidden, int out)
{
    // Control 201 takes in, 202 takes out and 203 takes hidden, so the order of the arguments is
    // not the order of the controls.
    s.rundialogwith([=](QDialog& d) {
        settext(d, 201, QString::number(in));
        settext(d, 202, QString::number(out));
        settext(d, 203, QString::number(hidden));
        return pressokorcancel(d);
    });
    s.rundialogwith([](QDialog& d) { return pressokorcancel(d); });
}

void clear_toolkit_errors()
{
    neterror = 0;
    reset_io_result();
    take_run_error();
}

std::unique_ptr<neuralnetwindow> showscriptedwindow(scriptedprompts*& script)
{
    auto p = std::make_unique<scriptedprompts>();
    script = p.get();
    auto window = std::make_unique<neuralnetwindow>(std::move(p));
    window->show();
    // On null the window and the prompts it was given are destroyed, so script must not be used
    // afterwards.
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}
