#include "windowfixture.hpp"

#include <QDialog>
#include <fstream>
#include <iterator>

#include "scriptedprompts.hpp"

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
    s.rundialogwith([=](QDialog& d) {
        settext(d, 201, QString::number(in));
        settext(d, 202, QString::number(out));
        settext(d, 203, QString::number(hidden));
        return pressokorcancel(d);
    });
    s.rundialogwith([](QDialog& d) { return pressokorcancel(d); });
}
